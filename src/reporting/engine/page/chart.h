#pragma once

#include "reporting/engine/template/report_items.h"

#include <QStringList>

#include <vector>

namespace kovalt {

/// The value axis of a chart runs from 0 to Top, with a tick at every Step.
struct ChartScale
{
    double Top = 1;
    double Step = 1;

    int StepCount() const { return static_cast<int>(Top / Step); }
    bool operator==(const ChartScale&) const = default;
};

/// A bar or line chart with the figures of one page: a row of values per series, a column per category.
struct TStatisticGraphic
{
    ChartSettings Settings;
    QStringList SeriesNames;
    std::vector<std::vector<double>> Values;

    int RowCount() const { return static_cast<int>(Values.size()); }
    int CategoryCount() const;
    /// 0 outside the matrix.
    double GetValue(int row, int column) const;
    ChartScale Scale() const;
};

} // namespace kovalt
