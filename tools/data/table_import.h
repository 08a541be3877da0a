#pragma once

#include "data/schema/schema.h"

namespace kovalt::datatool {

// Adds the rows of a CSV text, whose first line names the columns it fills. Throws SourceError, and then adds none.
void ImportCsv(SqlDatabase& database, const TableSchema& table, const QString& text, const QString& fileName);

} // namespace kovalt::datatool
