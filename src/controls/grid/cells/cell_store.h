#pragma once

#include "controls/grid/cells/cell.h"

#include <vector>

namespace kovalt {

/// The cells of one row that exist so far.
class TWqGridRow
{
public:
    int Index() const { return *m_index; }

    /// Anything a view wants to keep with the row.
    QVariant Data;

private:
    friend class TCells;

    std::shared_ptr<int> m_index = std::make_shared<int>(0);
    std::vector<std::shared_ptr<TwqCell>> m_cells;
};

/// The cell store. Rows and cells exist only once they were asked for.
class TCells
{
public:
    TWqGridRow& GetRowCells(int row);
    /// Null when the cell was never made.
    TwqCell* FindCell(int col, int row) const;
    /// The cells of a block that exist, row by row.
    std::vector<std::shared_ptr<TwqCell>> ExistingCells(const CellRect& cells) const;
    bool Holds(const TwqCell& cell) const { return FindCell(cell.GetCol(), cell.GetRow()) == &cell; }

    /// Makes a cell in place of whatever was at the position.
    TwqCell& CreateCell(TWQGrid& grid, CellClass cellClass, int col, int row);
    void RemoveCell(int col, int row);
    void ClearRowData();
    void Clear() { m_rows.clear(); }

    /// Insert (`delta` above 0) or delete rows or columns.
    void ShiftRows(int row, int delta);
    void ShiftCols(int col, int delta);

private:
    std::vector<std::unique_ptr<TWqGridRow>> m_rows;
    // What was last asked for at a negative index, such as the -1 of a column that was not found.
    std::unique_ptr<TWqGridRow> m_strayRow;
    std::shared_ptr<TwqCell> m_strayCell;
};

} // namespace kovalt
