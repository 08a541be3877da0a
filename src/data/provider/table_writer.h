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

/// Whether the stored rows are found by their row ID: when the table has no key, or the dataset lacks a key column.
bool IsAddressedByRowId(const TlmDataSet& dataSet, const QStringList& keyColumns);

} // namespace kovalt
