#pragma once

#include "controls/grid/core/cell_rect.h"

#include <optional>
#include <vector>

namespace kovalt {

/// The merged areas of a grid. They never overlap, and each is shown as its top-left cell, its owner.
class TUnions
{
public:
    const std::vector<CellRect>& Items() const { return m_areas; }
    int Count() const { return static_cast<int>(m_areas.size()); }
    void Clear() { m_areas.clear(); }

    /// Absorbs every area that `area` touches and returns the result. A single cell is no merge and is not kept.
    CellRect Add(CellRect area);
    void RemoveIntersecting(const CellRect& cells);

    std::optional<CellRect> FindAt(QPoint cell) const;
    /// `cells`, extended until it cuts through no area.
    CellRect Grow(CellRect cells) const;
    /// The owner of the area that holds `cell`, else `cell`.
    QPoint SnapToOwner(QPoint cell) const;
    /// The area that `cell` owns, else the cell alone.
    CellRect BoundsOf(QPoint cell) const;

    /// Follow an insertion (`delta` above 0) or a deletion of columns or rows.
    void ShiftCols(int col, int delta) { Shift(&CellRect::left, &CellRect::right, col, delta); }
    void ShiftRows(int row, int delta) { Shift(&CellRect::top, &CellRect::bottom, row, delta); }

private:
    void Shift(int CellRect::*start, int CellRect::*end, int index, int delta);

    std::vector<CellRect> m_areas;
};

} // namespace kovalt
