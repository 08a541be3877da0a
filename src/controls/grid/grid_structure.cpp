// The grid's columns and rows: their number, their sizes and which of them are in view.

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_scroller.h"
#include "controls/grid/painting/cell_text.h"

namespace kovalt {

void TWQGrid::SetCount(Qt::Orientation along, int count)
{
    GridAxis& axis = m_layout.Axis(along);
    if (count < 0 || count == axis.Count())
        return;
    SetEditing(false);
    if (count < axis.Count())
        ShiftLines(along, count, count - axis.Count());
    axis.sizes.SetCount(count);
    LinesChanged();
}

void TWQGrid::SetFixedCount(Qt::Orientation along, int count)
{
    GridAxis& axis = m_layout.Axis(along);
    if (count < 0 || count == axis.fixed)
        return;
    SetEditing(false);
    const int oldCount = std::exchange(axis.fixed, count);
    const int delta = count - oldCount;
    ShiftLines(along, delta > 0 ? std::min(oldCount, axis.Count()) : 0, std::max(delta, -axis.Count()));
    axis.first += delta;
    m_selection.Translate(WithAlong(along, {}, delta));
    LinesChanged();
    for (int index = oldCount; index < count; ++index)
        SetLineSize(along, index, axis.fixedSize);
}

void TWQGrid::DoInsertRows(int row, int count)
{
    const bool visible = std::exchange(m_insertVisible, true);
    if (row < 0 || row > RowCount() || count <= 0)
        return;
    ChangeLines(Qt::Vertical, row, count);
    if (!visible)
        SetRowsVisible(std::vector<bool>(count, false), row);
}

void TWQGrid::DoDeleteRows(int row, int count)
{
    if (row < 0 || row >= RowCount() || count <= 0)
        return;
    count = std::min(count, RowCount() - row);
    const bool selected = m_selection.Range().Intersects({0, row, ColCount(), row + count});
    ChangeLines(Qt::Vertical, row, -count);
    if (selected)
        NotifyCurrentChanged();
}

void TWQGrid::DoInsertCols(int col, int count)
{
    if (col >= 0 && col < ColCount() && count > 0)
        ChangeLines(Qt::Horizontal, col, count);
}

void TWQGrid::DoDeleteCols(int col, int count)
{
    if (col >= 0 && col < ColCount() && count > 0)
        ChangeLines(Qt::Horizontal, col, -std::min(count, ColCount() - col));
}

void TWQGrid::ChangeLines(Qt::Orientation along, int index, int delta)
{
    // A bound grid hears of a change after its records have moved, so its cell must move too before it saves.
    if (!HasOption(goCellNotMaintainData))
        SetEditing(false);
    const int count = m_layout.Axis(along).Count();
    if (index <= count)
        ShiftLines(along, index, std::max(delta, index - count));
    if (const auto cell = m_activeCell; cell && m_editing)
        cell->EndEdit(m_cells.Holds(*cell) ? EditResult::Save : EditResult::Discard, EditFocus::ToGrid);
    LinesChanged();
}

void TWQGrid::ShiftLines(Qt::Orientation along, int index, int delta)
{
    m_layout.Axis(along).sizes.Shift(index, delta);
    if (along == Qt::Horizontal) {
        m_cells.ShiftCols(index, delta);
        m_unions.ShiftCols(index, delta);
    } else {
        m_cells.ShiftRows(index, delta);
        m_unions.ShiftRows(index, delta);
    }
}

void TWQGrid::LinesChanged()
{
    for (GridAxis* axis : {&m_layout.cols, &m_layout.rows}) {
        if (axis->first >= axis->Count())
            axis->first = axis->FirstToShow(axis->Count() - 1, Visibility::Fully);
    }
    m_selection.ClampToGrid();
    if (m_activeCell)
        EnterCurrent();
    LayoutChanged();
}

void TWQGrid::LayoutChanged()
{
    m_scroller->ScheduleUpdate();
    m_editor->UpdateBounds();
    InvalidateAll();
}

void TWQGrid::SetLineSize(Qt::Orientation along, int index, int size)
{
    if (!m_layout.Axis(along).sizes.SetSize(index, size))
        return;
    LayoutChanged();
    Fire(along == Qt::Horizontal ? OnColWidthChange : OnRowHeightChange, index, m_layout.Axis(along).sizes.Size(index));
}

void TWQGrid::SetColWidths(int col, int count, int width)
{
    for (int index = col; index < col + count; ++index)
        SetColWidth(index, width);
}

void TWQGrid::SetRowHeights(int row, int count, int height)
{
    for (int index = row; index < row + count; ++index)
        SetRowHeight(index, height);
}

void TWQGrid::SetDefaultSize(Qt::Orientation along, int size)
{
    GridAxis& axis = m_layout.Axis(along);
    axis.sizes.SetDefault(size);
    SetFixedSize(along, axis.fixedSize);
    LayoutChanged();
}

void TWQGrid::SetFixedSize(Qt::Orientation along, int size)
{
    GridAxis& axis = m_layout.Axis(along);
    axis.fixedSize = size;
    for (int index = 0; index < axis.fixed; ++index)
        SetLineSize(along, index, size);
}

void TWQGrid::SetRowVisible(int row, bool visible)
{
    if (row < 0 || row >= RowCount() || IsRowVisible(row) == visible)
        return;
    m_layout.rows.sizes.SetVisible(row, visible);
    LayoutChanged();
    Fire(OnRowHeightChange, row, GetRowHeight(row));
}

void TWQGrid::SetRowsVisible(const std::vector<bool>& flags, int row)
{
    if (row < 0)
        return;
    for (int i = 0; i < std::ssize(flags) && row + i < RowCount(); ++i)
        m_layout.rows.sizes.SetVisible(row + i, flags[i]);
    LayoutChanged();
}

bool TWQGrid::FitsRowsToText() const
{
    return m_options.testFlags(goUnequalRowHeight | goAutoRowHeight | goWarpText);
}

int TWQGrid::TextHeightOfRow(int row) const
{
    const QFontMetrics metrics = fontMetrics();
    int height = DefaultRowHeight();
    for (int col = FixedColCount(); col < ColCount(); ++col) {
        const QString text = IsColVisible(col) ? GetCellText({col, row}) : QString();
        if (text.isEmpty())
            continue;
        const CellRect bounds = m_unions.BoundsOf({col, row});
        const int width = m_layout.cols.sizes.Offset(bounds.right) - m_layout.cols.sizes.Offset(col);
        height = std::max(height, WrappedTextHeight(metrics, width, text) + 2);
    }
    return height;
}

void TWQGrid::AutoRowHeight(int row)
{
    if (FitsRowsToText() && IsRowVisible(row))
        SetRowHeight(row, TextHeightOfRow(row));
}

void TWQGrid::AutoRowHeights()
{
    const Update update(*this);
    for (int row = FixedRowCount(); row < RowCount(); ++row) {
        if (IsRowVisible(row))
            SetRowHeight(row, FitsRowsToText() ? TextHeightOfRow(row) : DefaultRowHeight());
    }
}

QPoint TWQGrid::GetLastVisible(Visibility col, Visibility row) const
{
    return {m_layout.cols.LastVisible(col), m_layout.rows.LastVisible(row)};
}

void TWQGrid::SetTopLeft(QPoint cell)
{
    m_revealOnShow = false;
    cell = m_layout.DataCells().Nearest(cell);
    if (cell.y() != GetTopRow() && cell.y() != FixedRowCount())
        cell.setY(m_layout.rows.NearestFirst(cell.y()));
    if (cell == TopLeft())
        return;
    m_layout.cols.first = cell.x();
    m_layout.rows.first = cell.y();
    LayoutChanged();
}

void TWQGrid::ScrollBy(Qt::Orientation along, int lines)
{
    SetTopLeft(TopLeft() + WithAlong(along, {}, lines));
}

void TWQGrid::MakeCellVisible(QPoint cell, Visibility col, Visibility row)
{
    const auto firstFor = [](const GridAxis& axis, int index, Visibility visibility) {
        if (index < axis.fixed)
            return axis.first;
        return index < axis.first ? index : std::max(axis.first, axis.FirstToShow(index, visibility));
    };
    SetTopLeft({firstFor(m_layout.cols, cell.x(), col), firstFor(m_layout.rows, cell.y(), row)});
}

} // namespace kovalt
