#include "data/provider/table_writer.h"

#include "data/dataset/dataset.h"
#include "data/provider/custom_provider.h"
#include "data/schema/schema.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>
#include <map>
#include <optional>

namespace kovalt {

namespace {

constexpr size_t kMaxPreparedUpdates = 256;

RecordList Without(RecordList records, const RecordList& skipped)
{
    std::erase_if(records, [&](TlmDataRecord* record) { return std::ranges::count(skipped, record) > 0; });
    return records;
}

class TableWriter
{
public:
    TableWriter(TlmDataSet& dataSet, SqlDatabase& database, const QString& table);

    void WriteAll(const RecordList& skipped);
    // Null when the failure was not that of one record.
    TlmDataRecord* FailedRecord() const { return m_current; }

private:
    struct Prepared
    {
        QString sql;
        SqlStatement statement;
    };
    // A stored row on its way to another key, with the columns that the dataset does not have.
    struct MovingRow
    {
        TlmDataRecord* record;
        std::vector<Variant> values;
    };

    Prepared Prepare(const QString& sql);
    SqlStatement& Use(Prepared& prepared);
    void BindCell(SqlStatement& statement, int parameter, int field, CellContent content) const;
    void BindAddress(SqlStatement& statement, int firstParameter, const TlmDataRecord& record) const;
    bool KeyChanged(const TlmDataRecord& record) const;
    void RequireKey(const TlmDataRecord& record) const;
    [[noreturn]] void ThrowRowMissing() const;

    void WriteRecords(const RecordList& deleted, const RecordList& changed);
    void Delete(const TlmDataRecord& record);
    void Update(const TlmDataRecord& record);
    void Insert(TlmDataRecord& record);
    MovingRow TakeOut(TlmDataRecord& record);
    void PutBack(const MovingRow& row);

