/*
 * Copies the values of a dataset's records and writes them back on demand. Restore compares record
 * pointers: it deletes the records added since, adds the deleted ones anew, and then rewrites the
 * values.
 */
#include "data/cursor/table_snapshot.h"

#include "data/dataset/guards.h"

#include <unordered_set>

namespace kovalt {

TableSnapshot::TableSnapshot(TlmDataSet& dataSet)
    : m_dataSet(dataSet)
{
    for (TlmDataRecord& record : dataSet.Records()) {
        Row& row = m_rows.emplace_back(Row{&record, {}});
        for (int field = 0; field < record.ValueCount(); ++field)
            row.values.push_back(record.GetValue(field).GetAsVariant());
    }
}

void TableSnapshot::Restore()
{
    const BulkUpdate bulk(m_dataSet);
    std::unordered_set<const TlmDataRecord*> known;
    for (const Row& row : m_rows)
        known.insert(row.record.get());
    // Runs before the loop below, whose new records are not in known and would be deleted here.
    for (TlmDataRecord& record : m_dataSet.Records()) {
        if (!known.contains(&record))
            m_dataSet.DeleteRecord(&record);
    }

    for (Row& row : m_rows) {
        const bool deleted = m_dataSet.IndexOfRecord(row.record.get()) < 0;
        TlmDataRecord* const record = deleted ? m_dataSet.AddRecord(EditState::Open) : row.record.get();
        if (!record)
            continue;
        // A second Restore then finds the replacement instead of adding another.
        row.record = record;
        const RecordEdit edit(*record, deleted ? EditState::Open : EditState::Closed);
        for (int field = 0; field < record->ValueCount(); ++field)
            record->GetValue(field).SetAsVariant(row.values[field]);
    }
}

} // namespace kovalt
