/*
 * Upgrades a SQLite database table by table to the queued definitions. Setup stores the connection
 * and versions, empties the queue and runs the first hook, so that hook must be assigned before
 * Setup and AddTable called after it. Execute then creates, recreates or modifies each table in a
 * transaction of its own, collects the failures into one warning and calls the last hook. Modify
 * adds columns in place and falls back on Rebuild, which copies the rows into a new table, when a
 * type or key has to change.
 */
#include "data/schema/updater.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/version.h"
#include "platform/log.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {

namespace {

// Indexed by the numeric value of Mode, so the order must follow that enum.
constexpr const char16_t* kModeNames[] = {u"Modify", u"Create", u"ReCreate"};

// Width counts for Text alone: a stored width of 20 does not fit Text(50), nor does 50 fit
// Text(20), and either leads to a rebuild.
bool Fits(const SqlDatabase::Column& stored, const TKvFieldDef& definition)
{
    return SqlTypeOf(stored.declaredType) == definition.StoredType() &&
           (definition.type != FieldDefType::Text || DeclaredWidth(stored.declaredType) == definition.size);
}

// Gives rows a value in a Required column that was just added or is about to change type: numbers
// become 0 and dates noon on 1 January 2000. Text, memo and byte columns keep their nulls, as do
// optional ones.
void FillNulls(SqlDatabase& database, const QString& table, const TKvFieldDef& column)
{
    const SqlType type = column.StoredType();
    if (!column.notNull || type == SqlType::Text || type == SqlType::Memo || type == SqlType::Bytes)
        return;
    const Variant value = type == SqlType::DateTime ? Variant(DateTime::FromDate({2000, 1, 1}, {12, 0})) : Variant(0);
    database.Execute(
        u"UPDATE %1 SET %2 = ? WHERE %2 IS NULL"_s.arg(QuoteIdentifier(table), QuoteIdentifier(column.name)), {value});
}

// SQLite can change neither a column's type nor a key, so the rows move to a new table. Columns that the definition
// does not know move with them.
void Rebuild(SqlDatabase& database, const TableSchema& table, const QStringList& key)
{
    QStringList names;
    QStringList parts;
    for (const SqlDatabase::Column& stored : database.Columns(table.name)) {
        const TKvFieldDef* definition = table.FindColumn(stored.name);
        const int width = DeclaredWidth(stored.declaredType);
        const SqlType type = SqlTypeOf(stored.declaredType);
        QString declaration;
        // A column unknown to the definition keeps its stored type and width. If that type is not
        // recognised the declaration stays empty, which SQLite accepts.
        if (definition)
            declaration = definition->Declaration();
        else if (type != SqlType::Unknown)
            declaration = width > 0 ? SqlTypeDeclaration(type, width) : SqlTypeDeclaration(type);
        names << stored.name;
        parts << QuoteIdentifier(stored.name) + u' ' + declaration;
    }
    if (!key.isEmpty())
        parts << u"CONSTRAINT PrimaryKey PRIMARY KEY (%1)"_s.arg(QuotedList(key));

    const QString oldTable = QuoteIdentifier(table.name);
    const QString newTable = QuoteIdentifier(table.name + u" (new)"_s);
    database.Execute(u"CREATE TABLE %1 (%2)"_s.arg(newTable, parts.join(u", ")));
    // The insert names no target columns, so names and parts must have been filled in the same
    // order. Rows that repeat the new key make it fail, and the table's transaction then undoes
    // the rebuild.
    database.Execute(u"INSERT INTO %1 SELECT %2 FROM %3 ORDER BY rowid"_s.arg(newTable, QuotedList(names), oldTable));
    // Dropping the table also drops its indexes, which is why Modify creates the missing ones
    // after its last rebuild.
    database.Execute(u"DROP TABLE %1"_s.arg(oldTable));
    database.Execute(u"ALTER TABLE %1 RENAME TO %2"_s.arg(newTable, oldTable));
}

} // namespace

void TKvUpdater::Setup(SqlDatabase& connection, Versions versions)
{
    m_connection = &connection;
    m_versions = std::move(versions);
    // A file without a version counts as older than any real target; with the default target of
    // 100000.0.0.0 the upgrade is always due.
    if (m_versions.fileVer.isEmpty())
        m_versions.fileVer = u"0.0.0.0"_s;
    m_entries.clear();
    if (OnBeforeUpgrade)
        OnBeforeUpgrade(connection, m_versions);
}

void TKvUpdater::Setup(SqlDatabase& connection)
{
    Setup(connection, Versions());
}

