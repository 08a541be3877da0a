#include "controls/adapters/columns/column_list.h"

#include "controls/adapters/columns/title_layout.h"
#include "controls/adapters/grid_adapter.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

namespace kovalt {
namespace {

int PositionIn(const auto& items, const auto& matches)
{
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

} // namespace

TlmGridColumnList::TlmGridColumnList(TlmCustomGridDBA& adapter)
    : m_adapter(adapter)
{
}

int TlmGridColumnList::IndexOf(const TlmGridColumn* column) const
{
    return PositionIn(m_columns, [&](const auto& own) { return own.get() == column; });
}

int TlmGridColumnList::IndexOfFieldName(QStringView name) const
{
    return PositionIn(m_columns, [&](const auto& own) { return SameText(own->FieldName(), name); });
}

TlmGridColumn* TlmGridColumnList::VisibleAt(int position) const
{
    return position >= 0 && position < VisibleCount() ? m_shown[position].column : nullptr;
}

int TlmGridColumnList::VisibleIndexOf(const TlmGridColumn* column) const
{
    return PositionIn(m_shown, [&](const Shown& shown) { return shown.column == column; });
}

void TlmGridColumnList::Assign(std::span<const GridColumn> columns)
{
    EndEditing();
    {
        const QScopedValueRollback batch(m_changing, true);
        m_shown.clear();
        m_columns.clear();
        m_autoCreated = false;
        for (const GridColumn& column : columns)
            Add(column);
    }
    Changed();
}

TlmGridColumn& TlmGridColumnList::Insert(int index, const GridColumn& column)
{
    auto made = std::make_unique<TlmGridColumn>(m_adapter, column);
    TlmGridColumn& added = **m_columns.insert(m_columns.begin() + std::clamp(index, 0, Count()), std::move(made));
    Changed();
    return added;
}

void TlmGridColumnList::Delete(int index)
{
    EndEditing();
    const TlmGridColumn* const column = &(*this)[index];
    std::erase_if(m_shown, [&](const Shown& shown) { return shown.column == column; });
    m_columns.erase(m_columns.begin() + index);
    Changed();
}

void TlmGridColumnList::Move(int from, int to)
{
    auto column = std::move(m_columns.at(from));
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + std::clamp(to, 0, Count()), std::move(column));
    Changed();
}

void TlmGridColumnList::FillFromView(const TlmDataView& view)
{
    const QScopedValueRollback batch(m_changing, true);
    for (int index = 0; index < view.ColumnCount(); ++index)
        Add().SetFieldName(view.GetColumn(index)->FieldName());
    m_autoCreated = Count() > 0;
}

void TlmGridColumnList::AdoptGridChanges()
{
    TWQGrid* const grid = m_adapter.Grid();
    if (!grid || m_changing)
        return;
    for (Shown& shown : m_shown) {
        if (shown.gridCol < 0 || shown.gridCol >= grid->ColCount())
            continue;
        if (const int width = grid->GetColWidth(shown.gridCol); width != shown.width) {
            shown.width = shown.column->m_width = width;
            shown.column->m_widthSetByHand = true;
        }
        if (const CellClass kind = grid->CellClasses().GetColCellClass(shown.gridCol); kind != shown.cellClass)
            shown.cellClass = shown.column->m_cellClass = kind;
    }
}

void TlmGridColumnList::LeaveGrid()
{
    for (Shown& shown : m_shown)
        shown.gridCol = -1;
}

void TlmGridColumnList::EndEditing()
{
    if (TWQGrid* const grid = m_adapter.Grid())
        grid->SetEditing(false);
}

void TlmGridColumnList::Changed()
{
    if (m_changing)
        return;
    AdoptGridChanges();
    const auto visible = [this] {
        std::vector<Shown> shown;
        for (const auto& column : m_columns) {
            if (column->Visible())
                shown.push_back({column.get()});
        }
        return shown;
    };
    // What is being typed belongs to the column that stands there now.
    if (!std::ranges::equal(visible(), m_shown, {}, &Shown::column, &Shown::column))
        EndEditing();

    const QScopedValueRollback laying(m_changing, true);
    m_shown = visible();
    if (TWQGrid* const grid = m_adapter.Grid())
        LayOut(*grid);
}

void TlmGridColumnList::LayOut(TWQGrid& grid)
{
    const TWQGrid::Update update(grid);
    grid.UnmergeCells({0, 0, grid.ColCount(), grid.FixedRowCount()});
    if (m_shown.empty())
        return;
    const int first = m_adapter.FirstGridCol();
    grid.SetColCount(first + VisibleCount());

    std::vector<const TlmGridColumnTitle*> titles;
    for (int col = first; Shown & shown : m_shown) {
        const TlmGridColumn& column = *shown.column;
        grid.SetColWidth(col, column.Width());
        shown = {shown.column, col, grid.GetColWidth(col), m_adapter.CellClassOf(column, col)};
        if (grid.CellClasses().GetColCellClass(col) != shown.cellClass)
            grid.CellClasses().SetColCellClass(col, shown.cellClass);
        grid.SetColAlign(col, ToTextAlign(column.Alignment()));
        for (int row = 0; row < grid.FixedRowCount(); ++row)
            grid.SetCellAlign(col, row, ToTextAlign(column.Title().Alignment()));
        titles.push_back(&column.Title());
        ++col;
    }
    grid.MergeCells({0, 0, first, grid.FixedRowCount()});
    for (const CellRect& cells : MergedTitleCells(titles, grid.FixedRowCount(), grid.FixedColCount() - first))
        grid.MergeCells(cells.Translated({first, 0}));
}

} // namespace kovalt
