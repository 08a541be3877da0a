/*
 * Maintains a flat list of the nodes in display order next to the ownership tree, and tells
 * listeners of changes by position. Nodes call List and Unlist when they enter or leave, which
 * keep m_nodes and the nodes' m_index in step. A tree that listens to another repeats its changes
 * in TreeChanged, relying on both having matching nodes at the same positions.
 */
#include "foundation/containers/tree.h"

#include "platform/strings.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace kovalt {
namespace {

void MoveToLevel(TYqTreeNode& node, int level)
{
    while (node.GetLevel() != level) {
        // Stops when a move is refused, or the loop would never end.
        if (!(node.GetLevel() > level ? node.UpLevel() : node.DownLevel()))
            return;
    }
}

} // namespace

TYqTree::TYqTree()
    : m_createNode(MakeTreeNode<TYqTreeNode>)
    , m_isStrict(true)
{
}

TYqTree::TYqTree(NodeFactory createNode)
    : m_createNode(std::move(createNode))
{
}

TYqTreeNode& TYqTree::GetNode(int index) const
{
    if (TYqTreeNode* node = GetNodeOrNil(index))
        return *node;
    throw EYqTree(u"Index out of Bounds (%1)"_s.arg(index));
}

TYqTreeNode* TYqTree::GetNodeOrNil(int index) const
{
    return index >= 0 && index < GetCount() ? m_nodes[index] : nullptr;
}

TYqTreeNode& TYqTree::AddChild(TYqTreeNode* parent, int index)
{
    return (parent ? *parent : m_root).AddChildAt(index);
}

void TYqTree::AddListener(IYqTreeListener& listener)
{
    if (std::ranges::count(m_listeners, &listener) == 0)
        m_listeners.push_back(&listener);
}

void TYqTree::RemoveListener(IYqTreeListener& listener)
{
    std::erase(m_listeners, &listener);
}

void TYqTree::TreeChanged(TYqTree& source, TreeChange change, int index)
{
    // When two trees listen to each other, a change repeated here must not echo back to its
    // source. The guard restores the earlier value on an exception too.
    const QScopedValueRollback<IYqTreeListener*> mirroring(m_mirroredSource, &source);
    switch (change) {
    case TreeChange::Inserted:
        MirrorInsertion(index, source.GetNode(index).GetLevel());
        break;
    case TreeChange::Removed:
        GetNode(index).Remove();
        break;
    case TreeChange::Level:
        MoveToLevel(GetNode(index), source.GetNode(index).GetLevel());
        break;
    case TreeChange::Reloaded:
        Clear();
        for (int position = 0; position < source.GetCount(); ++position)
            MirrorInsertion(position, source.GetNode(position).GetLevel());
        break;
    case TreeChange::Visible:
    case TreeChange::Expanded:
        break;
    }
}

void TYqTree::Notify(TreeChange change, int index)
{
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    for (IYqTreeListener* listener : std::vector(m_listeners)) {
        if (listener != m_mirroredSource)
            listener->TreeChanged(*this, change, index);
    }
}

void TYqTree::List(TYqTreeNode& node, int position)
{
    m_nodes.insert(m_nodes.begin() + position, &node);
    RenumberFrom(position);
    Notify(TreeChange::Inserted, position);
}

void TYqTree::Unlist(int first, int last)
{
    // Runs backwards so that children leave before their parent: for positions 2 to 4 a mirroring
    // tree hears 4, 3, 2 and removes one leaf each time. Forwards, its first removal would take
    // the whole subtree.
    for (int position = last; position >= first; --position) {
        Notify(TreeChange::Removed, position);
        m_nodes.erase(m_nodes.begin() + position);
    }
    RenumberFrom(first);
}

void TYqTree::RenumberFrom(int position)
{
    for (; position < GetCount(); ++position)
        m_nodes[position]->m_index = position;
}

void TYqTree::MirrorInsertion(int position, int level)
{
    TYqTreeNode* before = GetNodeOrNil(position - 1);
    if (!before || before->GetLevel() < level) {
        AddChild(before, 0);
        return;
    }
    // Climbs to the sibling that the new node follows: after nodes of levels 0, 1, 2, a new node
    // of level 1 goes behind the second one.
    while (before->GetLevel() > level)
        before = before->Parent();
    AddChild(before->Parent(), before->GetIndexInParent() + 1);
}

} // namespace kovalt
