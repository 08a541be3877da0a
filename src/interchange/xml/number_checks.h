#pragma once

#include <QString>

namespace kovalt {

class XmlElement;

/// Refuses a number of an imported file before anything of the file is written: a text that reads as no number
/// ("三", "十二元"), and a number that no amount of the program can hold, as money or as a quantity that money is
/// figured from. The message names the place as it is given (“Mp 1001001”, “203-1 挖土方”中“C-1 运费”), the
/// attribute and the text. An empty text passes: what it means is the reader's.
void CheckNumber(const QString& place, const XmlElement& element, QStringView attribute);

} // namespace kovalt
