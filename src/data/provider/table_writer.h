#pragma once

#include <QStringList>

#include <functional>

namespace kovalt {

class Error;
class SqlDatabase;
class TlmDataSet;

// Writes the dataset's deleted, changed and new records to the table, all or none, except those that the hook (if
// there is one) lets it skip. Only when they are committed does the dataset forget them. Throws ElmProvider.
void WriteChanges(TlmDataSet& dataSet, SqlDatabase& database, const QString& table,
                  const std::function<bool(const Error&)>& skipFailedRecord);

QStringList FieldNamesOf(const TlmDataSet& dataSet);

} // namespace kovalt
