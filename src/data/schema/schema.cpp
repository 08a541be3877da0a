/*
 * Turns table descriptions into SQL for SQLite and answers questions about them, such as their key
 * columns or the type a column is stored as. CreateTables runs CreateTable for each table of a
 * schema, and CreateTable ends with CreateMissingIndexes, which can also run alone on a table that
 * already exists. StoredKeyColumns and DeclaredWidth go the other way and read facts back from a
 * stored table. The helpers at the end quote names and assemble statement text, leaving values to
 * be bound as parameters.
 */
#include "data/schema/schema.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {

namespace {

// Linear search in which the first match wins. The pointer leads into the vector, so adding or
// removing items can leave it dangling.
template <typename Item>
const Item* FindByName(const std::vector<Item>& items, QStringView name)
{
    const auto found = std::ranges::find_if(items, [name](const Item& item) { return SameText(item.name, name); });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

// Several field types share a stored type: Byte, Smallint and Integer all become Integer, so the
// field type cannot be told from the stored one.
SqlType TKvFieldDef::StoredType() const
{
    switch (type) {
    case FieldDefType::Text:
        return SqlType::Text;
    case FieldDefType::Byte:
    case FieldDefType::Smallint:
    case FieldDefType::Integer:
        return SqlType::Integer;
    case FieldDefType::Bit:
        return SqlType::Boolean;
    case FieldDefType::Single:
    case FieldDefType::Double:
        return SqlType::Float;
    case FieldDefType::Currency:
        return SqlType::Currency;
    case FieldDefType::DateTime:
        return SqlType::DateTime;
    case FieldDefType::Memo:
        return SqlType::Memo;
    case FieldDefType::OLEObject:
        return SqlType::Bytes;
    case FieldDefType::Decimal:
        return SqlType::Decimal;
    }
    // Reached when type holds a number outside the enumerators, for instance after a cast.
    return SqlType::Unknown;
}

QString TKvFieldDef::Declaration() const
{
    return SqlTypeDeclaration(StoredType(), size);
}

const TKvFieldDef* TableSchema::FindColumn(QStringView columnName) const
{
    return FindByName(columns, columnName);
}

QStringList TableSchema::ColumnNames() const
{
    QStringList names;
    for (const TKvFieldDef& column : columns)
        names << column.name;
    return names;
}

// Key columns come in the order of the columns, and CreateTable uses that as the key order.
QStringList TableSchema::KeyColumns() const
{
    QStringList names;
    for (const TKvFieldDef& column : columns) {
        if (column.isKey)
            names << column.name;
    }
    return names;
}

// Callable on a temporary, as in a schema's table list: it changes the table in place and moves it
// out. A named table needs std::move.
TableSchema TableSchema::WithKeyRebuild() &&
{
    rebuildKey = true;
    return std::move(*this);
}

TableSchema TableSchema::WithIndexes(QStringView columnNames) &&
{
    // Split keeps empty parts, so a doubled or trailing blank would become an index on a column
    // with an empty name.
    indexedColumns = columnNames.toString().split(u' ');
    return std::move(*this);
}

const TableSchema* DatabaseSchema::FindTable(QStringView tableName) const
{
    return FindByName(tables, tableName);
}

void CreateTable(SqlDatabase& database, const TableSchema& table, TableLifetime lifetime)
{
    QStringList parts;
    for (const TKvFieldDef& column : table.columns)
        parts << QuoteIdentifier(column.name) + u' ' + column.Declaration();
    // The key is a table constraint because it may span columns: a and b give PRIMARY KEY ("a",
    // "b"), unique as a pair. Without key columns the clause is left out.
    if (const QStringList key = table.KeyColumns(); !key.isEmpty())
        parts << u"CONSTRAINT PrimaryKey PRIMARY KEY (%1)"_s.arg(QuotedList(key));

    const QString kind = lifetime == TableLifetime::Temporary ? u"TEMP TABLE"_s : u"TABLE"_s;
    // The arguments go in with one call, so a "%2" inside a name is not taken for a placeholder.
    database.Execute(u"CREATE %1 %2 (%3)"_s.arg(kind, QuoteIdentifier(table.name), parts.join(u", ")));
    CreateMissingIndexes(database, table);
}

void CreateTables(SqlDatabase& database, const DatabaseSchema& schema)
{
    SqlTransaction transaction(database);
    // The commit follows the last table, so the tables and their indexes become permanent
    // together.
    for (const TableSchema& table : schema.tables)
        CreateTable(database, table);
    transaction.Commit();
}

// Can be repeated, since an index whose name exists is left alone, even if it covers other
// columns. A table without key and indexes needs at least one column here, because front() is
// taken.
void CreateMissingIndexes(SqlDatabase& database, const TableSchema& table)
{
    QStringList columns = table.indexedColumns;
    // Rows without a key are found again by their row ID, which compacting renumbers unless the table has an index.
    if (columns.isEmpty() && table.KeyColumns().isEmpty())
        columns << table.columns.front().name;

    for (const QString& column : columns) {
        // The index name joins table and column: BillsID of DrawingQuantity gives
        // DrawingQuantity_by_BillsID.
        database.Execute(u"CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)"_s.arg(
            QuoteIdentifier(table.name + u"_by_"_s + column), QuoteIdentifier(table.name), QuoteIdentifier(column)));
    }
}

QStringList StoredKeyColumns(SqlDatabase& database, const QString& table)
{
    QStringList names;
    // SQLite numbers key columns from 1 in pk and gives 0 to the others. A table that does not
    // exist yields no rows, which looks the same as one without a key.
    SqlStatement query =
        database.Prepare(u"SELECT name FROM pragma_table_info(?, 'main') WHERE pk > 0 ORDER BY pk", {table});
    while (query.Step())
        names << query.TextAt(0);
    return names;
}

int DeclaredWidth(QStringView declaredType)
{
    const qsizetype open = declaredType.indexOf(u'(');
    const qsizetype close = declaredType.indexOf(u')');
    // For "VARCHAR(50)" open is 7 and close is 10, so mid(8, 2) yields "50". Missing or reversed
    // brackets give 0.
    return open >= 0 && close > open ? StrToIntDef(declaredType.mid(open + 1, close - open - 1), 0) : 0;
}

QString QuotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QuoteIdentifier(name);
    return quoted.join(u", ");
}

QString StoredTable(const QString& table)
{
    // SQLite searches the temp schema first for an unqualified name, hence the prefix.
    return u"main."_s + QuoteIdentifier(table);
}

// Values must be bound in the order of columns: Code and Name give ("Code", "Name") VALUES (?, ?).
// An empty list makes an invalid statement.
QString InsertStatement(const QString& table, const QStringList& columns)
{
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(StoredTable(table), QuotedList(columns),
                                                    QStringList(columns.size(), u"?"_s).join(u", "));
}

} // namespace kovalt
