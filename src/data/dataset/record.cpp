/*
 * Stores the cells of a dataset row and carries each change to the history, the indexes, the views
 * and the event handlers. An ordinary write passes through Store, which keeps the old cell,
 * overwrites it, raises the value event and then publishes the change. Within an edit, publishing
 * waits until the outermost EndUpdate reaches FinishEdit, while CancelNow puts the snapshot back.
 * Two sets of old cells exist side by side: oldValues as of the last save, and snapshot as of the
 * start of the edit. Handlers may close the dataset or release the record, so the steps hold a
 * RecordPtr and ask for the dataset again.
 */
#include "data/dataset/record.h"

#include "data/dataset/dataset.h"
#include "data/dataset/detail/unwinding.h"
#include "data/history/history_list.h"
#include "foundation/messages/cut_texts.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace kovalt {

namespace {

// A project holds a record for every resource line, so each byte counts.
static_assert(sizeof(TlmDataRecord) <= 56);

// A calculation changes a handful of cells in each record that it touches.
constexpr std::size_t kUsualChangeCount = 8;

} // namespace

void RecordPtr::Destroy(TlmDataRecord* record)
{
    delete record;
}

// The field count must not change between this call and the constructor, which keeps it in
// m_valueCount: the flag rows and the start of the block are located from that number.
TlmDataRecord::CellBlock TlmDataRecord::CellBlockFor(TlmDataSet& dataSet)
{
    return {CellBytes(dataSet.Store()->FieldCount())};
}

// The record follows its cells in the block. With 10 fields the cells take 80 bytes and the three
// flag rows 2 bytes each; 86 is rounded up to 88, and the record starts there.
void* TlmDataRecord::operator new(std::size_t size, CellBlock cells)
{
    static_assert(alignof(TlmDataRecord) <= alignof(CellBits));
    auto* block = static_cast<std::byte*>(::operator new(cells.bytes + size));
    // Null cells hold no bits.
    std::fill_n(block, cells.bytes, std::byte{});
    return block + cells.bytes;
}

void TlmDataRecord::operator delete(void* record, CellBlock cells)
{
    ::operator delete(static_cast<std::byte*>(record) - cells.bytes);
}

// A destroying delete runs in place of the destructor, so it must call it. The cell count is read
// first, because the member is gone afterwards and the block's start depends on it.
void TlmDataRecord::operator delete(TlmDataRecord* record, std::destroying_delete_t)
{
    const std::size_t cellBytes = CellBytes(record->m_valueCount);
    record->~TlmDataRecord();
    ::operator delete(reinterpret_cast<std::byte*>(record) - cellBytes);
}

TlmDataRecord::TlmDataRecord(TlmDataSet& dataSet)
    : m_store(dataSet.Store())
{
    // SQLite allows far fewer columns than the count can hold.
    Q_ASSERT(m_store->FieldCount() <= std::numeric_limits<decltype(m_valueCount)>::max());
    // Must precede SetFlagOfAll, which finds the flag rows through m_valueCount.
    m_valueCount = m_store->FieldCount();
    SetFlagOfAll(kNull, true);
    m_slot = m_store->Register(this);
}

TlmDataRecord::~TlmDataRecord()
{
    m_store->Unregister(m_slot);
}

int TlmDataRecord::Position() const
{
    const TlmDataSet* dataSet = GetDataSet();
    return dataSet ? dataSet->IndexOfRecord(this) : -1;
}

bool TlmDataRecord::Delete()
{
    TlmDataSet* dataSet = GetDataSet();
    return dataSet && dataSet->DeleteRecord(this);
}

TlmValue TlmDataRecord::GetValue(int index) const
{
    // A handle both reads and writes; readers of a constant record need one too.
    return index >= 0 && index < m_valueCount ? TlmValue(const_cast<TlmDataRecord&>(*this), index) : TlmValue();
}

TlmValue TlmDataRecord::ValueByName(QStringView name) const
{
    for (int index = 0; index < m_valueCount; ++index) {
        if (SameText(m_store->Field(index).FieldName(), name))
            return GetValue(index);
    }
    return {};
}

KeyValues TlmDataRecord::GetValues(QStringView names) const
{
    KeyValues values;
    for (const QStringView name : SplitFieldNames(names)) {
        const TlmValue value = ValueByName(name);
        if (!value)
            throw ElmDataSet(u"Can not find field '%1'"_s.arg(name));
        values.append(value.GetAsVariant());
    }
    return values;
}

// A field's position means something only within its own dataset; a field of another one is
// matched by name.
void TlmDataRecord::SetFieldValue(const TlmField& field, const Variant& value)
{
    (field.GetDataSet() == GetDataSet() ? GetValue(field.GetIndex()) : ValueByName(field.FieldName()))
        .SetAsVariant(value);
}

