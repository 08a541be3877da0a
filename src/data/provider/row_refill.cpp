#include "data/provider/row_refill.h"

#include "data/dataset/field.h"

#include <algorithm>
#include <optional>

namespace kovalt {
namespace {

QStringList KeyFieldNames(const TlmDataSet& table)
{
    QStringList names;
    for (int index = 0; index < table.FieldCount(); ++index) {
        if (const TlmField& field = *table.Fields().GetField(index); field.IsKey())
            names << field.FieldName();
    }
    return names;
}

bool SameValue(TlmValue a, TlmValue b)
{
    if (a.GetIsNull() || b.GetIsNull())
        return a.GetIsNull() == b.GetIsNull();
    if (a.GetField().IsText() || b.GetField().IsText())
        return a.GetAsString() == b.GetAsString();
    return a.GetAsVariant() == b.GetAsVariant();
}

/// For each field of `wanted`, the position of the table's field of that name; empty when the table lacks one.
std::optional<std::vector<int>> MatchFields(const TlmDataSet& table, const TlmDataSet& wanted)
{
    std::vector<int> positions;
    for (int index = 0; index < wanted.FieldCount(); ++index) {
        const TlmField* field = table.FindField(wanted.Fields().GetField(index)->FieldName());
        if (!field)
            return std::nullopt;
        positions.push_back(field->GetIndex());
    }
    return positions;
}

bool SameRow(const TlmDataRecord& row, const TlmDataRecord& wanted, const std::vector<int>& positions)
{
    for (int index = 0; index < wanted.ValueCount(); ++index) {
        if (!SameValue(row.GetValue(positions[index]), wanted.GetValue(index)))
            return false;
    }
    return true;
}

} // namespace

bool HoldsTheSameRows(const TlmDataSet& table, const TlmDataSet& wanted)
{
    const auto positions = MatchFields(table, wanted);
    const QStringList key = KeyFieldNames(table);
    if (!positions || table.RecordCount() != wanted.RecordCount() ||
        !std::ranges::all_of(key, [&](const QString& name) { return wanted.FindField(name) != nullptr; }))
        return false;
    const QString order = key.join(u';');
    const RecordList rows = key.isEmpty() ? table.GetRecordList() : table.SortRecords(order);
    const RecordList wantedRows = key.isEmpty() ? wanted.GetRecordList() : wanted.SortRecords(order);
    return std::ranges::equal(rows, wantedRows, [&](const TlmDataRecord* row, const TlmDataRecord* wantedRow) {
        return SameRow(*row, *wantedRow, *positions);
    });
}

} // namespace kovalt
