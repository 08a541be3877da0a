/*
 * Runs a cursor's edits one at a time, with the open record held in m_editing. Edit and InsertAt
 * note the marks and the edit that the dataset is reporting at that moment, then open their own.
 * Post and Cancel both end in LeaveEdit, which closes the record's edit and hands the reporting
 * back to the outer one. Modify and the filling Append wrap that whole path.
 */
#include "data/cursor/data_cursor.h"

#include "platform/strings.h"

namespace kovalt {

TlmDataRecord& DataCursor::Edit()
{
    CheckActive();
    if (m_editing)
        return *m_editing;
    if (!m_current)
        return Insert();
    // Must come before SetEventRecord, which replaces the event view and record noted here.
    RememberOuterEdit();
    m_editing = m_current;
    m_state = State::Edit;
    m_view.SetEventRecord(m_editing.get());
    m_editing->BeginUpdate();
    return *m_editing;
}

TlmDataRecord& DataCursor::Insert()
{
    Post();
    // RecNo is read after Post, which may have sorted the record elsewhere. RecNo 3 gives row 2;
    // without a record, 0 - 1 is raised to row 0.
    return InsertAt(std::max(RecNo() - 1, 0));
}

TlmDataRecord& DataCursor::Append()
{
    Post();
    return InsertAt(RecordCount());
}

TlmDataRecord& DataCursor::InsertAt(int row)
{
    CheckActive();
    RememberOuterEdit();
    const RecordPtr record = m_view.InsertRecord(row, EditState::Open);
    if (!record)
        throw Abort();
    m_editing = record;
    m_state = State::Insert;
    try {
        // Index level 0 takes m_rangeLow[0], level 1 the next, so the record has the range's key
        // before AfterInsert sees it.
        if (m_master && m_view.GetIndex()) {
            for (int level = 0; level < m_rangeLow.size(); ++level)
                record->SetFieldValue(*m_view.GetIndex()->GetField(level), m_rangeLow[level]);
        }
        if (AfterInsert)
            AfterInsert(*record);
        GotoRow(m_view.IndexOf(record.get()));
    } catch (...) {
        Cancel();
        throw;
    }
    return *record;
}

void DataCursor::RememberOuterEdit()
{
    m_marksBeforeEdit = m_marks;
    m_outerView = DataSet()->GetEventView();
    m_outerRecord = DataSet()->GetEventRecord();
}

void DataCursor::LeaveEdit(void (TlmDataRecord::*end)())
{
    // Cleared before the edit ends, so that a Post or Cancel called from a notice finds nothing
    // open and returns.
    const RecordPtr record = std::exchange(m_editing, {});
    const RecordPtr outerRecord = std::exchange(m_outerRecord, {});
    const QPointer<TlmDataView> outerView = m_outerView;
    m_state = State::Browse;
    if (record->IsUpdating()) // saving the dataset ends every edit
        (*record.*end)();
    // The dataset reports changes to one view at a time; the edit that is still open needs them again.
    if (outerView && outerRecord && outerRecord->IsUpdating())
        outerView->SetEventRecord(outerRecord.get());
    StayOnRecord();
}

void DataCursor::Post()
{
    const RecordPtr record = m_editing;
    if (!record)
        return;
    if (BeforePost)
        BeforePost(*record);
    // The handler may itself have posted or cancelled this edit, which leaves nothing to do here.
    if (m_editing != record)
        return;
    LeaveEdit(&TlmDataRecord::EndUpdate);
    emit RecordChanged();
    if (AfterPost)
        AfterPost(*record);
}

void DataCursor::Cancel()
{
    if (!m_editing)
        return;
    m_marks = m_marksBeforeEdit;
    LeaveEdit(&TlmDataRecord::Cancel);
}

void DataCursor::Modify(const Fill& fill)
{
    FillAndPost(Edit(), fill);
}

TlmDataRecord& DataCursor::Append(const Fill& fill)
{
    TlmDataRecord& record = Append();
    FillAndPost(record, fill);
    return record;
}

void DataCursor::FillAndPost(TlmDataRecord& record, const Fill& fill)
{
    try {
        fill(record);
        Post();
    } catch (...) {
        // If AfterPost threw, the edit was already closed: with no new one open, this does nothing
        // and the record stays posted.
        Cancel();
        throw;
    }
}

bool DataCursor::Delete()
{
    CheckActive();
    // Read before Cancel, which resets the state. For an insert, cancelling is the whole deletion,
    // and no delete handlers run.
    const bool wasInserting = m_state == State::Insert;
    Cancel();
    const RecordPtr record = m_current;
    if (wasInserting || !record)
        return wasInserting;
    if (BeforeDelete)
        BeforeDelete(*record);
    if (!m_view.DeleteRecord(record.get()))
        return false;
    StayOnRecord();
    if (AfterDelete)
        AfterDelete();
    return true;
}

void DataCursor::DeleteAll()
{
    Cancel();
    for (const TlmDataRecord& record : Records()) {
        if (GotoRecord(&record))
            Delete();
    }
}

void DataCursor::SetMarked(int field, bool marked)
{
    if (marked)
        m_marks.insert(field);
    else
        m_marks.erase(field);
}

void DataCursor::ApplyUpdates()
{
    CheckActive();
    // An exception from BeforePost ends the call here, before anything is saved.
    Post();
    DataSet()->Save();
}

} // namespace kovalt
