/*
 * Keeps a map from ID to node beside the tree, so that nodes can be found and placed by ID. Nodes
 * enter the map in SetID, called by Add or by Notify when automatic numbering is on, and leave it
 * when renumbered or destroyed. The map belongs to the tree, so it must outlive the nodes.
 */
#include "foundation/containers/id_tree.h"

#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

int IDOf(const TYqTreeNode* node)
{
    return node ? static_cast<const TYqIDTreeNode*>(node)->GetID() : TYqIDTreeNode::kNoID;
}

} // namespace

TYqIDTreeNode::~TYqIDTreeNode()
{
    LeaveIndex();
}

void TYqIDTreeNode::SetID(int id)
{
    // Claiming the new ID first means that a clash throws with the node's old ID and entry
    // untouched. LeaveIndex must run before m_id changes, as it looks up the old one.
    const auto [entry, isNew] = NodesById().try_emplace(id, this);
    if (entry->second != this)
        throw EYqTree(u"已经存在ID为%1的节点"_s.arg(id));
    if (isNew && id != m_id) {
        LeaveIndex();
        m_id = id;
    }
}

int TYqIDTreeNode::GetParentID() const
{
    return IDOf(Parent());
}

int TYqIDTreeNode::GetNextSiblingID() const
{
    return IDOf(GetNextSibling());
}

std::map<int, TYqIDTreeNode*>& TYqIDTreeNode::NodesById() const
{
    return static_cast<TYqIDTree&>(Tree()).m_nodesById;
}

void TYqIDTreeNode::LeaveIndex()
{
    auto& nodes = NodesById();
    if (const auto entry = nodes.find(m_id); entry != nodes.end() && entry->second == this)
        nodes.erase(entry);
}

TYqIDTree::TYqIDTree(NodeFactory createNode)
    : TYqTree(std::move(createNode))
{
}

TYqIDTree::~TYqIDTree()
{
    Clear(); // while the nodes can still reach the index
}

TYqIDTreeNode& TYqIDTree::Add(int id, int parentId, int nextSiblingId)
{
    // Checked before AddChild, because SetID would throw only once the node is in the tree.
    if (FindNode(id))
        throw EYqTree(u"ID为%1的节点已经存在"_s.arg(id));
    TYqTreeNode* parent = FindNode(parentId);
    const TYqTreeNode* next = FindNode(nextSiblingId);
    const int index = next && next->Parent() == parent ? next->GetIndexInParent() : TYqTreeNode::kAtEnd;
    auto& node = static_cast<TYqIDTreeNode&>(AddChild(parent, index));
    node.SetID(id);
    return node;
}

TYqIDTreeNode* TYqIDTree::FindNode(int id) const
{
    const auto found = m_nodesById.find(id);
    return found == m_nodesById.end() ? nullptr : found->second;
}

void TYqIDTree::Notify(TreeChange change, int index)
{
    if (change == TreeChange::Inserted && m_autoId) {
        // With automatic IDs, Add(5, -1) on a new tree numbers the node 0 and then 5; the next
        // automatic ID is max(1, 5 + 1) = 6.
        if (!m_nodesById.empty())
            m_nextId = std::max(m_nextId, m_nodesById.rbegin()->first + 1);
        static_cast<TYqIDTreeNode&>(GetNode(index)).SetID(m_nextId++);
    }
    TYqTree::Notify(change, index);
}

} // namespace kovalt
