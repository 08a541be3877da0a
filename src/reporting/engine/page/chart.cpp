/*
 * Finds the size of a chart's figures and a value axis with round steps for them. Scale starts
 * from a power of ten above the largest value, picks a step from it, and lets LowerTop take off
 * the steps that stay empty.
 */
#include "reporting/engine/page/chart.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

void LowerTop(ChartScale& scale, double largest)
{
    while (scale.Top - scale.Step > largest)
        scale.Top -= scale.Step;
}

} // namespace

int TStatisticGraphic::CategoryCount() const
{
    size_t count = 0;
    for (const auto& series : Values)
        count = std::max(count, series.size());
    return static_cast<int>(count);
}

// Series may differ in length, so the column is checked against its own row, and only after the
// row is known to exist.
double TStatisticGraphic::GetValue(int row, int column) const
{
    const bool inside = row >= 0 && row < RowCount() && column >= 0 && column < std::ssize(Values[row]);
    return inside ? Values[row][column] : 0;
}

ChartScale TStatisticGraphic::Scale() const
{
    // Without this cap an infinite value would keep the loop over power from ending. Negative
    // values leave largest at 0.
    constexpr double kLargestPlotted = 1e18;
    double largest = 0;
    for (const auto& series : Values) {
        for (const double value : series)
            largest = std::max(largest, std::min(value, kLargestPlotted));
    }

    const double whole = std::nearbyint(largest + 0.5);
    double power = 10;
    while (power <= whole)
        power *= 10;

    // For 12, power is 100 and the axis starts at 20 by 4, then drops to 16. With no positive
    // value it ends as 1 by 1.
    if (power >= 5 * whole) {
        ChartScale scale{power / 5, std::max(1.0, std::floor(power / 25))};
        LowerTop(scale, largest);
        return scale;
    }
    // For 55 the axis drops from 100 to 60 by 10; six steps are even in number, so the step
    // becomes 20 and still divides the top.
    ChartScale scale{power, power / 10};
    LowerTop(scale, largest);
    if (scale.StepCount() > 4 && scale.StepCount() % 2 == 0)
        scale.Step *= 2;
    return scale;
}

} // namespace kovalt
