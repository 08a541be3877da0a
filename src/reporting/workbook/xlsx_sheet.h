#pragma once

class QIODevice;

namespace kovalt {

class SharedTexts;
class Worksheet;

namespace xlsx {

/// Writes the XML part of one sheet, a piece at a time. Its cell texts are entered in `texts`. Throws where the device
/// takes no more.
void WriteSheetPart(const Worksheet& sheet, bool selected, SharedTexts& texts, QIODevice& out);

} // namespace xlsx

} // namespace kovalt
