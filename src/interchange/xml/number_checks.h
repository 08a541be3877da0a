#pragma once

#include <QString>

namespace kovalt {

class XmlElement;

/// Refuses a number of an imported file that no amount of the program can hold, as money or as a quantity that money
/// is figured from, before anything of the file is written. The message names the row ("Mp 1001001", "203-1 挖土方"),
/// the attribute and the text. A text that is no number is left to the reader, which has its own rule for it.
void CheckAmountRange(const QString& row, const XmlElement& element, QStringView attribute);

} // namespace kovalt
