/*
 * Keeps two flags for each node: its own expanded state, and whether all its ancestors are open.
 * Changes set the expanded flags first and then refresh the rows below in preorder, because a
 * row's visibility is read from its parent's.
 */
#include "data/tree/id_tree.h"

namespace kovalt {

/// True when the node's visibility has changed.
bool TlmIDTree::RefreshVisible(Node& node)
{
    const bool visible = node.ParentOrRoot()->GetExpanded();
    return std::exchange(node.m_visible, visible) != visible;
}

void TlmIDTree::RefreshRowsBelow(Node& node)
{
    std::vector<bool> visible;
    for (Node* row : node.Descendants()) {
        RefreshVisible(*row);
        visible.push_back(row->Visible());
    }
    if (!visible.empty())
        NotifyNodesStateChanged(visible, node.FlatIndex() + 1);
}

void TlmIDTree::ExpandNode(Node& node)
{
    if (!node.CanExpand())
        return;
    Node* topmost = nullptr;
    // Climbs to the nearest ancestor that is already open or refuses to expand. Refreshing below
    // the topmost node opened covers the levels under it in one pass.
    for (Node* level = &node; level && !level->GetExpanded() && level->CanExpand(); level = level->Parent()) {
        level->m_expanded = true;
        topmost = level;
    }
    if (topmost)
        RefreshRowsBelow(*topmost);
    NotifyNodesChanged(node.FlatIndex(), 1);
}

void TlmIDTree::CollapseNode(Node& node)
{
    if (!node.CanCollapse() || !node.HasChildren())
        return;
    node.m_expanded = false;
    RefreshRowsBelow(node);
    NotifyNodesChanged(node.FlatIndex(), 1);
}

// With level 2, nodes of lower levels open, those of level 2 close, and deeper ones keep their
// flags.
void TlmIDTree::ExpandToLevel(int level)
{
    m_expandLevel = level;
    for (Node* node : Nodes()) {
        const int depth = node->Level();
        if (depth < level && node->CanExpand())
            node->m_expanded = true;
        else if (depth == level && node->HasChildren() && node->CanCollapse())
            node->m_expanded = false;
    }
    RefreshRowsBelow(m_root);
    if (Count() > 0)
        NotifyNodesChanged(0, Count());
}

} // namespace kovalt