CellContent TlmDataRecord::TextContent(int index, const QString& text) const
{
    const TlmField& field = m_store->Field(index);
    const int size = field.IsMemo() ? TlmField::kMaxMemoBytes : field.DataSize();
    // A UTF-16 unit takes at most two bytes in GBK, so a short text needs no measuring: with size
    // 20, 10 units pass at once and 11 go on to the cut. A size of 0 or less sets no limit.
    if (size <= 0 || text.size() * 2 <= size)
        return m_store->Intern(text);
    const auto keep = [&](QStringView kept) {
        if (kept.size() < text.size())
            NoteCutText(text, kept.size());
        return m_store->Intern(kept);
    };
    if (field.DataType() == FieldType::WideString)
        return keep(CutToCharacters(text, size));
    return keep(CutToGbkLength(text, size));
}

// An FMTBcd cell holds the value after ToDecimal, so Store compares converted values, and one that
// converts to what the cell holds changes nothing.
CellContent TlmDataRecord::FloatContent(int index, double value) const
{
    const double finite = RequireFinite(value);
    return {BitsOfFloat(m_store->Field(index).DataType() == FieldType::FMTBcd ? ToDecimal(finite) : finite), false};
}

// Infinity and NaN load as null, before FloatContent would pass them to RequireFinite.
void TlmDataRecord::LoadFloat(int index, double value)
{
    Put(index, std::isfinite(value) ? FloatContent(index, value) : CellContent());
}

void TlmDataRecord::LoadValue(int index, const Variant& value)
{
    Q_ASSERT(GetDataSet() && GetDataSet()->Loading());
    const TlmValue cell = GetValue(index);
    if (!cell)
        throw ElmDataSet(u"Can not find field %1"_s.arg(index));
    // Text goes through LoadText to keep its full length, which TextContent would cut to the
    // field's size.
    if (cell.GetField().IsText())
        LoadText(index, value.ToString());
    else
        cell.SetAsVariant(value);
}

// Without a dataset, or while it loads, the cell is simply put: no history, change flags or
// events.
void TlmDataRecord::Store(int index, CellContent content)
{
    if (Content(index) == content)
        return;
    TlmDataSet* dataSet = GetDataSet();
    if (!dataSet || dataSet->Loading()) {
        Put(index, content);
        return;
    }

    // A handler may drop the last other reference to this record.
    const RecordPtr keep(this);
    if (!dataSet->AllowsValueChange(*this, index, content))
        return;
    // A handler may have closed the dataset.
    dataSet = GetDataSet();
    if (!dataSet)
        return;
    // History and snapshot come before Overwrite, while the cell still holds the old value.
    if (!m_adding && dataSet->RecordsHistory())
        dataSet->m_history->RecordValueChange(*this, index);
    KeepForCancel(index);
    Overwrite(index, content);
    try {
        dataSet->RaiseValueChanged(*this, index);
    } catch (...) {
        // The value is stored, so it must be indexed and saved like any other.
        CleanUpQuietly([&] { Publish(index); });
        throw;
    }
    ValueChanged(TlmValue(*this, index));
}

void TlmDataRecord::Overwrite(int index, CellContent content)
{
    // Only the first write since the last save keeps the old value: after 5, 7, 9 the kept one is
    // 5. A new record has no stored values to keep.
    if (!HasFlag(index, kModified)) {
        if (!m_isNew) {
            std::vector<KeptCell>& oldValues = Kept().oldValues;
            oldValues.reserve(kUsualChangeCount);
            oldValues.push_back({Cell(index), index, Content(index).isNull});
        }
        SetFlag(index, kModified, true);
    }
    Put(index, content);
    m_modified = true;
    // m_reindexAll marks every index once and is then used up; otherwise only the indexes that
    // contain this field become pending.
    m_pendingIndexes |= m_reindexAll ? TlmIndexList::kAllIndexes : m_store->Field(index).m_indexes;
    m_reindexAll = false;
}

// During an edit only the field notification is queued; FinishEdit places the record and reports
// the change for all fields together.
void TlmDataRecord::Publish(int index)
{
    if (!m_inDataSet)
        return;
    TlmDataSet& dataSet = *GetDataSet();
    dataSet.QueueFieldNotification(index);
    if (IsUpdating())
        return;
    // A record's first value enters it in every index, which concerns views whatever the field.
    const TlmField& field = m_store->Field(index);
    // If the field belongs to index bit 1 and PlacePending gives 3, bit 2 remains, and the change
    // is reported without naming a field.
    const bool otherKeysMoved = dataSet.m_indexes.PlacePending(*this) & ~field.m_indexes;
    dataSet.RecordChanged(*this, DataChange::Changed, otherKeysMoved ? nullptr : &field);
}

