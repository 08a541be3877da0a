#pragma once

#include "platform/sqlite.h"

#include <QStringList>

#include <vector>

namespace kovalt {

enum class FieldDefType {
    Text = 0,
    Byte = 1,
    Smallint = 2,
    Integer = 3,
    Bit = 4,
    Single = 5,
    Double = 6,
    Currency = 7,
    DateTime = 8,
    Memo = 9,
    OLEObject = 10,
    Decimal = 11,
};

// One column of a stored table.
struct TKvFieldDef
{
    QString name;
    FieldDefType type = FieldDefType::Text;
    int size = 0;         // characters of a Text column
    bool notNull = false; // not enforced, but an upgrade that adds the column fills it
    bool isKey = false;

    SqlType StoredType() const;
    // The type as CREATE TABLE needs it.
    QString Declaration() const;
};

struct TableSchema
{
    QString name;
    std::vector<TKvFieldDef> columns;
    QStringList indexedColumns;
    bool rebuildKey = false; // an upgrade replaces a primary key that differs

    // Case is ignored; null when there is none.
    const TKvFieldDef* FindColumn(QStringView columnName) const;
    QStringList ColumnNames() const;
    QStringList KeyColumns() const;

    TableSchema WithKeyRebuild() &&;
    // The names are separated by blanks; each column gets an index of its own.
    TableSchema WithIndexes(QStringView columnNames) &&;
};

// The tables of one kind of file.
struct DatabaseSchema
{
    QString name;
    QString version; // the header's FileVersion; empty for a kind that has none
    std::vector<TableSchema> tables;

    const TableSchema* FindTable(QStringView tableName) const;
};

enum class TableLifetime { Permanent, Temporary };

// These create the indexes too.
void CreateTable(SqlDatabase& database, const TableSchema& table, TableLifetime lifetime = TableLifetime::Permanent);
void CreateTables(SqlDatabase& database, const DatabaseSchema& schema);
void CreateMissingIndexes(SqlDatabase& database, const TableSchema& table);

// The primary key that a stored table has, in key order; empty when it has none.
QStringList StoredKeyColumns(SqlDatabase& database, const QString& table);
// A stored table, quoted for a statement, which a TEMP table of the same name cannot stand in for.
QString StoredTable(const QString& table);
// The characters of a declared text type such as "VARCHAR(50)"; 0 when it names none.
int DeclaredWidth(QStringView declaredType);
// "a", "b" for a statement.
QString QuotedList(const QStringList& names);
// INSERT into the stored table, with one parameter per column.
QString InsertStatement(const QString& table, const QStringList& columns);

} // namespace kovalt
