#pragma once

#include "data/tree/preorder_node.h"

#include <memory>

namespace kovalt {

class TlmDataRecord;

class TlmTreeNode : public PreorderNode<TlmTreeNode>
{
public:
    TlmDataRecord* GetRecord() const { return m_record; }
    /// Whatever the builder of the tree wants to find again from the node.
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }

private:
    friend class TlmTree;

    TlmTreeNode(const RowList& rows, TlmDataRecord* record)
        : PreorderNode(rows)
        , m_record(record)
    {
    }

    TlmDataRecord* m_record;
    void* m_data = nullptr;
};

/// Arranges records in a hierarchy for a walk from top to bottom. It neither owns the records nor writes to them.
class TlmTree
{
public:
    /// A null parent means the top level. The node comes last unless `before` is a child of the parent.
    TlmTreeNode* Add(TlmTreeNode* parent, TlmTreeNode* before, TlmDataRecord* record);
    void Clear();

    int Count() const { return m_rows.Count(); }
    TlmTreeNode* GetNode(int index) const { return m_rows.At(index); }
    TlmTreeNode* FirstNode() const { return m_root.FirstChild(); }
    std::span<TlmTreeNode* const> Nodes() const { return m_rows.Nodes(); }

private:
    TlmTreeNode::RowList m_rows;
    TlmTreeNode m_root{m_rows, nullptr};
    std::vector<std::unique_ptr<TlmTreeNode>> m_nodes;
};

} // namespace kovalt
