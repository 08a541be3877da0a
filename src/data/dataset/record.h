#pragma once

#include "data/dataset/column.h"
#include "data/dataset/detail/record_store.h"
#include "data/dataset/value.h"

#include <QVarLengthArray>

#include <algorithm>
#include <concepts>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace kovalt {

class TlmDataSet;
class TlmIDTreeNode;

/// The values of one or more key fields: `7`, `name` or `{billId, serialNo}`.
class KeyValues : public QVarLengthArray<Variant, 4>
{
public:
    KeyValues() = default;
    KeyValues(std::initializer_list<Variant> values)
        : QVarLengthArray(values)
    {
    }
    template <std::convertible_to<Variant> Value>
    KeyValues(Value&& value)
    {
        emplace_back(std::forward<Value>(value));
    }

    /// No values, or a single null.
    bool IsNull() const { return isEmpty() || (size() == 1 && front().IsNull()); }
};

/// One row of a dataset. Subclasses declare typed accessors with KOVALT_RECORD_COLUMNS.
///
/// A record and its cells are one block of memory, so records are made only by Create. A cell takes eight bytes
/// and three bits.
/// A pointer to a deleted or cancelled record stays valid until its dataset is next saved, emptied or closed.
/// Whoever needs it for longer holds a RecordPtr.
class TlmDataRecord
{
    /// The room that a record's cells take before it, for the fields of its dataset.
    struct CellBlock
    {
        std::size_t bytes;
    };

public:
    explicit TlmDataRecord(TlmDataSet& dataSet);
    virtual ~TlmDataRecord();
    Q_DISABLE_COPY_MOVE(TlmDataRecord)

    /// A record of the given class with room for the cells of the dataset's fields.
    template <std::derived_from<TlmDataRecord> Record>
    static std::unique_ptr<Record> Create(TlmDataSet& dataSet)
    {
        return std::unique_ptr<Record>(new (CellBlockFor(dataSet)) Record(dataSet));
    }
    static void* operator new(std::size_t size, CellBlock cells);
    /// Gives the block back if a constructor throws.
    static void operator delete(void* record, CellBlock cells);
    static void operator delete(TlmDataRecord* record, std::destroying_delete_t);

    /// Null once the dataset was closed, reloaded or destroyed.
    TlmDataSet* GetDataSet() const { return m_store->DataSet(); }
    /// False for a record that was deleted, or whose addition was cancelled or undone.
    bool IsInDataSet() const { return m_inDataSet; }
    /// Its place in the dataset's own order, or -1.
    int Position() const;

    template <FieldType kType>
    typename TypedColumn<kType>::Value Get(TypedColumn<kType> column) const;
    /// Writing what the cell already holds does nothing. Zero differs from null; the empty text is null.
    template <FieldType kType>
    void Set(TypedColumn<kType> column, typename TypedColumn<kType>::Value value);
    bool IsNull(ColumnId column) const { return HasFlag(column, kNull); }
    void Clear(ColumnId column) { Store(column, {}); }

    /// Starts fetching the leading cells from memory, for a loop that will reach this record shortly.
    [[gnu::always_inline]] void Prefetch() const
    {
        constexpr int kCellsPerCacheLine = 8;
        constexpr int kLeadingCells = 3 * kCellsPerCacheLine;
        // A fixed bound lets the loop unroll.
        for (int index = 0; index < kLeadingCells && index < m_valueCount; index += kCellsPerCacheLine)
            __builtin_prefetch(&Cell(index));
        __builtin_prefetch(FlagRow(kNull));
    }

    int ValueCount() const { return m_valueCount; }
    /// An empty handle when there is no such field.
    TlmValue GetValue(int index) const;
    TlmValue ValueByName(QStringView name) const;
    /// The values of a list of fields such as "Code;Name".
    KeyValues GetValues(QStringView names) const;
    /// Stores through SetAsVariant; an unknown field throws.
    void SetFieldValue(const TlmField& field, const Variant& value);

    /// Edits nest; the outermost end re-indexes the record and reports one change. Prefer RecordEdit.
    void BeginUpdate();
    void EndUpdate();
    /// Ends the edit at every level: a record that is being added is removed, any other gets its values back.
    /// Inside an event about this record it waits for the outermost EndUpdate.
    void Cancel();
    /// Leaves one level of an edit that an exception has interrupted; the outermost level is cancelled.
    void AbandonUpdate() noexcept;
    bool IsUpdating() const { return m_updateCount > 0; }
    bool IsInserting() const { return m_inserting; }
    /// Whether one of its events is running. No further events about the record are raised meanwhile.
    bool InEvent() const { return m_inEvent; }
    bool Delete();

    /// It has no stored row yet.
    bool IsNew() const { return m_isNew; }
    bool Modified() const { return m_modified; }
    /// The positions of the fields written since the last save, ascending.
    std::vector<int> ChangedValues() const;
    /// Takes the present values as the stored ones.
    void ClearChanges();

