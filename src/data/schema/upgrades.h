#pragma once

namespace kovalt {

class SqlDatabase;
class TKvMDBArchiver;

// Each brings an open database to the schema of its kind. False, after a warning, when a table could not be upgraded.

// These also raise the header's FileVersion, which reaches the file with its next save.
// A project of the current version is only cleared of orphaned rations and their rows.
bool UpgradeProjectFile(TKvMDBArchiver& file);
bool UpgradeRationLibFile(TKvMDBArchiver& file);
bool UpgradeUnitPriceFile(TKvMDBArchiver& file);
bool UpgradeFeeRateFile(TKvMDBArchiver& file);

// These write nothing to a database that is up to date.
bool UpgradeProjectsDatabase(SqlDatabase& database);
bool UpgradeMaterialData(SqlDatabase& database);
// Never adds the table "Properties", whose absence marks a library that is too old.
bool UpgradeUserGLJLib(SqlDatabase& database);
bool UpgradeMachineCalcData(SqlDatabase& database);
bool UpgradeConcreteData(SqlDatabase& database);

} // namespace kovalt
