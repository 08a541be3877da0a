#include "controls/grid/cells/cell_class_manager.h"

#include "controls/grid/cells/edit_cell.h"
#include "controls/grid/cells/fixed_cell.h"
#include "controls/grid/grid.h"

namespace kovalt {

TCellClassManager::TCellClassManager(TWQGrid& grid)
    : m_grid(grid)
    , m_defaultClass(kCellClass<TWqProEditCell>)
    , m_fixedClass(kCellClass<TWqProFixedCell>)
{
}

CellClass TCellClassManager::GetCellClass(int col, int row) const
{
    if (const CellClass own = m_cellClasses.value({col, row}); own && own != m_defaultClass)
        return own;
    if (col < m_grid.FixedColCount() || row < m_grid.FixedRowCount())
        return m_fixedClass;
    if (const CellClass ofCol = GetColCellClass(col))
        return ofCol;
    const CellClass ofRow = GetRowCellClass(row);
    return ofRow ? ofRow : m_defaultClass;
}

CellClass TCellClassManager::GetColCellClass(int col) const
{
    return col >= 0 && col < std::ssize(m_colClasses) ? m_colClasses[col] : nullptr;
}

void TCellClassManager::SetCellClass(int col, int row, CellClass cellClass)
{
    m_cellClasses.insert({col, row}, cellClass);
    ApplyCellClasses(CellRect::Of({col, row}));
}

void TCellClassManager::SetColCellClass(int col, CellClass cellClass)
{
    if (col < 0)
        return;
    if (col >= std::ssize(m_colClasses))
        m_colClasses.resize(col + 1);
    m_colClasses[col] = cellClass;
    ApplyCellClasses({col, m_grid.FixedRowCount(), col + 1, m_grid.RowCount()});
}

void TCellClassManager::SetRowCellClass(int row, CellClass cellClass)
{
    m_rowClasses.insert(row, cellClass);
    ApplyCellClasses({m_grid.FixedColCount(), row, m_grid.ColCount(), row + 1});
}

void TCellClassManager::ApplyCellClasses(const CellRect& cells)
{
    for (const auto& cell : m_grid.Cells().ExistingCells(cells)) {
        if (cell->Class() != GetCellClass(cell->GetCol(), cell->GetRow()))
            m_grid.ReplaceCell(*cell);
    }
}

void TCellClassManager::SetDefaultCellClass(CellClass cellClass)
{
    if (cellClass)
        m_defaultClass = cellClass;
}

void TCellClassManager::SetFixedCellClass(CellClass cellClass)
{
    m_fixedClass = cellClass ? cellClass : kCellClass<TWqProFixedCell>;
}

void TCellClassManager::InsertColClass(int col)
{
    if (col < 0)
        return;
    if (col > std::ssize(m_colClasses))
        m_colClasses.resize(col);
    m_colClasses.insert(m_colClasses.begin() + col, m_defaultClass);
}

void TCellClassManager::DeleteColClass(int col)
{
    if (col >= 0 && col < std::ssize(m_colClasses))
        m_colClasses.erase(m_colClasses.begin() + col);
}

void TCellClassManager::SaveCellClass(QPoint cell)
{
    m_savedClasses.insert(cell, m_grid.GetCellAt(cell).Class());
}

void TCellClassManager::RestoreCellClass(QPoint cell)
{
    if (const CellClass saved = m_savedClasses.take(cell))
        SetCellClass(cell.x(), cell.y(), saved);
}

} // namespace kovalt
