#include "data/schema/upgrades.h"

#include "data/archive/database_archivers.h"
#include "data/schema/schemas.h"
#include "data/schema/updater.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/version.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

using Versions = TKvUpdater::Versions;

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

void DeleteOrphans(SqlDatabase& database, ColumnRef link, QStringView ownerTable, QStringView condition = u"1")
{
    if (!HasColumns(database, {link, {ownerTable, u"ID"}}))
        return;
    // Each owner is looked up once, not once for each of its rows.
    const QString orphans =
        u"FROM %1 WHERE %4 AND (%2 IS NULL OR %2 IN (SELECT Owner FROM (SELECT DISTINCT %2 AS Owner "
        u"FROM %1) WHERE NOT EXISTS (SELECT 1 FROM %3 WHERE %3.ID = Owner)))"_s.arg(link.table, link.column, ownerTable,
                                                                                    condition);
    // Most files have none, and a look writes nothing, so it need not wait for others who read the file.
    if (database.QueryValue(u"SELECT EXISTS (SELECT 1 "_s + orphans + u")"_s).ToBool())
        database.Execute(u"DELETE "_s + orphans);
}

void RepairProject(SqlDatabase& database, const Versions& versions)
{
    if (IsOlder(versions.fileVer, u"10.0.0.1"))
        return;

    RepairEquipmentTax(database, versions);
    if (HasColumns(database, {{u"RationCalcList", u"FTItemFlag"}})) {
        DeleteOrphans(database, {u"RationCalcList", u"BillsItemID"}, u"Bills", u"IFNULL(FTItemFlag, 0) = 0");
        DeleteOrphans(database, {u"RationCalcList", u"BillsItemID"}, u"FTBills", u"FTItemFlag = 1");
    }
    for (const QStringView table : {u"GLJList", u"FZAdjust", u"XSAdjust", u"PBAdjust"})
        DeleteOrphans(database, {table, u"RationID"}, u"RationCalcList");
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

bool ExecuteForFile(TKvUpdater& updater, TKvMDBArchiver& file, const DatabaseSchema& schema)
{
    if (!ExecuteAll(updater, schema))
        return false;
    file.SetFileVersion(schema.version);
    return true;
}

bool UpgradeLibraryFile(TKvMDBArchiver& file, const DatabaseSchema& schema,
                        decltype(TKvUpdater::OnAfterUpgrade) repair = {})
{
    TKvUpdater updater;
    updater.OnAfterUpgrade = std::move(repair);
    updater.SetForce(true);
    SetUpForFile(updater, file, schema);
    return ExecuteForFile(updater, file, schema);
}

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
