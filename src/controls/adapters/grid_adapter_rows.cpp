// Keeping the grid's rows in step with the view, and the operations on whole rows.

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"

#include <QTimer>

namespace kovalt {

// A record held in m_pasted decides the answer for its row: the record itself while it is in the
// data set, otherwise null, with no fall back on the position. Other rows go through
// RecordAtPosition, which the tree adapter replaces because its rows follow another order.
TlmDataRecord* TlmCustomGridDBA::FindRecordAtRow(int row) const
{
    if (!IsActive())
        return nullptr;
    if (row == m_pasted.row && m_pasted.record)
        return m_pasted.record->IsInDataSet() ? m_pasted.record.get() : nullptr;
    return RecordAtPosition(row - FirstRow());
}

// The result is -1 when the adapter is inactive or the view does not find the record, so callers
// such as FollowView and Delete test the sign.
int TlmCustomGridDBA::RowOfRecord(const TlmDataRecord* record) const
{
    const int position = IsActive() ? m_view->IndexOf(record) : -1;
    return position >= 0 ? FirstRow() + position : -1;
}

std::vector<RecordPtr> TlmCustomGridDBA::SelectedRecords() const
{
    std::vector<RecordPtr> records;
    if (!m_grid)
        return records;
    for (int row = m_grid->GetSelTop(); row <= m_grid->GetSelBottom(); ++row) {
        if (TlmDataRecord* const record = RecordAtRow(row))
            records.emplace_back(record);
    }
    return records;
}

// A row without a record gives its plain offset: with FirstRow() at 1 and five records, blank row
// 6 gives 5, one past the last index.
int TlmCustomGridDBA::GetCurrentIndex() const
{
    if (!m_grid || !IsActive())
        return -1;
    const int row = m_grid->GetCurrentRow();
    const TlmDataRecord* const record = RecordAtRow(row);
    return record ? m_view->IndexOf(record) : row - FirstRow();
}

void TlmCustomGridDBA::SetCurrentIndex(int index)
{
    if (!m_grid)
        return;
    const TlmDataRecord* const record = IsActive() ? m_view->GetRecord(index) : nullptr;
    m_grid->SetCurrentRow(record ? RowOfRecord(record) : FirstRow() + index);
}

bool TlmCustomGridDBA::GotoRow(int row)
{
    return IsActive() && m_view->GotoRecord(RecordAtRow(row));
}

void TlmCustomGridDBA::GridCurrentChanged(QPoint cell)
{
    // Held while the view moves, so that FollowView does not move the grid in answer to the grid's
    // own change.
    const auto lead = Lead();
    GotoRow(cell.y());
    // Going to the record may have moved the current row, and the cell that was asked for wins.
    if (m_grid->GetCurrentRow() != cell.y()) {
        const TWQGrid::Update update(*m_grid);
        m_grid->SetCurrentRow(cell.y());
    }
}

void TlmCustomGridDBA::GridMoveCurrent(QPoint& target, TGridDir direction) const
{
    if (IsActive() && direction == TGridDir::gdAuto && m_grid->CurrentMoveDir() == TGridDir::gdAuto)
        target.setY(m_grid->GetCurrentRow());
}

void TlmCustomGridDBA::FollowView()
{
    if (!m_grid || !IsActive() || m_leading)
        return;
    const int row = RowOfRecord(m_view->CurrentRecord());
    if (row < 0 || row == m_grid->GetCurrentRow())
        return;
    const TWQGrid::CurrentNotifyLock lock(*m_grid);
    // The record may be newer than the last fitted row count, and its row must exist before it can
    // become current.
    if (row >= m_grid->RowCount())
        m_grid->SetRowCount(EndRow() + m_extendRowCount);
    m_grid->SetCurrentRow(row);
}

void TlmCustomGridDBA::AdoptCurrentRowLater()
{
    const auto isDue = [this] { return IsReady() && !m_view->CurrentRecord() && RecordAtRow(m_grid->GetCurrentRow()); };
    // One waiting call is enough. The condition is tested again when the timer fires, since the
    // view may have a current record by then; with this as the timer's context, the call is
    // dropped if the adapter is destroyed first.
    if (m_adoptionWaits || !isDue())
        return;
    m_adoptionWaits = true;
    QTimer::singleShot(0, this, [this, isDue] {
        m_adoptionWaits = false;
        if (isDue())
            RunGuarded([this] { GridCurrentChanged(m_grid->Selection().Current()); });
    });
}

void TlmCustomGridDBA::SelectRow(int row)
{
    if (row < 0)
        return;
    if (row >= m_grid->RowCount())
        m_grid->SetRowCount(EndRow() + m_extendRowCount);
    const bool moves = row != m_grid->GetCurrentRow();
    m_grid->SetCurrentRow(row);
    // If the row was current already, or the grid is in the middle of an update, no change report
    // can be counted on here, so the view is moved directly.
    if (!moves || m_grid->IsUpdating())
        GridCurrentChanged(m_grid->Selection().Current());
}

void TlmCustomGridDBA::SelectRows(int currentRow, int endRow)
{
    TSelection& selection = m_grid->Selection();
    const TSelection::KeepScrollPosition keep(selection);
    // The end column and the mode are read first, because SelectRow changes the selection.
    const int endCol = selection.SelEnd().x();
    const bool wholeRows = selection.GetSelectMode() == SelectMode::Rows;
    SelectRow(currentRow);
    if (wholeRows)
        selection.SelectRows(currentRow, endRow);
    else
        selection.SetSelEnd({endCol, endRow});
}

void TlmCustomGridDBA::FitRowCount()
{
    if (!m_grid || IsUpdating())
        return;
    // Changing the number of rows would close the editor under the user's hands.
    m_rowCountWaits = m_grid->IsEditing() && IsActive();
    if (m_rowCountWaits)
        return;
    const TWQGrid::CurrentNotifyLock lock(*m_grid);
    m_grid->SetRowCount(EndRow() + m_extendRowCount);
}

void TlmCustomGridDBA::UpdateRowCount()
{
    if (!m_grid || IsUpdating())
        return;
    const TWQGrid::Update update(*m_grid);
    FitRowCount();
    if (m_grid->IsEditing())
        return;
    if (EndRow() == FirstRow())
        m_grid->SetCurrentRow(FirstRow());
    else
        FollowView();
}

// The row number goes unused, so callers may pass -1.
void TlmCustomGridDBA::RefreshRow(int)
{
    if (!m_grid || IsUpdating())
        return;
    FitRowCount();
    AdoptCurrentRowLater();
    // A recalculation changes thousands of records, and one repaint costs less than finding the row of each.
    m_grid->InvalidateAll();
}

void TlmCustomGridDBA::RefreshColumn(const QString& fieldName)
{
    if (const int col = GridColOfField(fieldName); m_grid && col >= 0)
        m_grid->InvalidateCols(col, 1);
}

bool TlmCustomGridDBA::CanInsert()
{
    return HasOption(aoAllowInsert) && IsReady();
}

bool TlmCustomGridDBA::CanDelete()
{
    return HasOption(aoAllowDelete) && IsReady() && m_grid->GetCurrentRow() < EndRow();
}

bool TlmCustomGridDBA::CanMoveUp()
{
    return HasOption(aoAllowUpMove) && IsReady() && m_grid->GetSelTop() > FirstRow() &&
           m_grid->GetCurrentRow() < EndRow();
}

bool TlmCustomGridDBA::CanMoveDown()
{
    return HasOption(aoAllowDownMove) && IsReady() && m_grid->GetCurrentRow() < EndRow() - 1;
}

bool TlmCustomGridDBA::Insert()
{
    if (!CanInsert())
        return false;
    // From a blank row the insertion point is cut back to the end: with FirstRow() 1, EndRow() 6
    // and current row 8, the position is 6 - 1 = 5, behind the last of five records.
    const TlmDataRecord* const record = m_view->InsertRecord(std::min(m_grid->GetCurrentRow(), EndRow()) - FirstRow());
    if (record)
        SelectRow(RowOfRecord(record));
    return record != nullptr;
}

bool TlmCustomGridDBA::Delete()
{
    if (!CanDelete())
        return false;
    const TKvWaitCursor wait;
    const ShowEachMessageOnce onceEach;
    for (const RecordPtr& record : SelectedRecords()) {
        // Deleting one record may take others on the list with it, so the row is looked up again
        // before each deletion.
        if (RowOfRecord(record.get()) >= 0)
            m_view->DeleteRecord(record.get());
    }
    return true;
}

bool TlmCustomGridDBA::MoveUp()
{
    return CanMoveUp() && MoveSelection(-1);
}

bool TlmCustomGridDBA::MoveDown()
{
    // CanMoveDown looks at the current row alone, but the whole selection moves, so its bottom
    // needs a record below it too.
    return CanMoveDown() && m_grid->GetSelBottom() < EndRow() - 1 && MoveSelection(1);
}

bool TlmCustomGridDBA::MoveSelection(int step)
{
    if (!m_view->GetIndex())
        return false;
    const int current = m_grid->GetCurrentRow();
    const int end = std::min(m_grid->Selection().SelEnd().y(), EndRow() - 1);
    // std::minmax returns references, so both arguments must be named variables that outlive top
    // and bottom.
    const auto [top, bottom] = std::minmax(current, end);
    {
        const auto lead = Lead();
        // The exchange starts at the edge that leads the move. For rows 3 to 5 going up it swaps 3
        // with 2, 4 with 3 and 5 with 4, so the record of row 2 ends in row 5 and the others keep
        // their order. Starting at the other edge would carry the record of row 5 to row 2
        // instead.
        for (int row = step < 0 ? top : bottom; row >= top && row <= bottom; row -= step)
            m_view->ExchangeRecords(row - FirstRow(), row - FirstRow() + step);
    }
    SelectRows(current + step, end + step);
    m_grid->MakeCellVisible({m_grid->TopLeft().x(), current + step});
    return true;
}

} // namespace kovalt
