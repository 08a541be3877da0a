#pragma once

#include "data/dataset/detail/cell.h"
#include "data/dataset/detail/text_pool.h"

#include <QSharedData>

#include <memory>
#include <vector>

namespace kovalt {

class TlmDataRecord;
class TlmDataSet;
class TlmIDTreeNode;

/// A record's number among the living records of its store. Numbers are dense, so they index plain arrays.
using RecordSlot = std::uint32_t;

/// What the records of one opening of a dataset share: the dataset, the field definitions and one copy of each text.
/// It lives as long as any of them.
class RecordStore : public QSharedData
{
public:
    RecordStore(TlmDataSet& dataSet, std::vector<std::shared_ptr<TlmField>> fields);

    /// Null once the dataset has let go of its records: closed, reloaded or destroyed.
    TlmDataSet* DataSet() const { return m_dataSet; }
    void DetachDataSet() { m_dataSet = nullptr; }

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TlmField& Field(int index) const { return *m_fields[index]; }

    /// Equal texts give equal bits; the empty text gives null.
    CellContent Intern(QStringView text);
    void ReserveTexts(qsizetype count) { m_texts.Reserve(count); }
    qsizetype TextCount() const { return m_texts.Count(); }

    RecordSlot Register(TlmDataRecord* record);
    void Unregister(RecordSlot slot);
    /// By slot, with null for a free one.
    const std::vector<TlmDataRecord*>& Records() const { return m_records; }
    TlmDataRecord* RecordAt(RecordSlot slot) const { return m_records[slot]; }

    /// Zero until the provider gives one.
    std::int64_t RowIdAt(RecordSlot slot) const { return slot < m_rowIds.size() ? m_rowIds[slot] : 0; }
    void SetRowIdAt(RecordSlot slot, std::int64_t rowId);

    /// The node of a tree that shows the record, kept here since most records are in no tree.
    TlmIDTreeNode* TreeNodeAt(RecordSlot slot) const { return slot < m_treeNodes.size() ? m_treeNodes[slot] : nullptr; }
    void SetTreeNodeAt(RecordSlot slot, TlmIDTreeNode* node);

private:
    TlmDataSet* m_dataSet;
    std::vector<std::shared_ptr<TlmField>> m_fields;
    TextPool m_texts;
    std::vector<TlmDataRecord*> m_records;
    std::vector<TlmIDTreeNode*> m_treeNodes; // by slot, as far as the last that has one
    std::vector<std::int64_t> m_rowIds;      // by slot, as far as the last that has one: tables without a key
    std::vector<RecordSlot> m_freeSlots;
};

} // namespace kovalt
