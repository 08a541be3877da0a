#include "controls/grid/cells/cell_store.h"

namespace kovalt {
namespace {

template <class Pointer>
void ShiftItems(std::vector<Pointer>& items, int index, int delta)
{
    const auto size = std::ssize(items);
    if (index >= size || delta == 0)
        return;
    if (delta < 0) {
        items.erase(items.begin() + index, items.begin() + std::min<qsizetype>(size, index - delta));
        return;
    }
    items.resize(size + delta);
    std::move_backward(items.begin() + index, items.begin() + size, items.end());
}

template <class Pointer>
Pointer& ItemToWrite(std::vector<Pointer>& items, int index)
{
    if (index >= std::ssize(items))
        items.resize(index + 1);
    return items[index];
}

template <class Pointer>
auto* FindItem(const std::vector<Pointer>& items, int index)
{
    return index >= 0 && index < std::ssize(items) ? items[index].get() : nullptr;
}

} // namespace

TWqGridRow& TCells::GetRowCells(int row)
{
    if (row < 0)
        m_strayRow.reset();
    auto& item = row < 0 ? m_strayRow : ItemToWrite(m_rows, row);
    if (!item) {
        item = std::make_unique<TWqGridRow>();
        *item->m_index = row;
    }
    return *item;
}

TwqCell* TCells::FindCell(int col, int row) const
{
    const TWqGridRow* cells = FindItem(m_rows, row);
    return cells ? FindItem(cells->m_cells, col) : nullptr;
}

std::vector<std::shared_ptr<TwqCell>> TCells::ExistingCells(const CellRect& cells) const
{
    std::vector<std::shared_ptr<TwqCell>> found;
    const int bottom = std::min(cells.bottom, static_cast<int>(m_rows.size()));
    for (int row = std::max(0, cells.top); row < bottom; ++row) {
        for (int col = cells.left; m_rows[row] && col < cells.right; ++col) {
            if (TwqCell* cell = FindItem(m_rows[row]->m_cells, col))
                found.push_back(cell->shared_from_this());
        }
    }
    return found;
}

TwqCell& TCells::CreateCell(TWQGrid& grid, CellClass cellClass, int col, int row)
{
    TWqGridRow& cells = GetRowCells(row);
    auto& cell = col < 0 || row < 0 ? m_strayCell : ItemToWrite(cells.m_cells, col);
    cell = cellClass();
    cell->m_grid = &grid;
    cell->m_class = cellClass;
    cell->m_row = cells.m_index;
    cell->m_col = col;
    return *cell;
}

void TCells::RemoveCell(int col, int row)
{
    if (FindCell(col, row))
        m_rows[row]->m_cells[col].reset();
}

void TCells::ClearRowData()
{
    for (const auto& row : m_rows) {
        if (row)
            row->Data.clear();
    }
}

void TCells::ShiftRows(int row, int delta)
{
    ShiftItems(m_rows, row, delta);
    for (int index = row; index < std::ssize(m_rows); ++index) {
        if (m_rows[index])
            *m_rows[index]->m_index = index;
    }
}

void TCells::ShiftCols(int col, int delta)
{
    for (const auto& row : m_rows) {
        if (!row)
            continue;
        ShiftItems(row->m_cells, col, delta);
        for (int index = col; index < std::ssize(row->m_cells); ++index) {
            if (row->m_cells[index])
                row->m_cells[index]->m_col = index;
        }
    }
}

} // namespace kovalt
