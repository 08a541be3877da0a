#pragma once

#include <QChar>
#include <QSize>

class QFontMetrics;

namespace kovalt {

/// Types the character at the caret of the focused control; a grid first opens its editor, with the caret at the end.
/// Tells the user when no text can be typed there.
void InsertSpecialChar(QChar character);

/// The mean width of the 52 Latin letters, and the height of a line.
QSize AverageCharSize(const QFontMetrics& metrics);

} // namespace kovalt
