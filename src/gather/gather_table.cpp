/*
 * Keeps an in-memory table's columns and a hash from column name to position in step, and reaches
 * cells by name through that hash. Rebuild lays out the columns and opens table and view; after it
 * Append adds rows and Rows returns them in the view's order.
 */
#include "gather/gather_table.h"

#include "data/provider/custom_provider.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <memory>

namespace kovalt {

GatherTable::GatherTable(const QString& name)
    : m_table(name)
    , m_view(&m_table)
{
    m_table.SetProvider(std::make_unique<TlmMemoryProvider>(name));
}

// The view lets go of the table and its index before either is torn down, and opens again only
// once the new fields and index are in place. Without an index name, `order` is not used.
void GatherTable::Rebuild(std::span<const Column> columns, const QString& indexName, const QString& order)
{
    m_view.Close();
    m_view.SetIndexName({});
    if (m_table.Active())
        m_table.DeleteAll();
    m_table.Close();
    m_table.ClearIndexes();
    m_table.Fields().Clear();
    m_columns.clear();
    for (const Column& column : columns) {
        // A repeated name keeps its first place: A, B, A, C gives A 0, B 1 and C 2, so the
        // positions have no gaps.
        if (m_columns.contains(column.name))
            continue;
        m_columns.insert(column.name, m_table.FieldCount());
        m_table.Fields().Add(column.name, column.type, column.size);
    }
    m_table.Open();
    if (!indexName.isEmpty())
        m_table.AddIndex(indexName, order);
    m_view.ResetColumns();
    m_view.SetIndexName(indexName);
    m_view.Open();
}

void GatherTable::Clear()
{
    if (m_table.Active())
        m_table.DeleteAll();
}

int GatherTable::ColumnOf(const QString& name) const
{
    // An unknown name throws, and with it Set, Get, Number and Text, which look their column up
    // here.
    const auto found = m_columns.find(name);
    if (found == m_columns.end())
        throw Error(u"汇总表%1没有字段%2。"_s.arg(m_table.Name(), name));
    return *found;
}

TlmDataRecord& GatherTable::Append()
{
    TlmDataRecord* row = m_table.AddRecord(EditState::Closed);
    if (!row)
        throw Error(u"无法在汇总表%1中添加记录。"_s.arg(m_table.Name()));
    return *row;
}

std::vector<TlmDataRecord*> GatherTable::Rows() const
{
    std::vector<TlmDataRecord*> rows;
    for (int row = 0; row < m_view.RecordCount(); ++row)
        rows.push_back(m_view.GetRecord(row));
    return rows;
}

void GatherTable::Set(TlmDataRecord& row, const QString& column, const Variant& value) const
{
    row.GetValue(ColumnOf(column)).SetAsVariant(value);
}

Variant GatherTable::Get(const TlmDataRecord& row, const QString& column) const
{
    return row.GetValue(ColumnOf(column)).GetAsVariant();
}

double GatherTable::Number(const TlmDataRecord& row, const QString& column) const
{
    return row.GetValue(ColumnOf(column)).GetAsFloat();
}

QString GatherTable::Text(const TlmDataRecord& row, const QString& column) const
{
    return row.GetValue(ColumnOf(column)).GetAsString();
}

} // namespace kovalt
