#pragma once

#include "data/dataset/provider.h"
#include "platform/errors.h"

namespace kovalt {

class ElmProvider : public Error
{
public:
    using Error::Error;
};

// What all providers share: the link to their dataset, which closes when its provider goes.
class TlmCustomProvider : public IlmProvider
{
public:
    ~TlmCustomProvider() override;
    Q_DISABLE_COPY_MOVE(TlmCustomProvider)

    const QString& TableName() const { return m_tableName; }
    // Another table closes the dataset.
    void SetTableName(const QString& name);
    virtual QStringList GetTableNames() = 0;

    void SetDataSet(TlmDataSet* dataSet) override;
    void DetachDataSet() override { m_dataSet = nullptr; }
    bool Load() override;
    bool Save() override;

protected:
    explicit TlmCustomProvider(QString tableName);

    TlmDataSet& DataSet() const;
    virtual bool LoadData() = 0;
    virtual bool SaveData() = 0;

private:
    TlmDataSet* m_dataSet = nullptr;
    QString m_tableName;
};

// For a dataset that lives in memory only.
class TlmMemoryProvider : public TlmCustomProvider
{
public:
    explicit TlmMemoryProvider(QString name = {});

    QStringList GetTableNames() override { return {TableName()}; }
    QStringList GetFieldNames() override { return {}; }
    void SetFilter(const QString&) override {}
    void DefineField(const QString&) override {}

protected:
    bool LoadData() override { return true; }
    bool SaveData() override { return true; }
};

// Gives the dataset a memory provider of its own name, and opens it.
void OpenInMemory(TlmDataSet& dataSet);

} // namespace kovalt
