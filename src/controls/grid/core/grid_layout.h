#pragma once

#include "controls/grid/core/cell_rect.h"
#include "controls/grid/core/grid_types.h"
#include "controls/grid/core/sizes.h"

#include <QRect>

namespace kovalt {

/// Whether a line must be wholly in view to count as visible.
enum class Visibility { Partly, Fully };

/// One direction of a grid: fixed lines that stay put, followed by lines that scroll.
struct GridAxis
{
    TSizes sizes;
    int fixedSize;  // the size that fixed lines are given
    int fixed = 1;  // how many lines are fixed
    int first = 1;  // the first scrolled line in view
    int client = 0; // pixels in view

    int Count() const { return sizes.Count(); }
    int FixedExtent() const { return sizes.Offset(fixed); }
    /// Where a line starts in the view; before the end of the fixed band when it is scrolled off.
    int Start(int index) const;
    /// The line at a position of the view: -1 before the first and Count() behind the last.
    int IndexAt(int position) const;
    /// Where the lines end, at most at the edge of the view.
    int DataEnd() const;
    int LastVisible(Visibility visibility) const;
    /// How many scrolled lines are wholly in view; at least 1.
    int Page() const;
    /// The least value of `first` with which `index` is in view.
    int FirstToShow(int index, Visibility visibility) const;
    /// The visible scrolled line at `index`, else the next one in the direction of travel from `first`.
    int NearestFirst(int index) const;
};

/// Where the cells of a grid are on the screen. A cell's rectangle starts on its left and top grid lines.
struct GridLayout
{
    GridAxis cols{.sizes = {5, 73}, .fixedSize = 40};
    GridAxis rows{.sizes = {5, 19}, .fixedSize = 19};

    GridAxis& Axis(Qt::Orientation along) { return along == Qt::Horizontal ? cols : rows; }
    const GridAxis& Axis(Qt::Orientation along) const { return along == Qt::Horizontal ? cols : rows; }

    CellRect AllCells() const { return {0, 0, cols.Count(), rows.Count()}; }
    CellRect DataCells() const { return {cols.fixed, rows.fixed, cols.Count(), rows.Count()}; }
    CellArea AreaOf(QPoint cell) const;

    QPoint CellAt(QPoint position) const { return {cols.IndexAt(position.x()), rows.IndexAt(position.y())}; }
    QRect CellsRect(const CellRect& cells) const;
    /// The part of the view that data cells cover.
    QRect DataRect() const;
};

/// The x of a point along Qt::Horizontal, its y along Qt::Vertical.
constexpr int Along(Qt::Orientation along, QPoint point)
{
    return along == Qt::Horizontal ? point.x() : point.y();
}

/// `point` with its coordinate along one direction replaced.
constexpr QPoint WithAlong(Qt::Orientation along, QPoint point, int value)
{
    return along == Qt::Horizontal ? QPoint(value, point.y()) : QPoint(point.x(), value);
}

} // namespace kovalt
