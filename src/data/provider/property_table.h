#pragma once

#include "platform/variant.h"

namespace kovalt {

class SqlDatabase;

// Loose settings kept as the rows (ID, Name, ItemValue) of a table. Names match in any case.
class TKvPropertyTable
{
public:
    explicit TKvPropertyTable(SqlDatabase* connection = nullptr, QString tableName = {});

    void SetConnection(SqlDatabase* connection) { m_connection = connection; }
    void SetTableName(const QString& name) { m_tableName = name; }

    // Null when there is none.
    Variant GetValue(const QString& name) const;
    // Throws Error without a table name or a name.
    bool Exists(const QString& name) const;
    // Null deletes the row. A date is stored without its time, bytes as they are, anything else as its text.
    void SetValue(const QString& name, const Variant& value);
    int NextID() const;

private:
    SqlDatabase& Database() const;
    // The statement with the table's name in place of %1.
    QString Sql(QStringView pattern) const;

    SqlDatabase* m_connection;
    QString m_tableName;
};

// A property table whose values are blocks of bytes.
class TKvOleProperty : public TKvPropertyTable
{
public:
    using TKvPropertyTable::TKvPropertyTable;

    // Empty when there is none.
    QByteArray GetBytes(const QString& name) const { return GetValue(name).ToBytes(); }
};

} // namespace kovalt
