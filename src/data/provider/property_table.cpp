#include "data/provider/property_table.h"

#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

Variant StoredForm(const Variant& value)
{
    if (const auto* date = value.GetIf<DateTime>())
        return date->Format(u"yyyy-mm-dd");
    return value.GetType() == Variant::Type::Bytes ? value : Variant(value.ToString());
}

} // namespace

TKvPropertyTable::TKvPropertyTable(SqlDatabase* connection, QString tableName)
    : m_connection(connection)
    , m_tableName(std::move(tableName))
{
}

Variant TKvPropertyTable::GetValue(const QString& name) const
{
    return Database().QueryValue(Sql(u"SELECT ItemValue FROM %1 WHERE Name = ? ORDER BY ID"), {name.toUpper()});
}

bool TKvPropertyTable::Exists(const QString& name) const
{
    if (m_tableName.trimmed().isEmpty())
        throw Error(u"请先预先指定属性表!"_s);
    if (name.trimmed().isEmpty())
        throw Error(u"查询属性名不能为空!"_s);
    return !Database().QueryValue(Sql(u"SELECT 1 FROM %1 WHERE Name = ?"), {name.toUpper()}).IsNull();
}

void TKvPropertyTable::SetValue(const QString& name, const Variant& value)
{
    const QString key = name.toUpper();
    if (value.IsNull()) {
        Database().Execute(Sql(u"DELETE FROM %1 WHERE Name = ?"), {key});
        return;
    }
    // A value that is held already is not written again, which would count as a change of the file.
    const Variant stored = StoredForm(value);
    if (Database().Execute(Sql(u"UPDATE %1 SET ItemValue = ? WHERE Name = ? AND ItemValue COLLATE BINARY IS NOT ?"),
                           {stored, key, stored}) == 0 &&
        Database().QueryValue(Sql(u"SELECT 1 FROM %1 WHERE Name = ?"), {key}).IsNull())
        Database().Execute(Sql(u"INSERT INTO %1 (ID, Name, ItemValue) VALUES (?, ?, ?)"), {NextID(), key, stored});
}

int TKvPropertyTable::NextID() const
{
    return Database().QueryValue(Sql(u"SELECT IFNULL(MAX(ID), 0) + 1 FROM %1")).ToInt();
}

SqlDatabase& TKvPropertyTable::Database() const
{
    if (!m_connection)
        throw Error(u"没有可用的文件连接！"_s);
    return *m_connection;
}

QString TKvPropertyTable::Sql(QStringView pattern) const
{
    return pattern.arg(QuoteIdentifier(m_tableName));
}

} // namespace kovalt
