/*
 * Converts between line numbers and pixels of the view, and finds which lines are in view. Along
 * each axis the fixed lines keep their offsets, while the others are shifted so that `first`
 * starts right behind the fixed band. GridLayout joins two such axes into cells and rectangles.
 */
#include "controls/grid/core/grid_layout.h"

namespace kovalt {

int GridAxis::Start(int index) const
{
    return index < fixed ? sizes.Offset(index) : FixedExtent() + sizes.Offset(index) - sizes.Offset(first);
}

int GridAxis::IndexAt(int position) const
{
    const int band = FixedExtent();
    return sizes.IndexAt(position < band ? position : position - band + sizes.Offset(first));
}

int GridAxis::DataEnd() const
{
    return std::max(FixedExtent(), std::min(client, Start(Count())));
}

int GridAxis::LastVisible(Visibility visibility) const
{
    const int atEdge = sizes.IndexAt(client - FixedExtent() + sizes.Offset(first));
    // A line that starts exactly at `client` has no pixel in view, so it does not count even as
    // partly visible.
    const bool excluded = visibility == Visibility::Fully || Start(atEdge) == client;
    return std::min(excluded ? atEdge - 1 : atEdge, Count() - 1);
}

int GridAxis::Page() const
{
    return std::max(1, sizes.VisibleBefore(LastVisible(Visibility::Fully) + 1) - sizes.VisibleBefore(first));
}

int GridAxis::FirstToShow(int index, Visibility visibility) const
{
    const int end = visibility == Visibility::Fully ? sizes.Offset(index + 1) : sizes.Offset(index) + 1;
    const int earliestStart = end - (client - FixedExtent());
    // Picks the first line that starts at or after earliestStart. A line larger than the scrolled
    // band would give a later one, hence the limit to `index`.
    return std::max(fixed, std::min(index, sizes.IndexAt(earliestStart - 1) + 1));
}

int GridAxis::NearestFirst(int index) const
{
    index = std::max(fixed, std::min(index, Count() - 1));
    const int after = sizes.VisibleAtOrAfter(index);
    const int before = sizes.VisibleAtOrBefore(index);
    // Turns round when no visible line is left in the direction of travel.
    if (after < Count() && (index >= first || before < fixed))
        return after;
    return std::max(fixed, before);
}

CellArea GridLayout::AreaOf(QPoint cell) const
{
    if (!AllCells().Contains(cell))
        return CellArea::Outside;
    if (cell.y() < rows.fixed)
        return cell.x() < cols.fixed ? CellArea::Corner : CellArea::FixedRow;
    return cell.x() < cols.fixed ? CellArea::FixedCol : CellArea::Data;
}

QRect GridLayout::CellsRect(const CellRect& cells) const
{
    return {cols.Start(cells.left), rows.Start(cells.top),
            cols.sizes.Offset(cells.right) - cols.sizes.Offset(cells.left),
            rows.sizes.Offset(cells.bottom) - rows.sizes.Offset(cells.top)};
}

QRect GridLayout::DataRect() const
{
    // QRect takes its second corner as inclusive, hence the - 1; with no data in view the
    // rectangle is empty.
    return {QPoint(cols.FixedExtent(), rows.FixedExtent()), QPoint(cols.DataEnd() - 1, rows.DataEnd() - 1)};
}

} // namespace kovalt
