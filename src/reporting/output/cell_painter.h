#pragma once

#include "reporting/engine/page/page_item.h"

#include <QPen>

class QPainter;

namespace kovalt {

// These draw in page pixels; the painter's transformation does the zooming.

/// From a template's 0x00BBGGRR.
QColor ReportColor(int color);
/// No pen for a side that is not drawn. Widths are rounded up to whole pixels.
QPen ReportPen(const BorderSide& side);

void DrawCellBorder(QPainter& painter, const ReportRect& rect, const ItemBorder& border);
/// Wrapped, shrunk, aligned and, where its font says so, turned.
void DrawReportCellText(QPainter& painter, const TOutputCellRecord& cell);
/// One line as it is, its top left corner at the point.
void DrawTextLine(QPainter& painter, QPointF topLeft, const QString& text, const TFontRec& font);

} // namespace kovalt
