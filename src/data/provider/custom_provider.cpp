#include "data/provider/custom_provider.h"

#include "data/dataset/dataset.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <utility>

namespace kovalt {

TlmCustomProvider::TlmCustomProvider(QString tableName)
    : m_tableName(std::move(tableName))
{
}

TlmCustomProvider::~TlmCustomProvider()
{
    TlmDataSet* dataSet = std::exchange(m_dataSet, nullptr);
    if (dataSet && dataSet->Provider() == this)
        dataSet->ReleaseProvider();
}

void TlmCustomProvider::SetTableName(const QString& name)
{
    if (SameText(name, m_tableName))
        return;
    m_tableName = name;
    if (m_dataSet) {
        m_dataSet->Close();
        m_dataSet->SetTableName(name);
    }
}

void TlmCustomProvider::SetDataSet(TlmDataSet* dataSet)
{
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->SetTableName(m_tableName);
}

bool TlmCustomProvider::Load()
{
    DataSet().SetTableName(m_tableName);
    return LoadData();
}

bool TlmCustomProvider::Save()
{
    DataSet().CheckActive();
    return SaveData();
}

TlmDataSet& TlmCustomProvider::DataSet() const
{
    if (!m_dataSet)
        throw ElmProvider(u"No dataset assigned"_s);
    return *m_dataSet;
}

TlmMemoryProvider::TlmMemoryProvider(QString name)
    : TlmCustomProvider(std::move(name))
{
}

void OpenInMemory(TlmDataSet& dataSet)
{
    dataSet.SetProvider(std::make_unique<TlmMemoryProvider>(dataSet.Name()));
    dataSet.Open();
}

} // namespace kovalt