    // For providers: fill the record given by TlmDataSet::AppendStoredRecord, without events or conversions.
    // Each is for fields of its own kind only; LoadValue converts and suits any. Cells not loaded stay null.
    void LoadInteger(int index, int value) { Put(index, {value, false}); }
    void LoadBoolean(int index, bool value) { Put(index, {value, false}); }
    void LoadCurrency(int index, Currency value) { Put(index, {value.Raw(), false}); }
    /// For float, decimal and date-time fields.
    void LoadFloat(int index, double value);
    /// Keeps the whole text, even if it is longer than the field's size.
    void LoadText(int index, QStringView text) { Put(index, m_store->Intern(text)); }
    /// What Content gave for a cell of the same kind in this dataset.
    void LoadContent(int index, CellContent content) { Put(index, content); }
    void LoadValue(int index, const Variant& value);
    /// The cell as it is held, for providers that save many rows. See TextOfCell and FloatOfCell.
    CellContent Content(int index) const { return {Cell(index), HasFlag(index, kNull)}; }
    /// The same as of the last save.
    CellContent OldContent(int index) const;
    /// Where the provider finds the stored row of a table that has no key. Only such tables keep it.
    std::int64_t RowId() const { return m_store->RowIdAt(m_slot); }
    void SetRowId(std::int64_t rowId) { m_store->SetRowIdAt(m_slot, rowId); }

    TlmIDTreeNode* TreeNode() const { return m_store->TreeNodeAt(m_slot); }
    void SetTreeNode(TlmIDTreeNode* node) { m_store->SetTreeNodeAt(m_slot, node); }

protected:
    /// Runs after every real change and its value events, but not for loading, cancelling or undoing.
    /// An override calls this version first.
    virtual void ValueChanged(TlmValue value);
    /// Runs once, when the record is complete and before it joins the dataset.
    virtual void AfterCreateValues() {}

private:
    class EventScope;
    friend class AdditionFill;
    friend class RecordPtr;
    friend class TlmValue;
    friend class TlmDataSet;
    friend class TlmIndex;
    friend class TlmIndexList;
    friend class TlmDataView;
    friend class TlmHistoryList;

    /// What the block keeps of every cell, a bit a cell in a row of its own.
    enum CellFlag : int { kNull, kModified, kInSnapshot, kFlagRows };
    /// What only the rare cells that a model marks carry, kept aside while any is set.
    enum CellMark : std::uint8_t { kMarked = 1, kSkipsBeforeChange = 2 };
    struct KeptCell
    {
        CellBits bits;
        int index;
        bool isNull;

        CellContent Content() const { return {bits, isNull}; }
    };

    // The block holds the rows of flags, then the cells, the first nearest to the record, so that a cell's place
    // follows from its position alone. The block's size is rounded up to keep the record aligned.
    static constexpr std::size_t FlagRowBytes(int count) { return (count + 7) / 8; }
    static constexpr std::size_t CellBytes(int count)
    {
        const std::size_t bytes = count * sizeof(CellBits) + kFlagRows * FlagRowBytes(count);
        return (bytes + sizeof(CellBits) - 1) / sizeof(CellBits) * sizeof(CellBits);
    }
    static CellBlock CellBlockFor(TlmDataSet& dataSet);
    CellBits& Cell(int index) const
    {
        return const_cast<CellBits*>(reinterpret_cast<const CellBits*>(this))[-1 - index];
    }
    std::uint8_t* FlagRow(CellFlag flag) const
    {
        return const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(this)) - CellBytes(m_valueCount) +
               flag * FlagRowBytes(m_valueCount);
    }
    bool HasFlag(int index, CellFlag flag) const { return FlagRow(flag)[index >> 3] & (1u << (index & 7)); }
    void SetFlag(int index, CellFlag flag, bool on)
    {
        std::uint8_t& bits = FlagRow(flag)[index >> 3];
        const auto bit = static_cast<std::uint8_t>(1u << (index & 7));
        bits = on ? bits | bit : bits & ~bit;
    }
    /// Sets or clears the flag of every cell.
    void SetFlagOfAll(CellFlag flag, bool on) { std::fill_n(FlagRow(flag), FlagRowBytes(m_valueCount), on ? 0xff : 0); }
    bool HasMark(int index, CellMark mark) const
    {
        return m_kept && !m_kept->marks.empty() && (m_kept->marks[index] & mark);
    }
    void SetMark(int index, CellMark mark, bool on);
    void Put(int index, CellContent content)
    {
        Cell(index) = content.bits;
        SetFlag(index, kNull, content.isNull);
    }
    void StoreIfDifferent(int index, CellBits bits)
    {
        if (Cell(index) != bits || HasFlag(index, kNull))
            Store(index, {bits, false});
    }

    CellContent TextContent(int index, const QString& text) const;
    CellContent FloatContent(int index, double value) const;
    void Store(int index, CellContent content);
    void Overwrite(int index, CellContent content);
    void Publish(int index);
    void KeepForCancel(int index);
    void CloseEdit();
    void DropSnapshot();
    void CancelNow();
    void FinishEdit();
    void ForgetChangesIfRestored();
    void MarkUnstored();

    /// Most records are never changed, so what a change keeps lives apart until one is made.
    struct KeptCells
    {
        std::vector<KeptCell> oldValues; // as of the last save
        std::vector<KeptCell> snapshot;  // as of the start of the edit
        std::vector<std::uint8_t> marks; // a CellMark a cell, empty while no cell has one

        bool IsEmpty() const { return oldValues.empty() && snapshot.empty() && marks.empty(); }
    };

    KeptCells& Kept()
    {
        if (!m_kept)
            m_kept = std::make_unique<KeptCells>();
        return *m_kept;
    }
    void ReleaseKeptIfEmpty();
    std::span<const KeptCell> OldValues() const;

    // A project holds some hundred thousand records, so their members are packed, the small ones last, where a
    // subclass can use what is left of the last eight bytes.
    std::uint64_t m_pendingIndexes = 0;
    std::int64_t m_order = 0; // ascends with the position
    QExplicitlySharedDataPointer<RecordStore> m_store;
    std::unique_ptr<KeptCells> m_kept;
    int m_references = 0;
    RecordSlot m_slot = 0;
    std::uint16_t m_updateCount = 0; // edits nest a few levels deep
    std::uint16_t m_valueCount = 0;
    bool m_inDataSet : 1 = false;
    bool m_isNew : 1 = false;
    bool m_modified : 1 = false;
    bool m_inEvent : 1 = false;
    bool m_inserting : 1 = false;
    bool m_cancelled : 1 = false;
    bool m_reindexAll : 1 = false;
    bool m_adding : 1 = false;    // inside its add events, whose writes belong to the addition
    bool m_discarded : 1 = false; // gone for good: the history passes over its entries
};