    TlmDataSet& m_dataSet;
    SqlDatabase& m_database;
    QString m_table;
    QStringList m_names;
    std::vector<FieldType> m_types;
    std::vector<int> m_keyFields; // empty when rows go by their row ID
    QString m_where;
    QString m_lastSql;
    TlmDataRecord* m_current = nullptr;
    std::optional<Prepared> m_delete;
    std::optional<Prepared> m_insert;
    std::optional<Prepared> m_takeOut;
    std::optional<Prepared> m_putBack;
    std::vector<int> m_fieldOfColumn;
    std::map<std::vector<int>, Prepared> m_updates; // by the fields they set
    std::vector<std::pair<TlmDataRecord*, std::int64_t>> m_newRowIds;
};

TableWriter::TableWriter(TlmDataSet& dataSet, SqlDatabase& database, const QString& table)
    : m_dataSet(dataSet)
    , m_database(database)
    , m_table(table)
    , m_names(FieldNamesOf(dataSet))
{
    for (int index = 0; index < dataSet.FieldCount(); ++index)
        m_types.push_back(dataSet.Fields().GetField(index)->DataType());

    QStringList conditions;
    if (const QStringList keyColumns = StoredKeyColumns(database, table); !IsAddressedByRowId(dataSet, keyColumns)) {
        for (const QString& column : keyColumns) {
            m_keyFields.push_back(dataSet.FindField(column)->GetIndex());
            conditions << QuoteIdentifier(column) + u" IS ?"_s;
        }
    }
    m_where = m_keyFields.empty() ? u"rowid = ?"_s : conditions.join(u" AND ");
}

void TableWriter::WriteAll(const RecordList& skipped)
{
    try {
        SqlTransaction transaction(m_database);
        WriteRecords(Without(m_dataSet.DeletedRecords(), skipped), Without(m_dataSet.ChangedRecords(), skipped));
        m_current = nullptr;
        transaction.Commit();
    } catch (const SqlError& error) {
        // The statement helps whoever reads the log; the user needs only the reason, such as a full disk.
        LogError(u"%1\n%2"_s.arg(error.Message(), m_lastSql));
        throw ElmProvider(error.Message());
    }
    for (const auto& [record, rowId] : m_newRowIds)
        record->SetRowId(rowId);
}

// Rows leave before others arrive, so that records may take over or swap each other's keys.
void TableWriter::WriteRecords(const RecordList& deleted, const RecordList& changed)
{
    for (TlmDataRecord* record : deleted) {
        m_current = record;
        Delete(*record);
    }
    std::vector<MovingRow> moving;
    for (TlmDataRecord* record : changed) {
        m_current = record;
        if (record->IsNew())
            continue;
        if (KeyChanged(*record))
            moving.push_back(TakeOut(*record));
        else
            Update(*record);
    }
    for (const MovingRow& row : moving) {
        m_current = row.record;
        PutBack(row);
    }
    for (TlmDataRecord* record : changed) {
        m_current = record;
        if (record->IsNew())
            Insert(*record);
    }
}

TableWriter::Prepared TableWriter::Prepare(const QString& sql)
{
    m_lastSql = sql;
    return {sql, m_database.Prepare(sql)};
}

SqlStatement& TableWriter::Use(Prepared& prepared)
{
    m_lastSql = prepared.sql;
    return prepared.statement;
}

void TableWriter::BindCell(SqlStatement& statement, int parameter, int field, CellContent content) const
{
    const FieldType type = m_types[field];
    // A stored Boolean is never null, or "WHERE Locked = 0" would miss the rows that nobody has touched.
    if (type == FieldType::Boolean)
        statement.BindInteger(parameter, !content.isNull && content.bits != 0);
    else if (content.isNull)
        statement.BindNull(parameter);
    else if (IsTextType(type))
        statement.BindText(parameter, TextOfCell(content.bits));
    else if (IsIntegerType(type))
        statement.BindInteger(parameter, content.bits);
    else if (IsMoneyType(type))
        statement.BindCurrency(parameter, Currency::FromRaw(content.bits));
    else
        statement.BindDouble(parameter, FloatOfCell(content.bits));
}

void TableWriter::BindAddress(SqlStatement& statement, int firstParameter, const TlmDataRecord& record) const
{
    if (m_keyFields.empty())
        statement.BindInteger(firstParameter, record.RowId());
    for (const int field : m_keyFields)
        BindCell(statement, firstParameter++, field, record.OldContent(field));
}

bool TableWriter::KeyChanged(const TlmDataRecord& record) const
{
    return std::ranges::any_of(m_keyFields,
                               [&](int field) { return record.Content(field) != record.OldContent(field); });
}

// SQLite would make up a number, of which the dataset would know nothing.
void TableWriter::RequireKey(const TlmDataRecord& record) const
{
    if (m_keyFields.size() == 1 && record.Content(m_keyFields.front()).isNull)
        throw ElmProvider(u"Key field '%1' of table '%2' has no value"_s.arg(m_names[m_keyFields.front()], m_table));
}

void TableWriter::ThrowRowMissing() const
{
    LogError(m_lastSql);
    throw ElmProvider(u"Can not find the changed record in table '%1'"_s.arg(m_table));
}

void TableWriter::Delete(const TlmDataRecord& record)
{
    if (!m_delete)
        m_delete = Prepare(u"DELETE FROM %1 WHERE %2"_s.arg(StoredTable(m_table), m_where));
    SqlStatement& statement = Use(*m_delete);
    BindAddress(statement, 0, record);
    statement.Run();
}

void TableWriter::Update(const TlmDataRecord& record)
{
    const std::vector<int> fields = record.ChangedValues();
    if (fields.empty())
        return;

    auto update = m_updates.find(fields);
    if (update == m_updates.end()) {
        if (m_updates.size() >= kMaxPreparedUpdates)
            m_updates.clear();
        QStringList assignments;
        for (const int field : fields)
            assignments << QuoteIdentifier(m_names[field]) + u" = ?"_s;
        const QString sql = u"UPDATE %1 SET %2 WHERE %3"_s.arg(StoredTable(m_table), assignments.join(u", "), m_where);
        update = m_updates.emplace(fields, Prepare(sql)).first;
    }

    SqlStatement& statement = Use(update->second);
    int parameter = 0;
    for (const int field : fields)
        BindCell(statement, parameter++, field, record.Content(field));
    BindAddress(statement, parameter, record);
    const std::int64_t changesBefore = m_database.TotalChanges();
    statement.Run();
    if (m_database.TotalChanges() == changesBefore)
        ThrowRowMissing();
}

void TableWriter::Insert(TlmDataRecord& record)
{
    if (!m_insert)
        m_insert = Prepare(InsertStatement(m_table, m_names));
    SqlStatement& statement = Use(*m_insert);

    bool hasValue = false;
    for (int field = 0; field < m_names.size(); ++field) {
        const CellContent content = record.Content(field);
        hasValue = hasValue || !content.isNull;
        BindCell(statement, field, field, content);
    }
    if (!hasValue && record.ChangedValues().empty())
        throw ElmProvider(u"Please assign one field at least"_s);
    RequireKey(record);
    statement.Run();
    if (m_keyFields.empty())
        m_newRowIds.emplace_back(&record, m_database.LastInsertId());
}

TableWriter::MovingRow TableWriter::TakeOut(TlmDataRecord& record)
{
    RequireKey(record);
    if (!m_takeOut) {
        QStringList columns;
        for (const SqlDatabase::Column& column : m_database.Columns(m_table)) {
            const TlmField* field = m_dataSet.FindField(column.name);
            m_fieldOfColumn.push_back(field ? field->GetIndex() : -1);
            columns << column.name;
        }
        m_putBack = Prepare(InsertStatement(m_table, columns));
        m_takeOut = Prepare(u"SELECT %1 FROM %2 WHERE %3"_s.arg(QuotedList(columns), StoredTable(m_table), m_where));
    }

    SqlStatement& query = Use(*m_takeOut);
    BindAddress(query, 0, record);
    if (!query.Step())
        ThrowRowMissing();
    MovingRow row{&record};
    for (int column = 0; column < query.ColumnCount(); ++column)
        row.values.push_back(query.ValueAt(column));
    query.Reset();
    Delete(record);
    return row;
}

void TableWriter::PutBack(const MovingRow& row)
{
    SqlStatement& statement = Use(*m_putBack);
    statement.BindAll(row.values);
    const std::vector<int> changed = row.record->ChangedValues();
    for (int column = 0; column < std::ssize(m_fieldOfColumn); ++column) {
        if (const int field = m_fieldOfColumn[column]; std::ranges::binary_search(changed, field))
            BindCell(statement, column, field, row.record->Content(field));
    }
    statement.Run();
    m_newRowIds.emplace_back(row.record, m_database.LastInsertId());
}

} // namespace

void WriteChanges(TlmDataSet& dataSet, SqlDatabase& database, const QString& table,
                  const std::function<bool(const Error&)>& skipFailedRecord)
{
    // Starting afresh after each skip leaves nothing of the skipped record half written.
    RecordList skipped;
    for (;;) {
        TableWriter writer(dataSet, database, table);
        try {
            writer.WriteAll(skipped);
            break;
        } catch (const ElmProvider& error) {
            if (!writer.FailedRecord() || !skipFailedRecord || !skipFailedRecord(error))
                throw;
            skipped.push_back(writer.FailedRecord());
        }
    }
    dataSet.AcceptChanges(skipped);
}

QStringList FieldNamesOf(const TlmDataSet& dataSet)
{
    QStringList names;
    for (int index = 0; index < dataSet.FieldCount(); ++index)
        names << dataSet.Fields().GetField(index)->FieldName();
    return names;
}

bool IsAddressedByRowId(const TlmDataSet& dataSet, const QStringList& keyColumns)
{
    return keyColumns.isEmpty() ||
           std::ranges::any_of(keyColumns, [&](const QString& column) { return !dataSet.FindField(column); });
}

} // namespace kovalt
