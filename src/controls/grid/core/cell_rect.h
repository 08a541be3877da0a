#pragma once

#include <QPoint>

#include <algorithm>

namespace kovalt {

/// A block of cells; `right` and `bottom` are exclusive. A single cell is a QPoint: x the column, y the row.
struct CellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr CellRect Of(QPoint cell) { return {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1}; }
    /// The smallest block that holds both cells.
    static constexpr CellRect Spanning(QPoint a, QPoint b) { return Of(a).United(Of(b)); }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr QPoint TopLeft() const { return {left, top}; }
    /// The bottom-right cell, which is inside the block.
    constexpr QPoint LastCell() const { return {right - 1, bottom - 1}; }

    constexpr bool HasCol(int col) const { return col >= left && col < right; }
    constexpr bool HasRow(int row) const { return row >= top && row < bottom; }
    constexpr bool Contains(QPoint cell) const { return HasCol(cell.x()) && HasRow(cell.y()); }
    constexpr bool Intersects(const CellRect& other) const { return !Intersected(other).IsEmpty(); }

    constexpr CellRect Intersected(const CellRect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    constexpr CellRect United(const CellRect& other) const
    {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr CellRect Translated(QPoint by) const
    {
        return {left + by.x(), top + by.y(), right + by.x(), bottom + by.y()};
    }

    /// The cell of the block that lies nearest to `cell`.
    constexpr QPoint Nearest(QPoint cell) const
    {
        return {std::max(left, std::min(cell.x(), right - 1)), std::max(top, std::min(cell.y(), bottom - 1))};
    }

    /// Visits the cells row by row.
    template <class Visitor>
    void ForEach(Visitor visit) const
    {
        for (int row = top; row < bottom; ++row) {
            for (int col = left; col < right; ++col)
                visit(QPoint(col, row));
        }
    }

    friend constexpr bool operator==(const CellRect&, const CellRect&) = default;
};

} // namespace kovalt
