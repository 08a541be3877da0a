/*
 * Gives records small numbers and keeps side arrays indexed by them. Freed numbers are handed out
 * again, last freed first, before the array of records grows, so Unregister must wipe what the old
 * holder left.
 */
#include "data/dataset/detail/record_store.h"

namespace kovalt {

RecordStore::RecordStore(TlmDataSet& dataSet, std::vector<std::shared_ptr<TlmField>> fields)
    : m_dataSet(&dataSet)
    , m_fields(std::move(fields))
{
}

CellContent RecordStore::Intern(QStringView text)
{
    if (text.isEmpty())
        return {};
    return {std::bit_cast<CellBits>(&m_texts.Intern(text)), false};
}

RecordSlot RecordStore::Register(TlmDataRecord* record)
{
    if (m_freeSlots.empty()) {
        m_records.push_back(record);
        return static_cast<RecordSlot>(m_records.size() - 1);
    }
    const RecordSlot slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_records[slot] = record;
    return slot;
}

void RecordStore::Unregister(RecordSlot slot)
{
    m_records[slot] = nullptr;
    // The side arrays may end before this slot, which then has nothing to wipe.
    if (slot < m_treeNodes.size())
        m_treeNodes[slot] = nullptr;
    if (slot < m_rowIds.size())
        m_rowIds[slot] = 0;
    m_freeSlots.push_back(slot);
}

void RecordStore::SetRowIdAt(RecordSlot slot, std::int64_t rowId)
{
    if (slot >= m_rowIds.size()) {
        // RowIdAt already answers zero past the end. Setting 7 at slot 5 of an empty array makes
        // it six long.
        if (rowId == 0)
            return;
        m_rowIds.resize(slot + 1);
    }
    m_rowIds[slot] = rowId;
}

void RecordStore::SetTreeNodeAt(RecordSlot slot, TlmIDTreeNode* node)
{
    if (slot >= m_treeNodes.size()) {
        if (!node)
            return;
        m_treeNodes.resize(slot + 1);
    }
    m_treeNodes[slot] = node;
}

} // namespace kovalt