void TlmDataRecord::ValueChanged(TlmValue value)
{
    Publish(value.GetFieldIndex());
    if (IsUpdating() || !m_inDataSet)
        return;
    TlmDataSet& dataSet = *GetDataSet();
    dataSet.Raise(&RecordEvents::AfterRecordChanged, *this);
    dataSet.FlushFieldNotifications();
}

std::vector<int> TlmDataRecord::ChangedValues() const
{
    std::vector<int> changed;
    for (int index = 0; index < m_valueCount; ++index) {
        if (HasFlag(index, kModified))
            changed.push_back(index);
    }
    return changed;
}

void TlmDataRecord::SetMark(int index, CellMark mark, bool on)
{
    // Returns early so that clearing a mark that is not set allocates nothing.
    if (!on && !HasMark(index, mark))
        return;
    std::vector<std::uint8_t>& marks = Kept().marks;
    if (marks.empty())
        marks.resize(m_valueCount);
    marks[index] = on ? marks[index] | mark : marks[index] & ~mark;
    if (std::ranges::all_of(marks, [](std::uint8_t cell) { return cell == 0; })) {
        // Assigning a new vector frees the memory, which clear() would keep.
        marks = std::vector<std::uint8_t>();
        ReleaseKeptIfEmpty();
    }
}

void TlmDataRecord::ReleaseKeptIfEmpty()
{
    if (m_kept && m_kept->IsEmpty())
        m_kept.reset();
}

std::span<const TlmDataRecord::KeptCell> TlmDataRecord::OldValues() const
{
    return m_kept ? std::span<const KeptCell>(m_kept->oldValues) : std::span<const KeptCell>();
}

// A cell without a kept value has not been overwritten since the save, so its present content is
// the old one. For a new record that holds for every cell.
CellContent TlmDataRecord::OldContent(int index) const
{
    const std::span<const KeptCell> oldValues = OldValues();
    const auto kept = std::ranges::find(oldValues, index, &KeptCell::index);
    return kept != oldValues.end() ? kept->Content() : Content(index);
}

// The dataset's list of changed records is left alone; ForgetChangesIfRestored takes the record
// out itself. The snapshot of an open edit stays too.
void TlmDataRecord::ClearChanges()
{
    SetFlagOfAll(kModified, false);
    if (m_kept) {
        m_kept->oldValues = std::vector<KeptCell>();
        ReleaseKeptIfEmpty();
    }
    m_isNew = false;
    m_modified = false;
}

// A stored record that holds its stored values again has nothing to save.
void TlmDataRecord::ForgetChangesIfRestored()
{
    const auto isRestored = [this](const KeptCell& kept) { return Content(kept.index) == kept.Content(); };
    // all_of is true for an empty list, and a new record keeps no old values; without the m_isNew
    // test it would lose its pending insert.
    if (m_isNew || !std::ranges::all_of(OldValues(), isRestored))
        return;
    ClearChanges();
    if (TlmDataSet* dataSet = GetDataSet())
        dataSet->m_changed.Remove(m_slot);
}

// Its row is gone. Should undo bring the record back, the next save inserts all of it.
void TlmDataRecord::MarkUnstored()
{
    // Comes first, since it resets the flags that the next lines set.
    ClearChanges();
    SetFlagOfAll(kModified, true);
    m_isNew = true;
    m_modified = true;
}

void TlmDataRecord::BeginUpdate()
{
    Q_ASSERT(m_updateCount < std::numeric_limits<decltype(m_updateCount)>::max());
    TlmDataSet* dataSet = GetDataSet();
    if (++m_updateCount > 1 || !dataSet)
        return;
    // Counted before the event, because AbandonUpdate takes the count back through CloseEdit if a
    // handler throws.
    ++dataSet->m_openEdits;
    try {
        dataSet->RaiseOwn(dataSet->BeforeRecordUpdate, *this);
    } catch (...) {
        AbandonUpdate();
        throw;
    }
}

// An m_cancelled still set here comes from a Cancel inside an event, which is carried out now.
// With no edit open the call does nothing, so the EndUpdate calls left over after a Cancel have no
// effect.
void TlmDataRecord::EndUpdate()
{
    if (m_updateCount > 1)
        --m_updateCount;
    else if (m_updateCount == 1 && m_cancelled)
        CancelNow();
    else if (m_updateCount == 1)
        FinishEdit();
}

