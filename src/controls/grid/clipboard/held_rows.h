#pragma once

#include "controls/grid/grid.h"

namespace kovalt {

/// Held by a command that writes many cells. Writing one can sort or filter the rows of a bound grid, and the other
/// cells must still reach the records that the user saw. Within a hold, a further one shares its row numbers.
class [[nodiscard]] HeldRows
{
public:
    HeldRows(const TWQGrid& grid, const CellRect& cells)
        : m_grid(grid)
    {
        Fire(m_grid.Hooks().holdRows, cells);
    }

    ~HeldRows() { Fire(m_grid.Hooks().releaseRows); }
    Q_DISABLE_COPY_MOVE(HeldRows)

    /// Where a cell of the block is now; nothing once it has left the grid.
    std::optional<QPoint> Find(QPoint cell) const
    {
        Fire(m_grid.Hooks().findHeldRow, cell.ry());
        return m_grid.GetCellArea(cell) != CellArea::Outside ? std::optional(cell) : std::nullopt;
    }

private:
    const TWQGrid& m_grid;
};

/// Lets `write` have each cell of the block, row by row, wherever it is when its turn comes.
template <class Write>
void WriteCells(TWQGrid& grid, CellRect cells, Write write)
{
    const HeldRows held(grid, cells);
    cells.ForEach([&](QPoint position) {
        if (const auto now = held.Find(position))
            write(*grid.GetCellAt(*now).shared_from_this());
    });
}

} // namespace kovalt
