#pragma once

#include <QByteArray>

namespace kovalt {

class SharedTexts;
class Worksheet;

namespace xlsx {

/// The XML part of one sheet. Its cell texts are entered in `texts`.
QByteArray SheetPart(const Worksheet& sheet, bool selected, SharedTexts& texts);

} // namespace xlsx

} // namespace kovalt
