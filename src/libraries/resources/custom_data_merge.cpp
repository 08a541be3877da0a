/*
 * Adds rows of an incoming machine or concrete database to the installed one and leaves the rows
 * already there unchanged. MergeDataFile loads and upgrades both databases, runs the merge it is
 * given in one transaction and writes the result back when rows were added. The merges differ in
 * how they recognise a known row; CopyUnknownRows does the copying for them. After a merge that
 * added rows, a library object that is already loaded reads its file again.
 */
#include "libraries/resources/custom_data_merge.h"

#include "data/schema/schema.h"
#include "data/schema/schemas.h"
#include "data/schema/upgrades.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/resources/custom_concrete.h"
#include "libraries/resources/custom_machine.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"

#include <QFileInfo>

#include <functional>

namespace kovalt {
namespace {

// A table whose rows are told apart by the key columns.
struct MergedTable
{
    QStringView name;
    QStringList keyColumns;
};

const QStringList kResourceKeyColumns{u"Code"_s, u"Name"_s, u"Specs"_s, u"Unit"_s};

// The columns that both copies of a table have, in the order of the installed one.
QStringList SharedColumns(SqlDatabase& installed, SqlDatabase& incoming, QStringView table)
{
    QStringList columns;
    for (const SqlDatabase::Column& column : installed.Columns(table))
        if (incoming.ColumnExists(table, column.name))
            columns += column.name;
    return columns;
}

// Uses IS instead of = because in SQL a NULL never equals a NULL, and a row with an empty key
// column would then look new on each merge. The values must be bound in the order of keyColumns.
QString KeyCondition(const QStringList& keyColumns)
{
    QStringList terms;
    for (const QString& column : keyColumns)
        terms += QuoteIdentifier(column) + u" IS ?"_s;
    return terms.join(u" AND "_s);
}

// Copies, in their order, the rows of the incoming table that `isKnown` does not recognise, in the columns that both
// copies have.
int CopyUnknownRows(SqlDatabase& installed, SqlDatabase& incoming, const QString& table,
                    const std::function<bool(const SqlStatement& row, const QStringList& columns)>& isKnown)
{
    if (!installed.TableExists(table) || !incoming.TableExists(table))
        return 0;
    const QStringList columns = SharedColumns(installed, incoming, table);
    SqlStatement read =
        incoming.Prepare(u"SELECT %1 FROM %2 ORDER BY rowid"_s.arg(QuotedList(columns), QuoteIdentifier(table)));
    SqlStatement insert = installed.Prepare(InsertStatement(table, columns));
    int added = 0;
    while (read.Step()) {
        if (isKnown(read, columns))
            continue;
        // Both statements were built from the same column list, so a value has the same position
        // in the row read and in the insert.
        for (int column = 0; column < columns.size(); ++column)
            insert.Bind(column, read.ValueAt(column));
        insert.Run();
        ++added;
    }
    return added;
}

// The rows whose key the installed table does not hold. Keys compare as the columns declare, without regard to case.
int AddMissingRows(SqlDatabase& installed, SqlDatabase& incoming, const MergedTable& table)
{
    const QString name = table.name.toString();
    if (!installed.TableExists(name))
        return 0;
    // Asks the table as it stands after the earlier inserts, so of two incoming rows with the same
    // key only the first is added.
    SqlStatement exists = installed.Prepare(
        u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(QuoteIdentifier(name), KeyCondition(table.keyColumns)));
    return CopyUnknownRows(installed, incoming, name, [&](const SqlStatement& row, const QStringList& columns) {
        // The row holds just the shared columns, so a key column is found by its place in that
        // list, not by its place in the table.
        for (int i = 0; i < table.keyColumns.size(); ++i)
            exists.Bind(i, row.ValueAt(int(columns.indexOf(table.keyColumns[i]))));
        const bool known = exists.Step();
        // SQLite takes new values for a statement only after a reset, so this must come before the
        // next row is bound.
        exists.Reset();
        return known;
    });
}

// A mix's composition comes along only when the user has none for it.
int AddMissingCompositions(SqlDatabase& installed, SqlDatabase& incoming)
{
    const QString table = u"Con_GLJ"_s;
    if (!installed.TableExists(table))
        return 0;
    // Collected before the copying starts and not extended during it. A new mix with four
    // components thus gets all four; a check against the growing table would stop after the first.
    QStringList knownMixes;
    ForEachRow(installed, u"SELECT DISTINCT ConcreteKeys FROM Con_GLJ ORDER BY ConcreteKeys",
               [&](const SqlStatement& row) { knownMixes += row.TextAt(0).toLower(); });
    return CopyUnknownRows(installed, incoming, table, [&](const SqlStatement& row, const QStringList& columns) {
        const int keyColumn = int(columns.indexOf(u"ConcreteKeys"_s));
        // Without a shared ConcreteKeys column a row cannot be assigned to a mix, so it counts as
        // known and stays out.
        return keyColumn < 0 || knownMixes.contains(row.TextAt(keyColumn).toLower());
    });
}

using Upgrader = bool (*)(SqlDatabase&);
using Merger = std::function<int(SqlDatabase& installed, SqlDatabase& incoming)>;

// Works on copies in memory and replaces the installed file only when something was added.
int MergeDataFile(const QString& installedPath, const QString& incomingPath, const DatabaseSchema& schema,
                  Upgrader upgrade, const Merger& merge)
{
    if (!QFileInfo::exists(NormalizePath(incomingPath)))
        return 0;
    const std::unique_ptr<SqlDatabase> incoming = ReadDatabaseFile(incomingPath);
    upgrade(*incoming);
    std::unique_ptr<SqlDatabase> installed;
    if (QFileInfo::exists(NormalizePath(installedPath))) {
        installed = ReadDatabaseFile(installedPath);
        upgrade(*installed);
    } else {
        // Without an installed file the merge starts from the empty tables of the schema, so every
        // incoming key is new at first.
        installed = std::make_unique<SqlDatabase>();
        CreateTables(*installed, schema);
    }
    int added = 0;
    {
        // The block ends the transaction before the database is serialised. If the merge throws,
        // neither the commit nor the replacement of the file is reached.
        SqlTransaction transaction(*installed);
        added = merge(*installed, *incoming);
        transaction.Commit();
    }
    if (added > 0)
        ReplaceFile(installedPath, installed->Serialize());
    return added;
}

QString InstalledMachineFile()
{
    return GetAppPath() + u"Data/MachineCalcData.dat"_s;
}

QString InstalledConcreteFile()
{
    return GetAppPath() + u"Data/ConcreteData.dat"_s;
}

} // namespace

int MergeCustomMachineFile(const QString& fileName)
{
    const int added =
        MergeDataFile(InstalledMachineFile(), fileName, MachineCalcDataSchema(), &UpgradeMachineCalcData,
                      [](SqlDatabase& installed, SqlDatabase& incoming) {
                          return AddMissingRows(installed, incoming, {u"MachinePrice", kResourceKeyColumns}) +
                                 AddMissingRows(installed, incoming, {u"MMPrice", kResourceKeyColumns});
                      });
    // A loaded machine library still holds the rows from before the merge. If none is loaded,
    // there is nothing to refresh.
    if (added > 0)
        if (TKvCustomMachine* machines = Libraries::Current().Find<TKvCustomMachine>())
            machines->Open(InstalledMachineFile());
    return added;
}

int MergeCustomConcreteFile(const QString& fileName)
{
    const int added =
        MergeDataFile(InstalledConcreteFile(), fileName, ConcreteDataSchema(), &UpgradeConcreteData,
                      [](SqlDatabase& installed, SqlDatabase& incoming) {
                          // Each step looks only at its own table, so a mix already listed in
                          // Concrete but without components still receives its composition. Both
                          // counts go into the result: one new mix with four new components gives
                          // 5.
                          const int compositions = AddMissingCompositions(installed, incoming);
                          return AddMissingRows(installed, incoming, {u"Concrete", kResourceKeyColumns}) + compositions;
                      });
    // Reading the file again also rebuilds the map from mixes to components, without which the new
    // compositions would not be found.
    if (added > 0)
        if (TKvCustomConcrete* mixes = Libraries::Current().Find<TKvCustomConcrete>())
            mixes->OpenFile(InstalledConcreteFile());
    return added;
}

} // namespace kovalt
