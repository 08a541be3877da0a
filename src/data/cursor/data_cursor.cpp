/*
 * Keeps a current record of its own over a TlmDataView, together with begin and end flags, an
 * index order, a filter, a range and an optional master cursor. A new filter, range or master ends
 * in Reselect, which hands the selection to the view and goes to the first row. Moves go through
 * GotoRow to Arrive, which raises RecordChanged and AfterScroll. While m_reselecting is set,
 * notices from the view are ignored, so that its intermediate states do not reach the users of the
 * cursor.
 */
#include "data/cursor/data_cursor.h"

#include "platform/strings.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace kovalt {

DataCursor::DataCursor(TlmDataSet* dataSet, const QString& indexFieldNames)
    : m_view(dataSet)
    , m_indexFieldNames(indexFieldNames)
{
    m_view.AddListener(this);
    m_view.AfterValueChanged = [this](TlmValue value) {
        // Marked before the handler runs, so that OnFieldChange already finds the field marked.
        SetMarked(value.GetFieldIndex(), true);
        if (OnFieldChange)
            OnFieldChange(value);
    };
    connect(&m_view, &TlmDataView::CurrentChanged, this, &DataCursor::StayOnRecord);
}

DataCursor::~DataCursor()
{
    // Listener and signals come off first, so that the view no longer notifies a cursor being
    // destroyed. An unfinished edit is then abandoned, not posted.
    m_view.RemoveListener(this);
    m_view.disconnect(this);
    if (m_editing && m_editing->IsUpdating())
        m_editing->AbandonUpdate();
}

void DataCursor::SetDataSet(TlmDataSet* dataSet)
{
    Close();
    m_view.SetDataSet(dataSet);
}

// Shares the data set but takes over neither order, filter, range nor position. A master set
// earlier on this cursor stays, and Open follows it.
void DataCursor::CloneCursor(const DataCursor& source)
{
    SetDataSet(source.DataSet());
    m_indexFieldNames.clear();
    m_filter = {};
    m_rangeLow = m_rangeHigh = {};
    Open();
}

void DataCursor::Open()
{
    if (Active())
        return;
    if (!DataSet())
        CheckActive();
    DataSet()->Open();
    {
        const QScopedValueRollback quiet(m_reselecting, true);
        BindIndex();
        m_view.Open();
    }
    // FollowMaster reaches Reselect through SetRange, so either way the rows are selected once,
    // after the view is open.
    if (m_master)
        FollowMaster();
    else
        Reselect();
    emit Opened();
    if (AfterOpen)
        AfterOpen();
}

void DataCursor::Close()
{
    Cancel();
    m_view.Close();
}

void DataCursor::CheckActive() const
{
    if (!Active())
        throw ElmDataSet(u"Cannot perform this operation on a closed dataset"_s);
}

void DataCursor::SetIndexFieldNames(const QString& names)
{
    Post();
    m_indexFieldNames = names;
    if (!Active())
        return;
    {
        const QScopedValueRollback quiet(m_reselecting, true);
        // The range goes before the index changes, because its key values belong to the fields of
        // the old one.
        m_view.CancelRange();
        BindIndex();
    }
    if (m_master)
        FollowMaster();
    else
        CancelRange();
}

void DataCursor::BindIndex()
{
    // The index is named after its fields, so cursors that want the same order share it.
    if (!m_indexFieldNames.isEmpty() && !DataSet()->FindIndex(m_indexFieldNames))
        DataSet()->AddIndex(m_indexFieldNames, m_indexFieldNames);
    m_view.SetIndexName(m_indexFieldNames);
}

void DataCursor::SetFilter(Predicate accepts)
{
    Post();
    m_filter = std::move(accepts);
    Reselect();
}

void DataCursor::SetRange(const KeyValues& low, const KeyValues& high)
{
    Post();
    m_rangeLow = low;
    m_rangeHigh = high;
    Reselect();
}

void DataCursor::SetMaster(DataCursor* master, const QString& masterFields)
{
    disconnect(m_followingMaster);
    m_master = master;
    m_masterFields = masterFields;
    if (master) {
        m_followingMaster = connect(master, &DataCursor::RecordChanged, this, [this] {
            // A master that moves to a record with the same key leaves this cursor alone;
            // reselecting would throw it back to its first row.
            if (MasterKey() != m_rangeLow)
                FollowMaster();
        });
    }
    // Needed for a null master too: the key is then empty, which removes the range of the former
    // master.
    FollowMaster();
}

KeyValues DataCursor::MasterKey() const
{
    const TlmDataRecord* const master = m_master ? m_master->Current() : nullptr;
    return master ? master->GetValues(m_masterFields) : KeyValues();
}

void DataCursor::FollowMaster()
{
    const KeyValues key = MasterKey();
    SetRange(key, key);
}

void DataCursor::Reselect()
{
    if (!Active())
        return;
    {
        const QScopedValueRollback quiet(m_reselecting, true);
        // With a master whose key is null, no row may show. An empty range would show all rows, so
        // a predicate that refuses every record takes the place of the filter.
        const bool orphaned = m_master && m_rangeLow.IsNull();
        const Predicate accepts = orphaned ? [](const TlmDataRecord&) { return false; } : m_filter;
        m_view.SetFilterPredicate(accepts);
        if (accepts || m_view.Filtered())
            m_view.SetFiltered(accepts != nullptr);
        if (m_rangeLow.isEmpty())
            m_view.CancelRange();
        else
            m_view.SetRange(m_rangeLow, m_rangeHigh);
    }
    First();
}

