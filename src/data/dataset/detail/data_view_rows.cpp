/*
 * Keeps a view's list of shown slots in step with its dataset and tracks the current row. Refill
 * and ApplyRange rebuild the list through Fill, while DataChanged decides whether a change moves
 * one record, rebuilds the list or only shifts the current row. MoveTo carries out a move: hook
 * first, then listeners, then detail views and change handlers through CurrentRecordChanged. Hooks
 * called on the way may delete records, so membership is tested again after them.
 */
#include "data/dataset/data_view.h"
#include "data/dataset/filter_expression.h"
#include "platform/strings.h"

// Which records a view shows, in what order, and which of them is current.

namespace kovalt {

namespace {

// How far to look back through the index for a shown neighbour before searching the rows instead.
constexpr int kNeighbourReach = 16;

} // namespace

TlmDataRecord* TlmDataView::GetRecord(int row) const
{
    return m_dataSet ? m_dataSet->RecordIn(m_rows, row) : nullptr;
}

int TlmDataView::IndexOf(const TlmDataRecord* record) const
{
    // Slots only mean something within one dataset, so a record that is null, foreign or already
    // taken out gives -1 before its slot is looked up.
    return m_dataSet && m_dataSet->Holds(record) ? m_rows.IndexOf(record->m_slot) : -1;
}

RecordRange<> TlmDataView::Records() const
{
    return m_dataSet ? m_dataSet->RangeOf(m_rows) : RecordRange<>();
}

TlmDataRecord* TlmDataView::FindRecord(QStringView columnNames, const KeyValues& values) const
{
    const QList<QStringView> names = SplitFieldNames(columnNames);
    if (names.size() != values.size())
        throw ElmDataView(u"Fields do not match values"_s);
    std::vector<int> fields;
    for (const QStringView name : names) {
        // The search goes by the view's columns and covers only its shown rows; a column without a
        // field has no cells to compare and is an error.
        const TlmViewColumn* column = FindColumn(name);
        if (!column)
            throw ElmDataView(u"Can not find column '%1'"_s.arg(name));
        if (!column->Field())
            throw ElmDataView(u"Can not find field '%1'"_s.arg(name));
        fields.push_back(column->Field()->GetIndex());
    }
    return m_dataSet ? m_dataSet->FirstMatch(m_rows, fields, values) : nullptr;
}

void TlmDataView::CompileFilter()
{
    // Dropped before the early return, so that turning the filter off or emptying its text leaves
    // no old expression for AcceptRecord to evaluate.
    m_expression.reset();
    if (!m_filtered || m_filter.isEmpty())
        return;
    m_expression = std::make_unique<TlmLogicalExprs>(*m_dataSet);
    m_expression->SetExpression(m_filter);
}

bool TlmDataView::AcceptRecord(TlmDataRecord& record) const
{
    if (!m_filtered)
        return true;
    // A missing expression or predicate counts as consent. The hook comes last and is called even
    // when the verdict so far is a refusal.
    bool allow = (!m_expression || m_expression->Evaluate(&record)) && (!m_predicate || m_predicate(record));
    if (OnFilterRecord)
        OnFilterRecord(record, allow);
    return allow;
}

// Lists what the filter accepts between two positions of the index, or else of the dataset.
void TlmDataView::Fill(int first, int end)
{
    std::vector<RecordSlot> rows;
    rows.reserve(end - first);
    (m_index ? m_index->m_records : m_dataSet->m_records).VisitFrom(first, [&](RecordSlot slot) {
        // The end is exclusive: from 3 to 7 the walk stops after four rows, positions 3 to 6.
        // Slots are collected before filtering, so a hook that deletes does not disturb the walk.
        if (std::ssize(rows) == end - first)
            return false;
        rows.push_back(slot);
        return true;
    });
    if (m_filtered) {
        // The filter hook may delete records.
        const auto isGone = [this](RecordSlot slot) { return !m_dataSet->m_records.Contains(slot); };
        std::erase_if(rows, [&](RecordSlot slot) { return isGone(slot) || !AcceptRecord(m_dataSet->RecordAt(slot)); });
        // The first pass cannot see later deletions: if slot 4 was accepted and the hook then
        // deletes it while judging slot 9, only this pass drops it.
        std::erase_if(rows, isGone);
    }
    m_rows.Assign(rows);
    SortCustom();
    // After a rebuild the old row number may name another record, so the view starts at its first
    // row unless RefreshViewsInPlace asked to keep positions.
    if (!m_dataSet->m_keepViewPositions)
        ResetCurrent();
}

void TlmDataView::SortCustom()
{
    if (!OnCustomSort)
        return;
    RecordList records = m_dataSet->ListOf(m_rows);
    OnCustomSort(records);
    m_rows.Clear();
    for (const TlmDataRecord* record : records) {
        // The handler's list is taken with care: records no longer held are skipped and a repeated
        // one counts once, so A, B, A gives A, B. What it leaves out is no longer shown.
        if (m_dataSet->Holds(record) && !m_rows.Contains(record->m_slot))
            m_rows.Append(record->m_slot);
    }
}

void TlmDataView::Refill()
{
    if (!m_active)
        return;
    CompileFilter();
    Fill(0, m_index ? m_index->RecordCount() : m_dataSet->RecordCount());
    if (m_filtered) {
        TellRowCount();
        TellRow(-1);
    }
}

void TlmDataView::ApplyRange()
{
    if (!m_active)
        return;
    const auto [first, end] = m_index ? m_index->Span(m_rangeLow, m_rangeHigh) : std::pair(0, m_dataSet->RecordCount());
    Fill(first, end);
    TellRowCount();
    TellRow(-1);
}

void TlmDataView::DataChanged(DataChange change, TlmDataRecord* record, const TlmField* field)
{
    if (!m_active)
        return;
    const auto ensureCurrent = [this] {
        if (m_current < 0 && RecordCount() > 0)
            m_current = 0;
    };
    switch (change) {
    case DataChange::Added:
    case DataChange::Changed:
        RecordTouched(*record, field);
        return;
    case DataChange::Deleted:
        m_currentBeforeInsert.reset();
        // The deleted slot has already left m_rows, so the current row may now name its successor;
        // the hook gets null instead.
        RaiseBeforeCurrentChange(nullptr);
        // With rows A, B, C and B current at row 1, deleting B leaves the number at 1 but the
        // record is now C, so the change is announced even for an equal number.
        AdjustCurrent(Notify::Always);
        break;
    case DataChange::OpenedOrClosed:
        if (!m_dataSet->Active())
            Close();
        break;
    case DataChange::Refreshed:
        // Raised while the old rows still stand. The flag it sets keeps the reset inside
        // ApplyRange from raising the hook a second time.
        RaiseBeforeCurrentChange(CurrentRecord());
        ApplyRange();
        AdjustCurrent(Notify::IfMoved);
        break;
    case DataChange::UndoneOrRedone:
        ensureCurrent();
        ApplyRange();
        // Asked again because a view that was empty before may have gained its first rows from
        // ApplyRange.
        ensureCurrent();
        RaiseBeforeCurrentChange(CurrentRecord());
        AdjustCurrent(Notify::Always);
        break;
    }
    TellRow(-1);
}

void TlmDataView::RecordTouched(TlmDataRecord& record, const TlmField* field)
{
    // Changing a value that is no key leaves the row where it is, even if the filter would now refuse it.
    const bool keepsPlace = m_index && field && !(field->m_indexes & m_index->m_bit);
    if (!keepsPlace || m_currentBeforeInsert) {
        // The saved record is used once and cleared. Records are compared, not row numbers:
        // inserting B into A, C at the current row 1 keeps the number but changes the record.
        const RecordPtr before = std::exchange(m_currentBeforeInsert, std::nullopt).value_or(CurrentRecord());
        if (!keepsPlace && record.m_inDataSet)
            UpdateRecordPosition(record);
        if (CurrentRecord() != before.get())
            AdjustCurrent(Notify::Always);
    }
    if (HasAudience())
        TellRow(IndexOf(&record));
}

void TlmDataView::UpdateRecordPosition(TlmDataRecord& record)
{
    const bool belongs = (!m_index || m_index->IsWithin(record, m_rangeLow, m_rangeHigh)) && AcceptRecord(record);
    // With an index the record is taken out even if it belongs, so that it can go in again where
    // its new key puts it. Without one it keeps its row.
    if (m_index || !belongs)
        m_rows.Remove(record.m_slot);
    // Checked again because the filter hook in AcceptRecord may have removed the record.
    if (!belongs || !record.m_inDataSet)
        return;

    const bool placed = !m_rows.Contains(record.m_slot);
    if (placed) {
        int row = m_index ? SortedRowOf(record) : RecordCount();
        // A record that is being inserted is not in the index yet, but must keep its row.
        const TlmDataRecord* there = GetRecord(row);
        // Without an index the row equals RecordCount(), so there is no record at it and m_index
        // is not touched.
        if (there && there->IsInserting() && m_index->CompareRecords(*there, record) < 0)
            ++row;
        m_rows.Insert(row, record.m_slot);
    }
    if (m_index)
        SortCustom();
    if (RecordCount() == 1 && m_current < 0 && record.IsInserting())
        m_current = 0;
    if (placed)
        TellRow(-1);
}

// The row for a record that is not shown: after the nearest shown record that precedes it in the index.
int TlmDataView::SortedRowOf(const TlmDataRecord& record) const
{
    if (RecordCount() == 0 || m_index->CompareRecords(record, *GetRecord(0)) <= 0)
        return 0;
    if (m_index->CompareRecords(*GetRecord(RecordCount() - 1), record) < 0)
        return RecordCount();

    const SlotList& ordered = m_index->m_records;
    const int position = ordered.IndexOf(record.m_slot);
    // A custom order does not follow the index, which rules out the search by halves, so the walk
    // then goes back to the start. Otherwise position 40 looks at 39 down to 24, and position 5 at
    // all five before it.
    const int reach = OnCustomSort ? position : std::min(position, kNeighbourReach);
    for (int distance = 1; distance <= reach; ++distance) {
        if (const int row = m_rows.IndexOf(ordered.At(position - distance)); row >= 0)
            return row + 1;
    }
    if (reach == position)
        return 0;
    // Relies on the rows standing in index order.
    return m_rows.PartitionPoint([&](RecordSlot slot) { return ordered.IndexOf(slot) < position; });
}

void TlmDataView::RaiseBeforeCurrentChange(TlmDataRecord* record)
{
    // The flag stays set until CurrentRecordChanged clears it, so nested steps of one change raise
    // the hook once.
    if (!std::exchange(m_beforeCurrentChangeRaised, true) && BeforeCurrentChange)
        BeforeCurrentChange(record);
}

void TlmDataView::CurrentRecordChanged()
{
    // Cleared before any handler runs, so a handler that moves the view again gets its own
    // BeforeCurrentChange. Detail views follow next, so handlers find them already on the new
    // master.
    m_beforeCurrentChangeRaised = false;
    for (std::size_t position = 0; position < m_details.size(); ++position)
        m_details[position]->ApplyMasterRange(CurrentRecord());
    if (OnCurrentChanged)
        OnCurrentChanged(CurrentRecord());
    emit CurrentChanged(CurrentRecord());
}

void TlmDataView::SetCurrentIndex(int row)
{
    if (m_active)
        MoveTo(row, Notify::IfMoved);
}

void TlmDataView::MoveTo(int row, Notify notify)
{
    const bool changes = row != m_current || notify == Notify::Always;
    if (changes) {
        RaiseBeforeCurrentChange(CurrentRecord());
        m_current = row;
    }
    Tell([row](IlmDataViewListener& listener) { listener.LocateRow(row); });
    if (changes)
        CurrentRecordChanged();
}

void TlmDataView::ResetCurrent()
{
    m_current = -1;
    MoveTo(RecordCount() > 0 ? 0 : -1, Notify::Always);
}

void TlmDataView::AdjustCurrent(Notify notify)
{
    if (!m_active)
        return;
    // With row 4 current and three rows left this gives 2, and -1 for an empty view. A pending
    // record that is shown takes precedence.
    int row = std::min(m_current, RecordCount() - 1);
    if (const int pending = IndexOf(std::exchange(m_pendingCurrent, nullptr).get()); pending >= 0)
        row = pending;
    if (row != m_current)
        MoveTo(row, Notify::IfMoved);
    else if (notify == Notify::Always && RecordCount() > 0)
        CurrentRecordChanged();
}

bool TlmDataView::GotoRecord(const TlmDataRecord* record)
{
    // In an active view, a record that is not shown gives row -1 and so leaves no current record.
    SetCurrentIndex(IndexOf(record));
    return CurrentRecord() != nullptr;
}

bool TlmDataView::Locate(QStringView columnNames, const KeyValues& values)
{
    const TlmDataRecord* record = FindRecord(columnNames, values);
    // A failed search stops here and leaves the current row alone.
    return record && GotoRecord(record);
}

void TlmDataView::First()
{
    if (RecordCount() > 0)
        SetCurrentIndex(0);
}

void TlmDataView::Last()
{
    if (RecordCount() > 0)
        SetCurrentIndex(RecordCount() - 1);
}

} // namespace kovalt
