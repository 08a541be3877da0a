/*
 * Copies the finished example files into the shipped data with the absolute paths inside them
 * turned into macros. Data files are opened and saved through their archivers, the projects
 * database directly, and both pass through RewritePaths, which searches every column of every
 * table. The rewriting happens in the user's folder, and Ship then copies the result.
 */
#include "tools/data/example/portable_files.h"

#include "data/archive/database_archivers.h"
#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/example_project.h"

namespace kovalt::datatool {
namespace {

const QString kSampleFolder = u"{sample}/"_s;

void RewriteColumn(SqlDatabase& database, const QString& table, const QString& column, const ExampleFiles& files)
{
    // Names cannot be bound as parameters, so they are quoted into the text. The WHERE clause
    // leaves rows without the path unwritten, so their numbers and nulls do not become text
    // through REPLACE.
    auto replace = database.Prepare(u"UPDATE %1 SET %2 = REPLACE(%2, ?1, ?2) WHERE INSTR(%2, ?1) > 0"_s.arg(
        QuoteIdentifier(table), QuoteIdentifier(column)));
    for (const auto& [path, shippedPath] : files)
        replace.Run({path, QString(kSampleFolder + shippedPath)});
    // This must come last. With "/u/" as the application path, "/u/p/a" would otherwise become
    // "{app}/p/a" and no longer match its own entry in the files.
    replace.Run({GetAppPath(), u"{app}/"_s});
}

void RewritePaths(SqlDatabase& database, const ExampleFiles& files)
{
    std::vector<std::pair<QString, QString>> columns;
    auto rows = database.Prepare(u"SELECT t.name, c.name FROM sqlite_master t, pragma_table_info(t.name) c "
                                 u"WHERE t.type = 'table' ORDER BY 1, 2");
    // The list is read to its end before the first update, so the schema query is not running
    // while tables change.
    while (rows.Step())
        columns.emplace_back(rows.TextAt(0), rows.TextAt(1));

    SqlTransaction transaction(database);
    for (const auto& [table, column] : columns)
        RewriteColumn(database, table, column, files);
    transaction.Commit();
}

std::unique_ptr<TKvMDBArchiver> ArchiverFor(const QString& path)
{
    if (IsProjectFile(path))
        return std::make_unique<TKvProjectFileArchiver>();
    if (IsUnitPriceFile(path))
        return std::make_unique<TKvUnitPriceFileArchiver>();
    // Whatever is neither a project nor a unit-price file is taken for a fee-rate file.
    return std::make_unique<TKvFeeRateFileArchiver>();
}

void RewriteDataFile(const QString& path, const ExampleFiles& files)
{
    const auto archiver = ArchiverFor(path);
    if (!archiver->SetFileName(path) || !archiver->OpenFile())
        throw FileError(u"cannot open %1"_s.arg(path));
    RewritePaths(archiver->GetConnection(), files);
    if (!archiver->SaveChecked())
        throw FileError(u"cannot save %1"_s.arg(path));
}

/// To the place in the shipped data that corresponds to `userPath` in the user's folder.
void Ship(const QString& source, const QString& userPath, const QString& shippedFolder)
{
    // Cuts the application path off the front, so `userPath` must begin with it: "/u/x/y" under
    // "/u/" gives "x/y".
    const QString target = WithTrailingSlash(shippedFolder) + userPath.mid(GetAppPath().size());
    CreateFolder(ExtractFilePath(target));
    CopyFileSafely(source, target);
}

} // namespace

void ShipPortably(const ExampleFiles& files, const QString& shippedFolder)
{
    for (const auto& [path, shippedPath] : files) {
        RewriteDataFile(path, files);
        // Expanding the macro gives the place where the rewritten paths will later point.
        Ship(path, ExpandPathMacros(kSampleFolder + shippedPath), shippedFolder);
    }

    const QString catalogue = TKvConfigInfo::GetProjectsDatabaseFileName();
    {
        SqlDatabase database(catalogue, SqlDatabase::Mode::ReadWrite);
        RewritePaths(database, files);
        // Rebuilds the file so that freed pages do not keep the old paths. SQLite refuses this
        // inside a transaction, so it follows the commit in RewritePaths; the block then closes
        // the database before the copy.
        database.Execute(u"VACUUM");
    }
    Ship(catalogue, FirstProjectsDatabaseFileName(), shippedFolder);
}

} // namespace kovalt::datatool
