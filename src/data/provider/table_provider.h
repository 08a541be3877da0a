#pragma once

#include "data/provider/custom_provider.h"

#include <functional>

namespace kovalt {

class SqlDatabase;

// Loads a dataset from one table, and saves what has changed in one transaction. The dataset may have fewer fields
// than the table has columns, or none, and then it gets them all. Rows load in the order of the table's key, and are
// found again by that key; by their row ID when there is none, or the dataset lacks a part of it.
//
// The connection is needed only while loading and saving. Saving inside a transaction of the caller's counts as done,
// so that transaction must not be rolled back.
class TlmADOProvider : public TlmCustomProvider
{
public:
    explicit TlmADOProvider(QString tableName = {}, SqlDatabase* connection = nullptr);

    // Asked when one record cannot be written. True skips it and saves the others; the record stays unsaved.
    // False, or no hook, fails the save.
    std::function<bool(const Error&)> OnUpdateError;

    SqlDatabase* Connection() const { return m_connection; }
    void SetConnection(SqlDatabase* connection) { m_connection = connection; }

    QStringList GetTableNames() override;
    QStringList GetFieldNames() override;
    // A condition in SQL, such as "FileType = 2". It is the program's own text, never the user's.
    void SetFilter(const QString& filter) override { m_filter = filter; }
    void DefineField(const QString& fieldName) override;

protected:
    bool LoadData() override;
    bool SaveData() override;

private:
    SqlDatabase& Database() const;
    void PrepareFields(const QStringList& key);

    SqlDatabase* m_connection;
    QString m_filter;
};

// Closes the dataset and gives it a provider of its own over the table: Open then loads it, and Save stores it.
TlmADOProvider& BindTable(TlmDataSet& dataSet, SqlDatabase& database, const QString& tableName);
// BindTable and Open.
void OpenTable(TlmDataSet& dataSet, SqlDatabase& database, const QString& tableName);

} // namespace kovalt