void TlmDataRecord::Cancel()
{
    if (!IsUpdating())
        throw ElmDataSet(u"Please call BeginUpdate before Cancel"_s);
    m_cancelled = true;
    if (!m_inEvent)
        CancelNow();
}

void TlmDataRecord::AbandonUpdate() noexcept
{
    if (m_updateCount > 1)
        --m_updateCount;
    else if (m_updateCount == 1)
        CleanUpQuietly([this] { CancelNow(); });
}

// Keeps a cell once per edit, before its first write. If 5 was saved, 7 written earlier and 9 in
// this edit, the snapshot holds 7 while oldValues still holds 5.
void TlmDataRecord::KeepForCancel(int index)
{
    // Cancelling a record that is being added removes it, values and all.
    if (!IsUpdating() || m_inserting || HasFlag(index, kInSnapshot))
        return;
    std::vector<KeptCell>& snapshot = Kept().snapshot;
    // Borrows the buffer that DropSnapshot left with the dataset, so that successive edits need
    // not allocate again.
    if (snapshot.capacity() == 0)
        snapshot.swap(GetDataSet()->m_spareSnapshot);
    snapshot.push_back({Cell(index), index, Content(index).isNull});
    SetFlag(index, kInSnapshot, true);
}

void TlmDataRecord::DropSnapshot()
{
    if (!m_kept || m_kept->snapshot.empty())
        return;
    std::vector<KeptCell>& snapshot = m_kept->snapshot;
    for (const KeptCell& kept : snapshot)
        SetFlag(kept.index, kInSnapshot, false);
    snapshot.clear();
    // clear() has kept the capacity, which goes to the dataset; the exchange leaves an empty
    // vector behind.
    if (TlmDataSet* dataSet = GetDataSet())
        dataSet->m_spareSnapshot = std::exchange(snapshot, {});
    ReleaseKeptIfEmpty();
}

// Ends all levels at once, whatever the nesting. CancelNow must restore the cells before calling
// this, as the snapshot is dropped here.
void TlmDataRecord::CloseEdit()
{
    m_updateCount = 0;
    m_cancelled = false;
    DropSnapshot();
    if (TlmDataSet* dataSet = GetDataSet())
        --dataSet->m_openEdits;
}

void TlmDataRecord::FinishEdit()
{
    // The edit is closed before any event is raised, so a handler can start a new one on this
    // record.
    CloseEdit();
    if (!GetDataSet())
        return;
    TlmDataSet& dataSet = *GetDataSet();
    const RecordPtr keep(this);
    // Runs also when a handler throws. If a handler has opened another edit, the event record is
    // left to that edit.
    const auto leave = qScopeGuard([&] {
        m_inserting = false;
        if (!IsUpdating() && dataSet.GetEventRecord() == this)
            dataSet.ClearEventRecord();
    });

    if (m_modified && m_inDataSet) {
        dataSet.m_indexes.PlacePending(*this);
        dataSet.RecordChanged(*this, DataChange::Changed);
        dataSet.Raise(&RecordEvents::AfterRecordChanged, *this);
        dataSet.FlushFieldNotifications();
    }
    // Cleared before the last event, so its handlers no longer see the record as being inserted.
    m_inserting = false;
    dataSet.RaiseOwn(dataSet.AfterRecordUpdated, *this);
}

void TlmDataRecord::CancelNow()
{
    const RecordPtr keep(this);
    // Remembered because the member is reset before the decision below, which discards a record
    // whose addition is cancelled.
    const bool wasInserting = m_inserting;
    m_inserting = false;
    if (m_kept) {
        // Put writes the cells directly, so restoring raises no value events and adds no history.
        for (const KeptCell& kept : m_kept->snapshot)
            Put(kept.index, kept.Content());
    }
    CloseEdit();
    if (!GetDataSet())
        return;
    if (GetDataSet()->GetEventRecord() == this)
        GetDataSet()->ClearEventRecord();
    if (wasInserting) {
        GetDataSet()->Discard(*this);
        return;
    }

    // Must follow the restore, as it compares the present cells with the stored ones.
    ForgetChangesIfRestored();
    if (!m_inDataSet)
        return;
    // A record that still differs from its stored row after the restore has to be listed as
    // changed; Contains prevents a second entry.
    if (m_modified && !GetDataSet()->m_changed.Contains(m_slot))
        GetDataSet()->m_changed.Append(m_slot);
    // Normally no index has seen the cancelled keys; one that was rebuilt during the edit has.
    m_pendingIndexes = m_reindexAll ? 0 : GetDataSet()->m_indexes.StaleIndexes(*this);
    if (GetDataSet()->m_indexes.PlacePending(*this) != 0)
        GetDataSet()->NotifyViews(DataChange::Changed, this);
}

} // namespace kovalt
