#pragma once

#include <QStringList>

namespace kovalt {

class TlmDataSet;

/// The storage that a dataset loads from and saves to. A provider that is destroyed while it still has a dataset calls
/// TlmDataSet::ReleaseProvider.
class IlmProvider
{
public:
    virtual ~IlmProvider() = default;

    virtual void SetDataSet(TlmDataSet* dataSet) = 0;
    /// Forgets the dataset without calling it.
    virtual void DetachDataSet() = 0;

    virtual QStringList GetFieldNames() = 0;
    /// The filter of the next load; empty for none.
    virtual void SetFilter(const QString& filter) = 0;
    /// Copies the stored definition of a column into the dataset's field of that name.
    virtual void DefineField(const QString& fieldName) = 0;

    /// Adds the fields if the dataset has none, then each row with TlmDataSet::AppendStoredRecord and the record's
    /// Load functions. False means failure.
    virtual bool Load() = 0;
    /// Writes TlmDataSet::DeletedRecords and ChangedRecords, and once they are committed calls AcceptChanges.
    /// False means failure.
    virtual bool Save() = 0;
};

} // namespace kovalt