void TKvUpdater::AddTable(TableSchema table, ExistingTable existing)
{
    m_entries.push_back({std::move(table), existing});
}

// Throws if Setup has not run or the target version is empty. Without force, a file whose version
// equals the target or is newer needs nothing.
bool TKvUpdater::NeedsUpgrade() const
{
    if (!m_connection || m_versions.currentFileVer.isEmpty())
        throw EKvUpdater(u"必须设置TKvUpdater.CurrentFileVer！"_s);
    return m_force || CompareVersionText(m_versions.fileVer, m_versions.currentFileVer) < 0;
}

bool TKvUpdater::Execute()
{
    if (!NeedsUpgrade())
        return false;

    QString errors;
    for (const auto& [table, existing] : m_entries) {
        Mode mode = existing == ExistingTable::ReCreate ? Mode::ReCreate : Mode::Modify;
        // A missing table is created even when ReCreate was asked for, since dropping it first
        // would fail.
        if (!m_connection->TableExists(table.name))
            mode = Mode::Create;
        // Catching per table lets the remaining tables go on after one has failed.
        try {
            Upgrade(table, mode);
        } catch (const std::exception& exception) {
            LogError(u"Upgrade of table %1: %2"_s.arg(table.name, MessageOf(exception)));
            errors += u"\r\nUpdate operation [%1] on table [%2] can not be executed!"_s.arg(
                QStringView(kModeNames[static_cast<int>(mode)]), table.name);
        }
    }

    const bool succeeded = errors.isEmpty();
    if (!succeeded)
        ShowWarningMessage(u"升级文件时发生错误，无法完成升级。\r\n错误信息："_s + errors);
    // Runs after failures too, so the hook must cope with tables that are still in their old form.
    // It is not reached when no upgrade was needed.
    if (OnAfterUpgrade)
        OnAfterUpgrade(*m_connection, m_versions, succeeded);
    return succeeded;
}

void TKvUpdater::Upgrade(const TableSchema& table, Mode mode)
{
    if (table.columns.empty())
        return;

    SqlTransaction transaction(*m_connection);
    if (mode == Mode::ReCreate)
        m_connection->Execute(u"DROP TABLE %1"_s.arg(QuoteIdentifier(table.name)));
    if (mode != Mode::Modify)
        CreateTable(*m_connection, table);
    // The hook runs before the commit, so its changes stand or fall with the table. In Modify mode
    // it is skipped when columns and key already matched, even if an index was created.
    if (mode != Mode::Modify || Modify(table))
        Notify(table, Stage::Finished, mode);
    transaction.Commit();
}

bool TKvUpdater::Modify(const TableSchema& table)
{
    SqlDatabase& database = *m_connection;
    const std::vector<SqlDatabase::Column> storedColumns = database.Columns(table.name);
    bool added = false;
    bool altered = false;
    for (const TKvFieldDef& column : table.columns) {
        const auto stored = std::ranges::find_if(
            storedColumns, [&](const SqlDatabase::Column& other) { return SameText(other.name, column.name); });
        if (stored == storedColumns.end()) {
            database.Execute(u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(
                QuoteIdentifier(table.name), QuoteIdentifier(column.name), column.Declaration()));
            added = true;
        } else if (Fits(*stored, column)) {
            continue;
        } else {
            altered = true;
        }
        // Reached for added and altered columns; one that fits has left the loop body before this,
        // so its nulls remain. It has to come before Rebuild copies the rows into the new
        // declarations.
        FillNulls(database, table.name, column);
    }
    if (added)
        Notify(table, Stage::ColumnsAdded, Mode::Modify);

    const QStringList storedKey = StoredKeyColumns(database, table.name);
    // The stored key is compared only for tables that allow a rebuild. With (ID) stored and (ID,
    // OwnerID) defined, such a table gets the new key, while another keeps (ID) even if an altered
    // column forces its rows to be copied.
    const bool newKey = table.rebuildKey && !std::ranges::equal(storedKey, table.KeyColumns(), SameText);
    if (newKey && OnUpdateData) {
        // The hook may have to renumber rows, which the old key could forbid.
        Rebuild(database, table, {});
        Notify(table, Stage::KeyDropped, Mode::Modify);
    }
    if (newKey || altered)
        Rebuild(database, table, newKey ? table.KeyColumns() : storedKey);
    CreateMissingIndexes(database, table);
    return added || altered || newKey;
}

void TKvUpdater::Notify(const TableSchema& table, Stage stage, Mode mode)
{
    if (OnUpdateData)
        OnUpdateData(*m_connection, table.name, stage, mode);
}

} // namespace kovalt
