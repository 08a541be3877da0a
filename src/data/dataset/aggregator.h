#pragma once

#include "data/dataset/record.h"

namespace kovalt {

/// Sums a field over the records that share a key of an index.
class TlmAggregator
{
public:
    TlmAggregator(const TlmDataSet* dataSet, QString indexName);

    /// 0 when there are no such records or the dataset is closed; null when one of the values is null.
    Variant Sum(const KeyValues& key, QStringView fieldName) const;

private:
    const TlmDataSet* m_dataSet;
    QString m_indexName;
};

} // namespace kovalt
