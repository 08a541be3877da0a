#pragma once

#include <QStringList>

namespace kovalt {

class SqlDatabase;
class TlmDataSet;

// Writes the dataset's deleted, changed and new records to the table, all or none. Only when they are committed does
// the dataset forget them. Throws ElmProvider.
void WriteChanges(TlmDataSet& dataSet, SqlDatabase& database, const QString& table);

QStringList FieldNamesOf(const TlmDataSet& dataSet);

} // namespace kovalt