/// Shared ownership of a record.
class RecordPtr
{
public:
    RecordPtr() = default;
    RecordPtr(TlmDataRecord* record)
        : m_record(record)
    {
        if (m_record)
            ++m_record->m_references;
    }
    RecordPtr(const RecordPtr& other)
        : RecordPtr(other.m_record)
    {
    }
    RecordPtr(RecordPtr&& other) noexcept
        : m_record(std::exchange(other.m_record, nullptr))
    {
    }
    RecordPtr& operator=(RecordPtr other) noexcept
    {
        std::swap(m_record, other.m_record);
        return *this;
    }
    ~RecordPtr()
    {
        if (m_record && --m_record->m_references == 0)
            Destroy(m_record);
    }

    TlmDataRecord* get() const { return m_record; }
    TlmDataRecord& operator*() const { return *m_record; }
    TlmDataRecord* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }
    friend bool operator==(const RecordPtr&, const RecordPtr&) = default;

private:
    static void Destroy(TlmDataRecord* record);

    TlmDataRecord* m_record = nullptr;
};

using RecordList = std::vector<TlmDataRecord*>;

template <FieldType kType>
typename TypedColumn<kType>::Value TlmDataRecord::Get(TypedColumn<kType> column) const
{
    Q_ASSERT(column.index < m_valueCount);
    const CellBits bits = Cell(column.index);
    if constexpr (IsTextType(kType))
        return TextOfCell(bits);
    else if constexpr (IsMoneyType(kType))
        return Currency::FromRaw(bits);
    else if constexpr (IsIntegerType(kType))
        return static_cast<int>(bits);
    else if constexpr (kType == FieldType::Boolean)
        return bits != 0;
    else
        return typename TypedColumn<kType>::Value(FloatOfCell(bits));
}

template <FieldType kType>
void TlmDataRecord::Set(TypedColumn<kType> column, typename TypedColumn<kType>::Value value)
{
    Q_ASSERT(column.index < m_valueCount);
    const int index = column.index;
    if constexpr (IsTextType(kType)) {
        if (TextOfCell(Cell(index)) != value)
            Store(index, TextContent(index, value));
    } else if constexpr (IsMoneyType(kType)) {
        StoreIfDifferent(index, value.Raw());
    } else if constexpr (kType == FieldType::Smallint) {
        StoreIfDifferent(index, static_cast<std::int16_t>(value));
    } else if constexpr (kType == FieldType::Word) {
        StoreIfDifferent(index, static_cast<std::uint16_t>(value));
    } else if constexpr (kType == FieldType::Integer || kType == FieldType::Boolean) {
        StoreIfDifferent(index, value);
    } else if constexpr (kType == FieldType::DateTime) {
        Store(index, FloatContent(index, value.Days()));
    } else if (FloatOfCell(Cell(index)) != value || IsNull(column)) {
        Store(index, FloatContent(index, value));
    }
}

} // namespace kovalt
