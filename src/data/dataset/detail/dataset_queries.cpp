/*
 * Finds records by field values and builds selected or sorted lists of them. Locate uses an index
 * that matches the fields and otherwise scans; the scan ends in FirstMatch, which views also run
 * over their own rows. Selecting and sorting work on a separate list of pointers, so the order of
 * m_records stays as it is.
 */
#include "data/dataset/dataset.h"
#include "data/dataset/filter_expression.h"
#include "platform/strings.h"

// Finding, selecting and sorting records.

namespace kovalt {

TlmIndex& TlmDataSet::AddIndex(QStringView name, QStringView fieldNames)
{
    if (FindIndex(name))
        throw ElmIndex(u"Index '%1' exists"_s.arg(name));
    TlmIndex& index = m_indexes.Add();
    try {
        index.SetName(name.toString());
        index.SetFieldNames(fieldNames.toString());
    } catch (...) {
        // The new index is still the last one, so this removes exactly it, and the marks it left
        // on fields go too.
        m_indexes.RemoveLast();
        throw;
    }
    return index;
}

TlmDataRecord* TlmDataSet::Locate(QStringView fieldNames, const KeyValues& values) const
{
    CheckActive();
    const TlmIndex* index = m_indexes.FindIndexForFields(fieldNames);
    return index ? index->FindRecord(values) : LocateByScan(fieldNames, values);
}

TlmDataRecord* TlmDataSet::LocateByScan(QStringView fieldNames, const KeyValues& values) const
{
    CheckActive();
    // FirstMatch reads one value for each field without checking, so the counts must agree before
    // it is called.
    if (SplitFieldNames(fieldNames).size() != values.size())
        throw ElmDataSet(u"Fields do not match values"_s);
    return FirstMatch(m_records, m_fields.PositionsOf(fieldNames), values);
}

// Expects as many values as fields. With no fields every record matches and the first in the list
// is returned. The store is read only for a slot that is visited, so an empty list needs none.
TlmDataRecord* TlmDataSet::FirstMatch(const SlotList& list, std::span<const int> fields, const KeyValues& values) const
{
    const auto matches = [&](const TlmDataRecord& record) {
        for (std::size_t part = 0; part < fields.size(); ++part) {
            const FieldType type = m_store->Field(fields[part]).DataType();
            const CellContent content = record.Content(fields[part]);
            // In a text field, null and the empty text are the same.
            if (IsTextType(type) ? TextOfCell(content.bits) != values[part].ToString()
                                 : VariantOfCell(type, content) != values[part])
                return false;
        }
        return true;
    };
    TlmDataRecord* found = nullptr;
    list.VisitFrom(0, [&](RecordSlot slot) {
        if (matches(RecordAt(slot)))
            found = &RecordAt(slot);
        // Returning false ends the walk, so the earliest match in list order wins.
        return !found;
    });
    return found;
}

Variant TlmDataSet::Lookup(QStringView keyFields, const KeyValues& values, QStringView resultField) const
{
    const TlmDataRecord* record = Locate(keyFields, values);
    // If several result fields are named, only the first value is returned; without a record the
    // result is an empty Variant.
    return record ? record->GetValues(resultField).value(0) : Variant();
}

TlmDataRecord* TlmDataSet::FindRecordByIndex(QStringView indexName, const KeyValues& key) const
{
    CheckActive();
    const TlmIndex* index = FindIndex(indexName);
    // An unknown name is an error here; there is no fall back to a scan as in Locate.
    if (!index)
        throw ElmDataSet(u"Can not find index '%1'"_s.arg(indexName));
    return index->FindRecord(key);
}

RecordList TlmDataSet::GetRecordsByIndex(QStringView indexName, const KeyValues& key) const
{
    CheckActive();
    const TlmIndex* index = FindIndex(indexName);
    if (!index)
        throw ElmDataSet(u"Can not find index \"%1\""_s.arg(indexName));
    return index->GetRecords(key);
}

RecordList TlmDataSet::Select(const QString& filter, QStringView sortFields) const
{
    TlmLogicalExprs expression(*this);
    expression.SetExpression(filter);
    // The expression is compiled once for all records. Holding it by reference is enough, since
    // the inner call finishes before it goes out of scope.
    return Select([&](const TlmDataRecord& record) { return expression.Evaluate(&record); }, sortFields);
}

RecordList TlmDataSet::Select(const std::function<bool(const TlmDataRecord&)>& accepts, QStringView sortFields) const
{
    RecordList records = GetRecordList();
    std::erase_if(records, [&](const TlmDataRecord* record) { return !accepts(*record); });
    if (!sortFields.isEmpty())
        SortList(records, sortFields);
    return records;
}

RecordList TlmDataSet::SortRecords(QStringView sortFields) const
{
    RecordList records = GetRecordList();
    SortList(records, sortFields);
    return records;
}

void TlmDataSet::SortList(RecordList& records, QStringView sortFields) const
{
    if (records.empty())
        return;
    const std::vector<int> fields = m_fields.PositionsOf(sortFields);
    std::ranges::sort(records, [&](const TlmDataRecord* a, const TlmDataRecord* b) {
        for (const int field : fields) {
            const CellContent left = a->Content(field);
            const CellContent right = b->Content(field);
            // Nulls come before any value, whatever the type.
            if (left.isNull != right.isNull)
                return left.isNull;
            if (const int order = CompareCells(m_fields.m_fields[field]->DataType(), left.bits, right.bits))
                return order < 0;
        }
        // The sort is not stable, so equal keys need this to give a repeatable result: of two
        // records with the same key and orders 3 and 8, the one with 3 comes first.
        return a->m_order < b->m_order;
    });
}

} // namespace kovalt
