/*
 * Supplies what the data set tests share: a record type with sample columns, an in-memory storage,
 * helpers that turn results into comparable values, and a fixture that ties them together. The
 * fixture's table loads from and saves to the storage, which checks each statement against its own
 * rows and so exposes a data set that reports its changes wrongly. Tests reach into the storage to
 * read rows or to make it fail.
 */
#pragma once

#include "data/dataset/record_table.h"
#include "platform/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kovalt::test {

#define KOVALT_SAMPLE_COLUMNS(COLUMN, TWINS)                                                                           \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(Owner, Integer)                                                                                             \
    COLUMN(Serial, Integer)                                                                                            \
    COLUMN(Name, WideString, .size = 8)                                                                                \
    COLUMN(Code, String, .size = 5)                                                                                    \
    COLUMN(Quantity, FMTBcd)                                                                                           \
    COLUMN(Rate, Float)                                                                                                \
    TWINS(Price, TenderPrice, BCD)                                                                                     \
    COLUMN(Locked, Boolean)                                                                                            \
    COLUMN(Type, Smallint)                                                                                             \
    COLUMN(Edited, DateTime)                                                                                           \
    COLUMN(Remark, Memo)

// The column list above generates the members. Col values also serve as positions in a
// StrictProvider row, so a row has to keep the order of the record's values.
class SampleRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_SAMPLE_COLUMNS)
};

using Col = SampleRecord::Col;
using Ids = std::vector<int>;

/// A stored table that insists on sound statements: no row is inserted twice, none is changed or deleted unless it
/// exists.
class StrictProvider : public IlmProvider
{
public:
    using Row = std::vector<Variant>;

    // Rows by their stored ID. The map is ordered, so Load delivers records by ascending ID
    // whatever order they were saved in.
    std::map<int, Row> rows;
    QString filter;
    // Makes Load return false after it has appended its records, and Save throw before it changes
    // a row.
    bool failing = false;

    static Row RowOf(const TlmDataRecord& record)
    {
        Row row;
        for (int index = 0; index < record.ValueCount(); ++index)
            row.push_back(record.GetValue(index).GetAsVariant());
        return row;
    }

    void SetDataSet(TlmDataSet* dataSet) override { m_dataSet = dataSet; }
    void DetachDataSet() override { m_dataSet = nullptr; }
    QStringList GetFieldNames() override { return {}; }
    void SetFilter(const QString& text) override { filter = text; }
    void DefineField(const QString& name) override { m_dataSet->FindField(name)->SetDataType(FieldType::Memo); }

    bool Load() override
    {
        // A data set that has defined its own fields keeps them.
        if (m_dataSet->FieldCount() == 0)
            m_dataSet->Fields().Add(SampleRecord::kFields);
        for (const auto& [id, row] : rows) {
            TlmDataRecord& record = m_dataSet->AppendStoredRecord();
            for (int index = 0; index < record.ValueCount(); ++index)
                record.LoadValue(index, row[index]);
        }
        return !failing;
    }

    bool Save() override
    {
        if (failing)
            throw Error(u"disk full"_s);
        // Deletions go first, so that an ID freed by a deleted record can be taken by another one
        // in the same save.
        for (const TlmDataRecord* record : m_dataSet->DeletedRecords())
            EXPECT_EQ(rows.erase(StoredId(*record)), 1u);
        for (const TlmDataRecord* record : m_dataSet->ChangedRecords()) {
            // A new record starts from nulls, a changed one from its stored row, and the reported
            // values are laid over that. A change missing from ChangedValues therefore shows up as
            // an old value in rows.
            Row row(record->ValueCount());
            if (!record->IsNew())
                row = rows.at(StoredId(*record));
            for (const int index : record->ChangedValues())
                row[index] = record->GetValue(index).GetAsVariant();
            // The row leaves its old ID before it is written under the current one, so a change
            // from 1 to 7 leaves no row 1 behind. For a new record nothing may be stored there
            // yet.
            EXPECT_EQ(rows.erase(StoredId(*record)), record->IsNew() ? 0u : 1u);
            rows[row[Col::ID].ToInt()] = row;
        }
        // Comes last, so that an exception further up leaves the changes pending in the data set.
        m_dataSet->AcceptChanges();
        return true;
    }

private:
    // The current ID may have been edited since the last save; the old value is the one the row is
    // stored under.
    static int StoredId(const TlmDataRecord& record) { return record.GetValue(Col::ID).GetOldValue().ToInt(); }

    TlmDataSet* m_dataSet = nullptr;
};

template <typename Records>
Ids IdsOf(const Records& records)
{
    // An unset ID comes out as 0.
    Ids ids;
    for (const TlmDataRecord& record : RecordRange<>(Records(records)))
        ids.push_back(record.Get(Col::ID));
    return ids;
}

/// The message of what the call throws, which must be a Failure; empty when it does not throw.
template <typename Failure, typename Call>
QString FailureOf(Call call)
{
    // An exception of another type is not caught here and fails the test.
    try {
        call();
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return {};
}

/// An open, empty table of sample records, indexed by ID and by owner and serial number.
class SampleTable : public testing::Test
{
protected:
    // The members are initialised before this body runs, so both indexes exist by the time the
    // table opens. The provider has to be set first, as Open fails without one.
    SampleTable()
    {
        table.SetProvider(&storage);
        table.Open();
    }

    // The values are set inside the callback, so the record is filled in as part of its addition.
    // The result is dereferenced unchecked: Add must not be used while a handler refuses or
    // cancels additions, since AddRecord then returns null.
    SampleRecord& Add(int id, int owner = 1, int serial = 0)
    {
        return *table.AddRecord([&](SampleRecord& record) {
            record.SetID(id);
            record.SetOwner(owner);
            record.SetSerial(serial);
        });
    }

    /// Writes each record event into the log, after a prefix.
    void LogEvents(RecordEvents& events, const QString& prefix = {})
    {
        const auto logging = [this, prefix](const char16_t* name) {
            // Takes whatever arguments an event passes, so one lambda fits them all. Returning
            // true lets the "before" events go ahead; false would refuse the addition.
            return [this, entry = prefix + QString::fromUtf16(name)](auto&&...) {
                log.append(entry);
                return true;
            };
        };
        events.BeforeAddRecord = logging(u"add?");
        events.AfterAddRecord = logging(u"added");
        events.BeforeDeleteRecord = logging(u"delete?");
        events.AfterDeleteRecord = logging(u"deleted");
        events.BeforeValueChange = logging(u"value?");
        events.AfterValueChanged = logging(u"value");
        events.AfterRecordChanged = logging(u"record");
    }
    // Empties the log as it reads it, so each check sees just the events since the previous one.
    QString TakeLog() { return std::exchange(log, {}).join(u' '); }

    QStringList log;
    // Declared before the table, which holds a pointer to it, and so destroyed after it. The
    // indexes follow the table because they are created from it.
    StrictProvider storage;
    RecordTable<SampleRecord> table{u"Sample"_s};
    RecordIndex<SampleRecord> byId = table.AddIndex(u"idxID", u"ID");
    RecordIndex<SampleRecord> byOwner = table.AddIndex(u"idxOwner", u"Owner;Serial");
};

} // namespace kovalt::test
