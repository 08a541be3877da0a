/*
 * Adds up one field over the index entries that match a key. The index is looked up by name in
 * each call, and the sum takes the type of the values as they come.
 */
#include "data/dataset/aggregator.h"

#include "data/dataset/dataset.h"

namespace kovalt {

namespace {

Variant Add(const Variant& sum, const Variant& value)
{
    if (value.IsNull())
        return {};
    // The value's type decides, not the sum's: the integer 0 that Sum starts with becomes Currency
    // at the first money value.
    if (value.GetType() == Variant::Type::Currency)
        return sum.ToCurrency() + value.ToCurrency();
    if (value.GetType() == Variant::Type::Integer)
        return sum.ToInt64() + value.ToInt64();
    return sum.ToDouble() + value.ToDouble();
}

} // namespace

TlmAggregator::TlmAggregator(const TlmDataSet* dataSet, QString indexName)
    : m_dataSet(dataSet)
    , m_indexName(std::move(indexName))
{
}

Variant TlmAggregator::Sum(const KeyValues& key, QStringView fieldName) const
{
    Variant sum = 0;
    const TlmIndex* index = m_dataSet && m_dataSet->Active() ? m_dataSet->FindIndex(m_indexName) : nullptr;
    if (!index)
        return sum;
    const int field = m_dataSet->Fields().PositionsOf(fieldName).at(0);
    for (const TlmDataRecord& record : index->Range(key)) {
        sum = Add(sum, record.GetValue(field).GetAsVariant());
        if (sum.IsNull())
            break;
    }
    return sum;
}

} // namespace kovalt
