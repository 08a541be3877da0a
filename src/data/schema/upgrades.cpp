/*
 * Upgrades each kind of file and database to its schema and repairs known data problems on the
 * way. The public functions choose a schema and hooks, then go through TKvUpdater: files pass
 * their stored versions and are stamped with the new one on success, while plain databases are
 * upgraded on every call. Project repairs run from the hook in Setup, before the tables are
 * changed and even when no upgrade is due. Unit repairs run after the tables. Both check that
 * their columns exist, because a table may be old or its upgrade may have failed.
 */
#include "data/schema/upgrades.h"

#include "data/archive/database_archivers.h"
#include "data/schema/schemas.h"
#include "data/schema/updater.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/version.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <algorithm>
#include <future>
#include <span>
#include <system_error>
#include <vector>

namespace kovalt {

namespace {

using Versions = TKvUpdater::Versions;

// Holds views, not copies. The unit hooks keep such references until the upgrade has ended, so the
// names must live that long, as string literals do.
struct ColumnRef
{
    QStringView table;
    QStringView column;
};

bool IsOlder(QStringView version, QStringView than)
{
    return CompareVersionText(version, than) < 0;
}

// Repairs meet databases that are not upgraded yet, or could not be.
bool HasColumns(SqlDatabase& database, std::initializer_list<ColumnRef> columns)
{
    return std::ranges::all_of(columns, [&](ColumnRef ref) { return database.ColumnExists(ref.table, ref.column); });
}

void RepairEquipmentTax(SqlDatabase& database, const Versions& versions)
{
    constexpr QStringView rations = u"RationCalcList";
    if (!HasColumns(database, {{rations, u"IsCalcTax"}, {rations, u"IsMECalc"}, {rations, u"Tax"}}))
        return;

    const auto writtenBy = [&](QStringView version) { return CompareVersionText(versions.programVer, version) == 0; };
    if (IsOlder(versions.fileVer, u"10.0.4.948") || IsOlder(versions.programVer, u"10.1.1.211"))
        database.Execute(u"UPDATE RationCalcList SET IsCalcTax = 1 WHERE IsMECalc = 1");
    else if (writtenBy(u"10.1.1.211") || writtenBy(u"10.1.1.212"))
        database.Execute(u"UPDATE RationCalcList SET IsCalcTax = 1 WHERE IsMECalc = 1 AND Tax <> 0");
}

// Rows of a kind whose owner is missing.
struct OrphanKind
{
    ColumnRef link;
    QStringView ownerTable;
    // The default is true for every row, so the clause can join it with AND without a special
    // case.
    QStringView condition = u"1";
};

// Yields the part that follows DELETE or SELECT 1, so looking and deleting use the same test. With
// links 5, 5, 7 and NULL and an owner table that holds just 5, the rows with 7 and NULL match;
// NULL needs its own test because IN is never true for it. Names are inserted unquoted and must be
// plain identifiers.
QString OrphansClause(const OrphanKind& kind)
{
    // Each owner is looked up once, not once for each of its rows.
    return u"FROM %1 WHERE %4 AND (%2 IS NULL OR %2 IN (SELECT Owner FROM (SELECT DISTINCT %2 AS Owner "
           u"FROM %1) WHERE NOT EXISTS (SELECT 1 FROM %3 WHERE %3.ID = Owner)))"_s.arg(
               kind.link.table, kind.link.column, kind.ownerTable, kind.condition);
}

bool HasOrphans(SqlDatabase& database, const OrphanKind& kind)
{
    return database.QueryValue(u"SELECT EXISTS (SELECT 1 "_s + OrphansClause(kind) + u")"_s).ToBool();
}

// Most files have none, and a look writes nothing: the kinds are looked at side by side, each but the first on a
// read-only connection of its own, so that only the walk of the largest table is waited for.
std::vector<bool> LookForOrphans(SqlDatabase& database, std::span<const OrphanKind> kinds)
{
    std::vector<bool> found(kinds.size(), false);
    if (kinds.empty())
        return found;
    std::vector<std::future<bool>> looks;
    // A second connection sees neither uncommitted changes nor a database that exists only in
    // memory, so inside a transaction or without a real file everything is looked at on this
    // connection.
    const bool besideOthers = kinds.size() > 1 && !database.InTransaction() && QFileInfo(database.Path()).isFile();
    try {
        for (std::size_t i = 1; besideOthers && i < kinds.size(); ++i) {
            looks.push_back(std::async(std::launch::async, [path = database.Path(), kind = kinds[i]] {
                SqlDatabase reader(path, SqlDatabase::Mode::ReadOnly);
                return HasOrphans(reader, kind);
            }));
        }
    } catch (const std::system_error&) {
        // Without a thread, the kinds not yet given one are looked at here.
    }
    found[0] = HasOrphans(database, kinds[0]);
    // Kind 0 has no future, so looks[i] answers for kinds[i + 1]. Waiting here also means the
    // readers are closed before the caller starts to delete; an exception from a reader is
    // rethrown by get.
    for (std::size_t i = 0; i < looks.size(); ++i)
        found[i + 1] = looks[i].get();
    // Takes up where the threads stopped: with six kinds and two futures, found[1] and found[2]
    // are set and this loop handles 3 to 5. With no futures it starts at 1.
    for (std::size_t i = looks.size() + 1; i < kinds.size(); ++i)
        found[i] = HasOrphans(database, kinds[i]);
    return found;
}

void DeleteOrphans(SqlDatabase& database, const OrphanKind& kind)
{
    database.Execute(u"DELETE "_s + OrphansClause(kind));
}

// The orphan clause compares the link with the owner's ID, so both columns must exist before it
// can run.
bool HasOwnerColumns(SqlDatabase& database, const OrphanKind& kind)
{
    return HasColumns(database, {kind.link, {kind.ownerTable, u"ID"}});
}

// The rations first, then the rows that belong to rations: deleting a ration leaves its rows orphaned.
void DeleteOrphanedRations(SqlDatabase& database)
{
    std::vector<OrphanKind> rations;
    // The flag decides which table owns a ration: 0 or null means Bills, 1 means FTBills. A row
    // with another value matches neither condition and stays.
    if (HasColumns(database, {{u"RationCalcList", u"FTItemFlag"}})) {
        rations.push_back({{u"RationCalcList", u"BillsItemID"}, u"Bills", u"IFNULL(FTItemFlag, 0) = 0"});
        rations.push_back({{u"RationCalcList", u"BillsItemID"}, u"FTBills", u"FTItemFlag = 1"});
    }
    std::vector<OrphanKind> rows;
    for (const QStringView table : {u"GLJList", u"FZAdjust", u"XSAdjust", u"PBAdjust"})
        rows.push_back({{table, u"RationID"}, u"RationCalcList"});
    // Both lists are filtered before they are joined, because the results are read by position:
    // those for rows[i] stand at rations.size() + i.
    std::erase_if(rations, [&](const OrphanKind& kind) { return !HasOwnerColumns(database, kind); });
    std::erase_if(rows, [&](const OrphanKind& kind) { return !HasOwnerColumns(database, kind); });

    std::vector<OrphanKind> all = rations;
    all.insert(all.end(), rows.begin(), rows.end());
    const std::vector<bool> found = LookForOrphans(database, all);

    bool rationsDeleted = false;
    for (std::size_t i = 0; i < rations.size(); ++i) {
        if (found[i]) {
            DeleteOrphans(database, rations[i]);
            rationsDeleted = true;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows of the rations just deleted were not orphans when they were looked at.
        if (rationsDeleted ? HasOrphans(database, rows[i]) : found[rations.size() + i])
            DeleteOrphans(database, rows[i]);
    }
}

void RepairProject(SqlDatabase& database, const Versions& versions)
{
    if (IsOlder(versions.fileVer, u"10.0.0.1"))
        return;

    RepairEquipmentTax(database, versions);
    DeleteOrphanedRations(database);
}

// The hook that respells the unit of electricity in files older than the version.
auto UnitRepair(QStringView fixedInVersion, std::vector<ColumnRef> units)
{
    return [fixedInVersion, units = std::move(units)](SqlDatabase& database, const Versions& versions, bool) {
        if (!IsOlder(versions.fileVer, fixedInVersion))
            return;
        for (const ColumnRef unit : units) {
            if (HasColumns(database, {unit}))
                database.Execute(u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(unit.table, unit.column),
                                 {u"kW·h", u"kw.h"});
        }
    };
}

// Setup calls OnBeforeUpgrade at once, so that hook must be assigned before this call.
void SetUpForFile(TKvUpdater& updater, TKvMDBArchiver& file, const DatabaseSchema& schema)
{
    updater.Setup(file.GetConnection(), {schema.version, file.Header().ProgramVersion(), file.GetFileVersion()});
}

bool ExecuteAll(TKvUpdater& updater, const DatabaseSchema& schema, QStringView exceptTable = {})
{
    for (const TableSchema& table : schema.tables) {
        if (table.name != exceptTable)
            updater.AddTable(table);
    }
    return updater.Execute();
}

// The version is written after full success only, so a file with a failed table keeps its old
// version and is tried again next time. Execute also returns false when nothing was due, so
// callers first check NeedsUpgrade or set force.
bool ExecuteForFile(TKvUpdater& updater, TKvMDBArchiver& file, const DatabaseSchema& schema)
{
    if (!ExecuteAll(updater, schema))
        return false;
    file.SetFileVersion(schema.version);
    return true;
}

// Force makes the tables be compared even if the file already has the schema's version; tables
// that match are left as they are. The repair hook still decides by the file's own version.
bool UpgradeLibraryFile(TKvMDBArchiver& file, const DatabaseSchema& schema,
                        decltype(TKvUpdater::OnAfterUpgrade) repair = {})
{
    TKvUpdater updater;
    updater.OnAfterUpgrade = std::move(repair);
    updater.SetForce(true);
    SetUpForFile(updater, file, schema);
    return ExecuteForFile(updater, file, schema);
}

// Uses the updater's default versions, so the upgrade always runs and schema.version is not
// consulted.
bool UpgradeDatabase(SqlDatabase& database, const DatabaseSchema& schema, QStringView exceptTable = {})
{
    TKvUpdater updater;
    updater.Setup(database);
    return ExecuteAll(updater, schema, exceptTable);
}

} // namespace

bool UpgradeProjectFile(TKvMDBArchiver& file)
{
    TKvUpdater updater;
    updater.OnBeforeUpgrade = RepairProject;
    updater.OnAfterUpgrade = UnitRepair(
        u"10.0.1.937",
        {{u"ProjectGLJ", u"Unit"}, {u"GLJList", u"Unit"}, {u"GLJList", u"RUnit"}, {u"MaterialPrice", u"Unit"}});
    SetUpForFile(updater, file, ProjectSchema());
    // Returns true for a current file, whose data repairs have already run during Setup. Asking
    // first spares such a file the wait for the opening check.
    if (!updater.NeedsUpgrade())
        return true;
    // A damaged file is upgraded once it is repaired.
    file.AwaitOpeningCheck();

    const QString progressText = u"正在升级文件"_s;
    StepMainStatusProgress(1, progressText);
    const bool succeeded = ExecuteForFile(updater, file, ProjectSchema());
    StepMainStatusProgress(3, progressText);
    return succeeded;
}

bool UpgradeRationLibFile(TKvMDBArchiver& file)
{
    return UpgradeLibraryFile(file, RationLibSchema(), UnitRepair(u"10.0.1.4", {{u"GLJList", u"Unit"}}));
}

bool UpgradeUnitPriceFile(TKvMDBArchiver& file)
{
    return UpgradeLibraryFile(
        file, UnitPriceSchema(),
        UnitRepair(u"10.0.1.7", {{u"GLJList", u"Unit"}, {u"MaterialPrice", u"Unit"}, {u"MachinePrice", u"Unit"}}));
}

bool UpgradeFeeRateFile(TKvMDBArchiver& file)
{
    return UpgradeLibraryFile(file, FeeRateSchema());
}

bool UpgradeProjectsDatabase(SqlDatabase& database)
{
    const bool succeeded = UpgradeDatabase(database, ProjectsDatabaseSchema());
    // SerialNo may still be missing if the upgrade of Projects failed. One null is enough to
    // renumber the whole table: rows with ID 3 and 8 and SerialNo null and 1 end up with 3 and 8.
    if (HasColumns(database, {{u"Projects", u"SerialNo"}}) &&
        database.QueryValue(u"SELECT COUNT(*) FROM Projects WHERE SerialNo IS NULL").ToInt() > 0) {
        database.Execute(u"UPDATE Projects SET SerialNo = ID");
    }
    return succeeded;
}

bool UpgradeMaterialData(SqlDatabase& database)
{
    return UpgradeDatabase(database, MaterialDataSchema());
}

// "Properties" is neither altered nor created here, although the schema defines it.
bool UpgradeUserGLJLib(SqlDatabase& database)
{
    return UpgradeDatabase(database, UserGLJLibSchema(), u"Properties");
}

bool UpgradeMachineCalcData(SqlDatabase& database)
{
    return UpgradeDatabase(database, MachineCalcDataSchema());
}

bool UpgradeConcreteData(SqlDatabase& database)
{
    return UpgradeDatabase(database, ConcreteDataSchema());
}

} // namespace kovalt
