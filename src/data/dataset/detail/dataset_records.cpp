/*
 * Creates, adds, deletes and restores records, and keeps them alive by slot in m_owned. An
 * addition passes through InsertRecord, RunAddEvents and Enlist, and a refused one ends in
 * Discard. Delist takes a record out of the lists but leaves it owned, noting its slot as deleted
 * or, for a new record, retired; ReleaseRetired later lets go of retired slots. Handlers can
 * cancel, delete or detach a record at several points, so its state is read again after they run.
 */
#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/dataset/detail/unwinding.h"
#include "data/history/history_list.h"
#include "platform/strings.h"

#include <QScopeGuard>

// How records come and go.

namespace kovalt {

const QExplicitlySharedDataPointer<RecordStore>& TlmDataSet::Store()
{
    // Built on first use, from the fields as they stand then.
    if (!m_store)
        m_store = QExplicitlySharedDataPointer(new RecordStore(*this, m_fields.m_fields));
    return m_store;
}

bool TlmDataSet::Holds(const TlmDataRecord* record) const
{
    // A deleted record can still be owned and still name this dataset, so m_inDataSet is what
    // tells whether it is listed.
    return record && record->GetDataSet() == this && record->m_inDataSet;
}

void TlmDataSet::CheckHeld(const TlmDataRecord& record) const
{
    if (!Holds(&record))
        throw ElmDataSet(u"Delete record error: Error index is %1"_s.arg(record.Position()));
}

TlmDataRecord* TlmDataSet::RecordIn(const SlotList& list, int position) const
{
    return position >= 0 && position < list.Count() ? &RecordAt(list.At(position)) : nullptr;
}

RecordList TlmDataSet::ListOf(const SlotList& list) const
{
    RecordList records;
    records.reserve(list.Count());
    list.VisitFrom(0, [&](RecordSlot slot) {
        records.push_back(&RecordAt(slot));
        return true;
    });
    return records;
}

RecordRange<> TlmDataSet::RangeOf(const SlotList& list) const
{
    return RecordRange<>(ListOf(list));
}

TlmDataRecord* TlmDataSet::GetRecord(int position) const
{
    return RecordIn(m_records, position);
}

int TlmDataSet::IndexOfRecord(const TlmDataRecord* record) const
{
    return Holds(record) ? m_records.IndexOf(record->m_slot) : -1;
}

RecordRange<> TlmDataSet::Records() const
{
    return RangeOf(m_records);
}

RecordPtr TlmDataSet::CreateRecord()
{
    RecordPtr record(
        (OnGetRecordClass ? OnGetRecordClass(*this) : TlmDataRecord::Create<TlmDataRecord>(*this)).release());
    record->m_isNew = !Loading();
    record->m_reindexAll = !Loading();
    // A negative order means the record has never been listed; Enlist gives it a number.
    record->m_order = -1;
    record->AfterCreateValues();
    return record;
}

TlmDataRecord& TlmDataSet::AppendStoredRecord()
{
    Q_ASSERT(Loading());
    const RecordPtr record = CreateRecord();
    Enlist(*record);
    return *record;
}

void TlmDataSet::ReserveTexts(qsizetype count)
{
    CheckActive();
    Store()->ReserveTexts(count);
}

qsizetype TlmDataSet::TextCount() const
{
    return m_store ? m_store->TextCount() : 0;
}

TlmDataRecord* TlmDataSet::AddRecord(EditState edit)
{
    CheckActive();
    const RecordPtr record = CreateRecord();
    record->m_inserting = true;
    if (edit == EditState::Open)
        record->BeginUpdate();
    // The local reference ends here, so the plain pointer stays valid only because Enlist stored
    // the record in m_owned. A refused record is not handed out.
    return InsertRecord(*record) ? record.get() : nullptr;
}

// False when the record was refused. When a handler throws it does not stay either: the caller never gets it.
bool TlmDataSet::InsertRecord(TlmDataRecord& record)
{
    // Loading adds the record without events, history or notices to the views.
    if (Loading()) {
        Enlist(record);
        record.m_inserting = record.IsUpdating();
        return true;
    }

    const auto refuse = [&] {
        if (record.IsUpdating())
            record.CloseEdit();
        record.m_inserting = false;
        // A handler may have detached the record from its dataset, and then there are no lists to
        // take it from.
        if (record.GetDataSet())
            Discard(record);
    };
    try {
        if (RecordsHistory())
            m_history->CheckNoGroup(HistoryKind::Added);
        if (!RunAddEvents(record)) {
            refuse();
            return false;
        }
    } catch (...) {
        CleanUpQuietly(refuse);
        throw;
    }

    // Recorded only once the handlers have let the record through, so a refused addition leaves no
    // history entry.
    if (RecordsHistory())
        m_history->RecordAdd(record);
    if (!record.IsUpdating())
        RecordChanged(record, DataChange::Added);
    // Read afresh, because a handler reached through the notice may have deleted the record again.
    return record.m_inDataSet;
}

bool TlmDataSet::RunAddEvents(TlmDataRecord& record)
{
    record.m_adding = true;
    const auto added = qScopeGuard([&] { record.m_adding = false; });
    // The early returns below leave this edit open; the caller's refuse closes it.
    record.BeginUpdate();
    if (!Allows(&RecordEvents::BeforeAddRecord, record) || record.m_cancelled || !record.GetDataSet())
        return false;
    Enlist(record);
    Raise(&RecordEvents::AfterAddRecord, record);
    // The record is already listed by now, so a cancel from AfterAddRecord has to be undone by
    // Discard.
    if (record.m_cancelled)
        return false;
    record.EndUpdate();
    return record.m_inDataSet;
}

// A new record goes to the end; one that undo brings back, to where it was.
void TlmDataSet::Enlist(TlmDataRecord& record)
{
    // Slots are positions in m_owned: slot 7 with a size of 5 grows it to 8, leaving the gap null.
    if (m_owned.size() <= record.m_slot)
        m_owned.resize(record.m_slot + 1);
    m_owned[record.m_slot] = &record;
    record.m_inDataSet = true;
    if (record.m_order < 0) {
        record.m_order = m_nextOrder++;
        m_records.Append(record.m_slot);
        return;
    }
    const auto isOlder = [&](RecordSlot slot) { return RecordAt(slot).m_order < record.m_order; };
    // The list is kept in ascending order numbers. With 1, 4 and 9 present, a record numbered 6
    // goes in at position 2, before 9.
    m_records.Insert(m_records.PartitionPoint(isOlder), record.m_slot);
}

// Takes the record out of every list at once, so that none of them can hand out a deleted record.
void TlmDataSet::Delist(TlmDataRecord& record)
{
    record.m_inDataSet = false;
    m_records.Remove(record.m_slot);
    m_changed.Remove(record.m_slot);
    m_indexes.RemoveRecordFromAll(record);
    for (TlmDataView* view : m_views)
        view->m_rows.Remove(record.m_slot);
    // A new record needs no entry among the deleted ones; its slot only waits for release.
    if (record.m_isNew)
        m_retired.push_back(record.m_slot);
    else
        m_deleted.Append(record.m_slot);
}

// An addition that was refused or cancelled. Only the views that showed the record need to hear of it.
void TlmDataSet::Discard(TlmDataRecord& record)
{
    record.m_discarded = true;
    if (GetEventRecord() == &record)
        ClearEventRecord();
    // A record refused before Enlist is in no list, so no view has to hear of it.
    if (!record.m_inDataSet)
        return;
    // Must be gathered before Delist, which removes the slot from the rows of every view.
    std::vector<TlmDataView*> showing;
    std::ranges::copy_if(m_views, std::back_inserter(showing),
                         [&](const TlmDataView* view) { return view->m_rows.Contains(record.m_slot); });
    Delist(record);
    // Delist has just noted the record as deleted; during loading it is moved to the retired ones,
    // so that it does not count as a deletion.
    if (!record.m_isNew && Loading()) {
        m_deleted.Remove(record.m_slot);
        m_retired.push_back(record.m_slot);
    }
    for (TlmDataView* view : showing) {
        // An earlier view's handler may have removed this one, so the pointer is looked up before
        // it is used.
        if (std::ranges::find(m_views, view) != m_views.end())
            view->DataChanged(DataChange::Deleted, &record, nullptr);
    }
}

void TlmDataSet::ReleaseRetired()
{
    for (const RecordSlot slot : std::exchange(m_retired, {})) {
        // Undo may have listed a retired slot again, and such a record must keep its owner.
        if (!m_records.Contains(slot) && !m_deleted.Contains(slot))
            m_owned[slot] = nullptr;
    }
}

bool TlmDataSet::DeleteRecord(TlmDataRecord* record)
{
    CheckActive();
    if (!record)
        return false;
    // Keeps the record alive through the handlers and until the history entry is made.
    const RecordPtr keep(record);
    CheckHeld(*record);
    if (RecordsHistory())
        m_history->CheckNoGroup(HistoryKind::Deleted);
    if (!Allows(&RecordEvents::BeforeDeleteRecord, *record))
        return false;
    // The handler may itself have deleted the record; then this throws instead of deleting it
    // twice.
    CheckHeld(*record);

    RunAndFinish(
        [&] {
            Withdraw(*record);
            Raise(&RecordEvents::AfterDeleteRecord, *record);
        },
        [&] {
            if (GetEventRecord() == record)
                ClearEventRecord();
            if (record->GetDataSet() && RecordsHistory())
                m_history->RecordDelete(*record);
        });
    return true;
}

bool TlmDataSet::DeleteAt(int position)
{
    return DeleteRecord(GetRecord(position));
}

void TlmDataSet::DeleteAll()
{
    // Clears everything without asking handlers or writing history. The records are only marked
    // here, and the lists are emptied as a whole below instead of slot by slot.
    for (TlmDataRecord* record : GetRecordList()) {
        record->m_inDataSet = false;
        record->m_discarded = true;
        if (record->m_isNew)
            m_retired.push_back(record->m_slot);
        else
            m_deleted.Append(record->m_slot);
    }
    for (TlmDataView* view : m_views)
        view->m_rows.Clear();
    m_indexes.ClearAllNodes();
    m_records.Clear();
    m_changed.Clear();
    ClearEventRecord();
    // Comes after m_records is cleared, since slots still listed there would be kept.
    ReleaseRetired();
    if (!IsUpdating())
        NotifyViews(DataChange::Refreshed);
}

void TlmDataSet::Withdraw(TlmDataRecord& record)
{
    // The lists are updated first, so a view that hears of the deletion no longer finds the record
    // in them.
    Delist(record);
    if (!IsUpdating())
        NotifyViews(DataChange::Deleted, &record);
}

// For undo and redo, which refresh the views when they have finished.
void TlmDataSet::Reinsert(TlmDataRecord& record)
{
    m_deleted.Remove(record.m_slot);
    Enlist(record);
    // With every index marked, PlacePending puts the record into each of them, or queues it if an
    // update is running.
    record.m_pendingIndexes = TlmIndexList::kAllIndexes;
    m_indexes.PlacePending(record);
    // Delist dropped the slot from the changed ones, so a record with unsaved changes must be
    // listed there again.
    if (record.m_isNew || record.m_modified)
        m_changed.Append(record.m_slot);
}

void TlmDataSet::RestoreValue(TlmDataRecord& record, int index, CellContent content)
{
    // An equal value ends here, so nothing is published for a cell that does not change.
    if (record.Content(index) == content)
        return;
    record.Overwrite(index, content);
    RunAndFinish([&] { record.Publish(index); }, [&] { record.ForgetChangesIfRestored(); });
}

} // namespace kovalt
