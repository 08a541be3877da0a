#pragma once

#include "platform/sqlite.h"

// What the libraries share in reading their files.

namespace kovalt {

class TlmDataSet;

/// A copy in memory of a plain database file, which can be upgraded without touching the file. Throws SqlError.
std::unique_ptr<SqlDatabase> ReadDatabaseFile(const QString& fileName);

/// Opens a dataset on the table of its name, first adding the columns that an older file lacks.
void OpenLibraryTable(TlmDataSet& dataSet, SqlDatabase& database);
/// The same for a dataset that is never saved and outlives the database.
void ReadLibraryTable(TlmDataSet& dataSet, SqlDatabase& database);

template <typename RowReader>
void ForEachRow(SqlDatabase& database, QStringView sql, RowReader read)
{
    SqlStatement query = database.Prepare(sql);
    while (query.Step())
        read(std::as_const(query));
}

/// Whether the file is there; if not, the user gets a hint.
bool CheckLibraryFileExists(const QString& fileName, QStringView hint = u"抱歉！找不到文件:");
/// False for a file that is marked read-only or lies in a folder that cannot be written.
bool CanReplaceFile(const QString& fileName);

} // namespace kovalt
