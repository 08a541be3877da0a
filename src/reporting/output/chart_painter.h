#pragma once

#include "reporting/engine/page/chart.h"

#include <QColor>

class QPainter;

namespace kovalt {

/// The colours repeat after ten series.
QColor SeriesColor(int series);

void PaintChart(QPainter& painter, const TStatisticGraphic& chart, const ReportRect& rect);

} // namespace kovalt
