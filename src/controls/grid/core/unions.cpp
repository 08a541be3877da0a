/*
 * Keeps the list of merged areas free of overlaps: Add grows the new area over those it touches,
 * drops them and stores the result.
 */
#include "controls/grid/core/unions.h"

namespace kovalt {

CellRect TUnions::Add(CellRect area)
{
    area = Grow(area);
    RemoveIntersecting(area);
    if (area.Width() > 1 || area.Height() > 1)
        m_areas.push_back(area);
    return area;
}

void TUnions::RemoveIntersecting(const CellRect& cells)
{
    std::erase_if(m_areas, [&](const CellRect& area) { return area.Intersects(cells); });
}

std::optional<CellRect> TUnions::FindAt(QPoint cell) const
{
    const auto found = std::ranges::find_if(m_areas, [&](const CellRect& area) { return area.Contains(cell); });
    return found != m_areas.end() ? std::optional(*found) : std::nullopt;
}

CellRect TUnions::Grow(CellRect cells) const
{
    // Repeats until a pass changes nothing, as growing can reach an area already passed over.
    // Cells in row 1, columns 2-3, grow over column 3, rows 1-3, and only then meet row 3, columns
    // 1-2.
    for (CellRect before; before != cells;) {
        before = cells;
        for (const CellRect& area : m_areas) {
            if (area.Intersects(cells))
                cells = cells.United(area);
        }
    }
    return cells;
}

QPoint TUnions::SnapToOwner(QPoint cell) const
{
    const auto area = FindAt(cell);
    return area ? area->TopLeft() : cell;
}

CellRect TUnions::BoundsOf(QPoint cell) const
{
    const auto area = FindAt(cell);
    return area && area->TopLeft() == cell ? *area : CellRect::Of(cell);
}

void TUnions::Shift(int CellRect::*start, int CellRect::*end, int index, int delta)
{
    for (CellRect& area : m_areas) {
        // The end lies one behind the last line. For an area from 3 to 6, inserting 2 at 3 moves
        // it to 5-8, at 4 stretches it to 3-8, and at 6 leaves it alone.
        if (area.*start >= index)
            area.*start = std::max(index, area.*start + delta);
        if (area.*end > index)
            area.*end = std::max(index, area.*end + delta);
    }
    std::erase_if(m_areas, [](const CellRect& area) { return area.IsEmpty(); });
}

} // namespace kovalt
