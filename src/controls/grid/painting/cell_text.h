#pragma once

#include "controls/grid/cells/cell.h"

namespace kovalt {

/// The space that cells leave to the left of and above their text.
inline constexpr int kCellTextMargin = 2;

/// Draws a text with the painter's font and pen, centred vertically. One line that does not fit ends in an ellipsis,
/// so that a cut figure is never taken for a smaller one.
void DrawCellText(QPainter& painter, const QRect& rect, int leftMargin, int topMargin, const QString& text,
                  Qt::Alignment horizontal, TextWrap wrap);
void DrawCellText(QPainter& painter, const QRect& rect, int leftMargin, int topMargin, const QString& text,
                  TextAlign code, TextWrap wrap);

/// The width that is left for text in a cell this wide, grid line included.
int TextWidthIn(int cellWidth);

/// The width a cell needs to show a figure this wide whole, with a digit's room before it, so that the figures of
/// two neighbouring columns never run together.
int FigureCellWidth(const QFontMetrics& metrics, int textWidth);

/// The height of a text wrapped in a cell this wide.
int WrappedTextHeight(const QFontMetrics& metrics, int cellWidth, const QString& text);

} // namespace kovalt
