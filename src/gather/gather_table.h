#pragma once

#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/dataset/record.h"

#include <QHash>
#include <QString>

#include <span>

namespace kovalt {

/// A sheet in memory whose columns a gather lays out afresh on every run, with the one view that grids and
/// templates read. Templates take its columns by position.
class GatherTable
{
public:
    struct Column
    {
        QString name;
        FieldType type = FieldType::Float;
        int size = 0;
    };

    explicit GatherTable(const QString& name);
    GatherTable(const GatherTable&) = delete;
    GatherTable& operator=(const GatherTable&) = delete;

    TlmDataSet& Table() { return m_table; }
    const TlmDataSet& Table() const { return m_table; }
    TlmDataView& View() { return m_view; }
    const TlmDataView& View() const { return m_view; }

    /// Drops the rows, the columns and the indexes, then opens with these columns, ordered by the index on `order`.
    void Rebuild(std::span<const Column> columns, const QString& indexName = {}, const QString& order = {});
    /// Keeps the columns and drops the rows.
    void Clear();
    int ColumnOf(const QString& name) const;
    bool HasColumn(const QString& name) const { return m_columns.contains(name); }

    TlmDataRecord& Append();
    int RowCount() const { return m_table.RecordCount(); }
    TlmDataRecord& Row(int position) const { return *m_table.GetRecord(position); }
    /// In the order of the view's index.
    std::vector<TlmDataRecord*> Rows() const;

    void Set(TlmDataRecord& row, const QString& column, const Variant& value) const;
    Variant Get(const TlmDataRecord& row, const QString& column) const;
    double Number(const TlmDataRecord& row, const QString& column) const;
    QString Text(const TlmDataRecord& row, const QString& column) const;

private:
    TlmDataSet m_table;
    TlmDataView m_view;
    QHash<QString, int> m_columns;
};

} // namespace kovalt
