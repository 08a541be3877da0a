#include "data/tree/record_tree.h"

namespace kovalt {

TlmTreeNode* TlmTree::Add(TlmTreeNode* parent, TlmTreeNode* before, TlmDataRecord* record)
{
    TlmTreeNode& owner = parent ? *parent : m_root;
    TlmTreeNode& node = *m_nodes.emplace_back(new TlmTreeNode(m_rows, record));
    before = owner.OwnChildOrNull(before);
    m_rows.Insert(owner.RowOfNewChild(before), node);
    owner.Attach(node, before);
    return &node;
}

void TlmTree::Clear()
{
    m_root.DetachChildren();
    m_rows.TakeFrom(0);
    m_nodes.clear();
}

} // namespace kovalt
