/*
 * Pairs sorted master records with the sorted detail records of equal key, in one forward pass,
 * and answers look-ups on the result. Build gets both lists from the virtual SortedMasters and
 * SortedDetails, then fills m_items and m_positions. The finders read those two members, so they
 * reflect the last Build. Both lists must ascend by the order that Build compares with, as nothing
 * here sorts them.
 */
#include "data/dataset/master_detail_map.h"

#include "data/dataset/dataset.h"
#include "data/dataset/detail/element_at.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

// Only the first of several fields counts: for "Code;Name" the key is the value of Code. An
// unknown field throws in GetValues.
Variant KeyOf(const TlmDataRecord& record, const QString& field)
{
    return record.GetValues(field).value(0);
}

// Relies on an index that already begins with the field; a missing dataset or index throws, and no
// index is made.
RecordList SortedThroughIndex(const TlmDataSet* dataSet, const QString& field, QStringView role)
{
    if (!dataSet)
        throw ElmMasterDetailMap(u"%1DataSet is nil"_s.arg(role));
    const TlmIndex* index = dataSet->IndexList().FindIndexForFields(field);
    if (!index)
        throw ElmMasterDetailMap(u"Can not find %1Index"_s.arg(role));
    return index->GetRecordList();
}

} // namespace

TlmDataRecord* TlmMasterItem::GetDetail(int position) const
{
    return ElementAt(details, position);
}

void TlmMasterDetailMap::Build()
{
    if (m_masterField.isEmpty())
        throw ElmMasterDetailMap(u"MasterField is null"_s);
    if (m_detailField.isEmpty())
        throw ElmMasterDetailMap(u"DetailField is null"_s);
    const RecordList masters = SortedMasters(m_masterField);
    const RecordList details = SortedDetails(m_detailField);

    std::vector<Variant> detailKeys;
    for (const TlmDataRecord* detail : details)
        detailKeys.push_back(OnCompare ? Variant() : KeyOf(*detail, m_detailField));

    m_items.clear();
    m_positions.clear();
    // Masters 1, 2, 2 and details 1, 2, 2, 3: the first 2 moves start from 0 to 1, takes details 1
    // and 2 and breaks at 3. The second 2 begins at 1 again and takes the same two.
    std::size_t start = 0;
    for (TlmDataRecord* master : masters) {
        // MasterCount is read before the item is appended, so it is the new item's position.
        m_positions.emplace(master, MasterCount());
        TlmMasterItem& item = m_items.emplace_back(TlmMasterItem{master, {}});
        const Variant key = OnCompare ? Variant() : KeyOf(*master, m_masterField);
        for (std::size_t at = start; at < details.size(); ++at) {
            const int order = OnCompare ? OnCompare(*master, *details[at]) : CompareVariants(key, detailKeys[at]);
            if (order < 0)
                break;
            if (order == 0)
                item.details.emplace_back(details[at]);
            else if (at == start)
                ++start; // only what is smaller is left behind: a master with the same key gets the same details
        }
    }
}

const TlmMasterItem* TlmMasterDetailMap::GetMasterItem(int position) const
{
    return position >= 0 && position < MasterCount() ? &m_items[position] : nullptr;
}

const TlmMasterItem* TlmMasterDetailMap::FindMasterItem(const TlmDataRecord* master) const
{
    const auto found = m_positions.find(master);
    return found != m_positions.end() ? &m_items[found->second] : nullptr;
}

const TlmMasterItem* TlmMasterDetailMap::FindMasterItemOfDetail(const TlmDataRecord& detail) const
{
    // A linear search by the present key values, so a key edited after Build affects the answer
    // while the item's details stay as they were.
    const Variant key = KeyOf(detail, m_detailField);
    const auto found = std::ranges::find_if(
        m_items, [&](const TlmMasterItem& item) { return KeyOf(*item.record, m_masterField) == key; });
    return found != m_items.end() ? &*found : nullptr;
}

TlmDataRecord* TlmMasterDetailMap::FindMasterRecord(const TlmDataRecord& detail) const
{
    const TlmMasterItem* item = FindMasterItemOfDetail(detail);
    return item ? item->record.get() : nullptr;
}

RecordList TlmDataSetMasterDetailMap::SortedMasters(const QString& field) const
{
    return SortedThroughIndex(m_masters, field, u"Master");
}

RecordList TlmDataSetMasterDetailMap::SortedDetails(const QString& field) const
{
    return SortedThroughIndex(m_details, field, u"Detail");
}

} // namespace kovalt
