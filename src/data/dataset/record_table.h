#pragma once

#include "data/dataset/data_view.h"
#include "data/dataset/guards.h"

#include <optional>

// Datasets, indexes and views that know the class of their records.

namespace kovalt {

/// Adapts a function of a record class to a hook: `table.AfterAddRecord = ForRecord<Item>([](Item& item) { … })`.
template <typename Record, typename Handler>
auto ForRecord(Handler handler)
{
    return [handler = std::move(handler)](TlmDataRecord& record) { return handler(static_cast<Record&>(record)); };
}

/// The record of a value, as its own class.
template <typename Record>
Record& RecordOf(TlmValue value)
{
    return static_cast<Record&>(value.GetRecord());
}

/// Whether the history files each value that fills a new record, or takes them all as part of its addition.
enum class FillHistory { Values, Addition };

/// Fills a record that came back inside its edit, and ends the edit. Null when it was refused or cancelled.
template <typename Record, typename Filler>
Record* FillNewRecord(Record* record, Filler&& fill, FillHistory history = FillHistory::Values)
{
    if (!record)
        return nullptr;
    const RecordPtr keep(record);
    {
        const RecordEdit edit(*record, EditState::Open);
        std::optional<AdditionFill> addition;
        if (history == FillHistory::Addition)
            addition.emplace(*record);
        fill(*record);
    }
    return record->IsInDataSet() ? record : nullptr;
}

/// A handle to an index, passed by value. `->` reaches the rest of TlmIndex.
template <typename Record>
class RecordIndex
{
public:
    RecordIndex() = default;
    explicit RecordIndex(TlmIndex& index)
        : m_index(&index)
    {
    }

    TlmIndex* operator->() const { return m_index; }
    TlmIndex& operator*() const { return *m_index; }

    int RecordCount() const { return m_index->RecordCount(); }
    int CountKey(const KeyValues& key) const { return m_index->CountKey(key); }
    Record* GetRecord(int position) const { return static_cast<Record*>(m_index->GetRecord(position)); }
    Record* LastRecord() const { return GetRecord(RecordCount() - 1); }
    Record* FindRecord(const KeyValues& key) const { return static_cast<Record*>(m_index->FindRecord(key)); }
    RecordRange<Record> Range(const KeyValues& key) const { return RecordRange<Record>(m_index->Range(key)); }
    RecordRange<Record> Records() const { return RecordRange<Record>(m_index->Records()); }

private:
    TlmIndex* m_index = nullptr;
};

/// A dataset whose fields and records come from a class with KOVALT_RECORD_COLUMNS.
template <typename Record>
class RecordTable : public TlmDataSet
{
public:
    explicit RecordTable(QString name = {})
        : TlmDataSet(std::move(name), Record::kFields)
    {
        OnGetRecordClass = [](TlmDataSet& dataSet) { return TlmDataRecord::Create<Record>(dataSet); };
    }

    RecordIndex<Record> AddIndex(QStringView name, QStringView fieldNames)
    {
        return RecordIndex<Record>(TlmDataSet::AddIndex(name, fieldNames));
    }

    Record* GetRecord(int position) const { return static_cast<Record*>(TlmDataSet::GetRecord(position)); }
    RecordRange<Record> Records() const { return RecordRange<Record>(TlmDataSet::Records()); }
    Record* Locate(QStringView fieldNames, const KeyValues& values) const
    {
        return static_cast<Record*>(TlmDataSet::Locate(fieldNames, values));
    }
    RecordRange<Record> SortRecords(QStringView sortFields) const
    {
        return RecordRange<Record>(TlmDataSet::SortRecords(sortFields));
    }
    template <std::predicate<const Record&> Test>
    RecordRange<Record> Select(Test accepts, QStringView sortFields = {}) const
    {
        return RecordRange<Record>(TlmDataSet::Select(
            [&](const TlmDataRecord& record) { return accepts(static_cast<const Record&>(record)); }, sortFields));
    }
    RecordRange<Record> Select(const QString& filter, QStringView sortFields = {}) const
    {
        return RecordRange<Record>(TlmDataSet::Select(filter, sortFields));
    }

    Record* AddRecord(EditState edit = EditState::Closed) { return static_cast<Record*>(TlmDataSet::AddRecord(edit)); }
    /// Adds a record and fills it within one edit.
    template <std::invocable<Record&> Filler>
    Record* AddRecord(Filler&& fill)
    {
        return FillNewRecord(AddRecord(EditState::Open), fill);
    }
    /// The same, with the values as part of the addition, which alone is filed (see AdditionFill): for many rows added
    /// at once, whose history would otherwise hold a step for each of their values.
    template <std::invocable<Record&> Filler>
    Record* AddFilledRecord(Filler&& fill)
    {
        return FillNewRecord(AddRecord(EditState::Open), fill, FillHistory::Addition);
    }
};

/// A view of a RecordTable.
template <typename Record>
class RecordView : public TlmDataView
{
public:
    explicit RecordView(RecordTable<Record>& table, const QString& indexName = {})
        : TlmDataView(&table, indexName)
    {
    }

    template <std::predicate<const Record&> Test>
    void SetFilterPredicate(Test accepts)
    {
        TlmDataView::SetFilterPredicate(
            [accepts](const TlmDataRecord& record) { return accepts(static_cast<const Record&>(record)); });
    }

    Record* GetRecord(int row) const { return static_cast<Record*>(TlmDataView::GetRecord(row)); }
    Record* CurrentRecord() const { return static_cast<Record*>(TlmDataView::CurrentRecord()); }
    RecordRange<Record> Records() const { return RecordRange<Record>(TlmDataView::Records()); }
    Record* FindRecord(QStringView columnNames, const KeyValues& values) const
    {
        return static_cast<Record*>(TlmDataView::FindRecord(columnNames, values));
    }

    Record* InsertRecord(int row, EditState edit = EditState::Closed)
    {
        return static_cast<Record*>(TlmDataView::InsertRecord(row, edit));
    }
    Record* AppendRecord(EditState edit = EditState::Closed) { return InsertRecord(RecordCount(), edit); }
    /// Inserts a record and fills it within one edit.
    template <std::invocable<Record&> Filler>
    Record* InsertRecord(int row, Filler&& fill)
    {
        return FillNewRecord(InsertRecord(row, EditState::Open), fill);
    }
    template <std::invocable<Record&> Filler>
    Record* AppendRecord(Filler&& fill)
    {
        return InsertRecord(RecordCount(), fill);
    }
};

} // namespace kovalt