TlmValue DataCursor::FieldByName(QStringView name) const
{
    CheckActive();
    if (!Current())
        throw ElmDataSet(u"No current record"_s);
    const TlmValue value = Current()->ValueByName(name);
    if (!value)
        throw ElmDataSet(u"Can not find field '%1'"_s.arg(name));
    return value;
}

void DataCursor::First()
{
    Post();
    GotoRow(0);
    // Set last, because both GotoRow and Arrive clear the flags.
    m_bof = true;
}

void DataCursor::Last()
{
    Post();
    GotoRow(RecordCount() - 1);
    m_eof = true;
}

int DataCursor::MoveBy(int distance)
{
    Post();
    if (IsEmpty())
        return 0;
    const int from = RecNo() - 1;
    // With 10 records and the cursor on the eighth, `from` is 7 and a move by 5 is cut to 2: it
    // ends on the last row with m_eof set. A move by 2 ends on the same row with m_eof clear.
    const int covered = std::clamp(distance, -from, RecordCount() - 1 - from);
    GotoRow(from + covered);
    m_bof = distance < covered;
    m_eof = distance > covered;
    return covered;
}

bool DataCursor::GotoRecord(const TlmDataRecord* record)
{
    Post();
    // Looked up after Post, since posting may change where records stand.
    const int row = m_view.IndexOf(record);
    if (row >= 0)
        GotoRow(row);
    return row >= 0;
}

bool DataCursor::FindKey(const KeyValues& key)
{
    Post();
    if (!m_view.GetIndex())
        throw ElmDataSet(u"No index currently active"_s);
    return GotoRecord(FirstShownWithKey(key));
}

// The index can also hold records that filter or range hide, so all positions with the key are
// tried. If it stands at 4 to 6 and 4 is hidden, the record at 5 is returned.
TlmDataRecord* DataCursor::FirstShownWithKey(const KeyValues& key) const
{
    const TlmIndex& index = *m_view.GetIndex();
    for (int position = index.FindFirst(key), last = index.FindLast(key); position >= 0 && position <= last;
         ++position) {
        if (m_view.IndexOf(index.GetRecord(position)) >= 0)
            return index.GetRecord(position);
    }
    return nullptr;
}

// Neither posts nor moves the cursor. A matching index is used unless a wanted value is null;
// otherwise the shown rows are searched in order.
TlmDataRecord* DataCursor::Find(QStringView fieldNames, const KeyValues& values) const
{
    CheckActive();
    const std::vector<int> fields = DataSet()->Fields().PositionsOf(fieldNames);
    if (std::ssize(fields) != values.size())
        throw ElmDataSet(u"Fields do not match values"_s);
    if (m_view.GetIndex() && m_view.GetIndex()->MatchesFields(fieldNames) && !values.IsNull())
        return FirstShownWithKey(values);

    for (int row = 0; row < RecordCount(); ++row) {
        TlmDataRecord* const record = m_view.GetRecord(row);
        const auto holds = [record](int field, const Variant& wanted) {
            const TlmValue value = record->GetValue(field);
            // Text fields compare as text, so the wanted value is converted first; other fields
            // compare as variants.
            return value.GetField().IsText() ? value.GetAsString() == wanted.ToString()
                                             : value.GetAsVariant() == wanted;
        };
        if (std::ranges::equal(fields, values, holds))
            return record;
    }
    return nullptr;
}

void DataCursor::GotoRow(int row)
{
    m_bof = m_eof = false;
    if (!IsEmpty())
        m_view.SetCurrentIndex(row);
    Arrive(m_view.CurrentRecord());
}

void DataCursor::Refresh()
{
    // Resets the cursor only when it is closed. Arrive then announces that there is no record,
    // without AfterScroll, which wants an active cursor.
    if (Active())
        return;
    m_editing = {};
    m_state = State::Browse;
    Arrive(nullptr);
}

void DataCursor::LocateRow(int row)
{
    if (!m_reselecting)
        Arrive(m_view.GetRecord(row));
}

void DataCursor::StayOnRecord()
{
    if (m_reselecting || m_view.CurrentRecord() == m_current.get())
        return;
    // When the view changes its current row by itself, it is led back to this cursor's record as
    // long as that is shown. Only when it is gone does the cursor accept the view's choice.
    if (m_view.IndexOf(m_current.get()) >= 0)
        m_view.GotoRecord(m_current.get());
    else
        Arrive(m_view.CurrentRecord());
}

void DataCursor::Arrive(TlmDataRecord* record)
{
    // Arriving at the same record raises nothing and leaves the flags alone, which is why GotoRow
    // clears them itself.
    if (record == m_current.get())
        return;
    // Set before the signal, because cursors that follow this one read their key from Current
    // while handling it.
    m_current = record;
    m_bof = m_eof = false;
    emit RecordChanged();
    if (AfterScroll && Active())
        AfterScroll();
}

} // namespace kovalt
