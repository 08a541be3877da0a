/*
 * Builds the tree from the records of the view, or copies it from a linked tree. Loading makes all
 * nodes first, then turns the stored parent and sibling IDs into links, and last lists the nodes
 * in preorder. Listeners learn of the new rows in one notice, when the structure is complete.
 */
#include "data/tree/id_tree.h"

#include "data/dataset/guards.h"
#include "data/tree/stored_order.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace kovalt {

void TlmIDTree::LoadNodes()
{
    const QScopedValueRollback loading(m_updating, true);
    ClearNodes();
    {
        // Released at the end of this block, before the listeners are told.
        const ControlsLock lock(*DataSet());
        const NodeList loaded = ReadNodes();
        LinkLoadedNodes(loaded);
        RebuildFlatList();
        for (Node* node : loaded) {
            if (node->GetRecord())
                NodeLoaded(*node);
        }
    }
    if (Count() > 0)
        NotifyNodesInserted(0, Count());
    AfterLoad();
}

/// The nodes of the view's records, not yet linked; a placeholder follows the first record that names it.
TlmIDTree::NodeList TlmIDTree::ReadNodes()
{
    NodeList withRecords;
    m_nodes.reserve(m_view->RecordCount());
    for (TlmDataRecord& record : m_view->Records()) {
        if (!FilterRecord(record))
            continue;
        const int id = m_key.Of(record).GetAsInteger();
        if (id == m_parent.Of(record).GetAsInteger())
            ThrowWrongLinks();
        // The last record with an ID keeps the node. If three records have ID 5, the first two go
        // to m_duplicates, where RenumberDuplicates finds them.
        Node* node = FindNode(id);
        if (!node)
            node = withRecords.emplace_back(&MakeNode(id));
        else
            m_duplicates.push_back(node->GetRecord());
        node->SetRecord(&record);
    }

    NodeList nodes;
    for (Node* node : withRecords) {
        nodes.push_back(node);
        const int parentId = m_parent.Of(*node->GetRecord()).GetAsInteger();
        // Asked in a second pass, as a parent's record may come after its child's. MakeNode
        // registers the placeholder, so the next child with that parent finds it.
        if (!MeansTopLevel(parentId) && !FindNode(parentId))
            nodes.push_back(&MakeNode(parentId));
    }
    return nodes;
}

void TlmIDTree::LinkLoadedNodes(const NodeList& nodes)
{
    // Until the flat list is built, it holds the nodes in the order in which they were read.
    for (Node* node : nodes)
        m_rows.Append(*node);
    const auto positionOf = [this](const LinkField& field, const Node& node) {
        const int id = node.GetRecord() ? field.Of(*node.GetRecord()).GetAsInteger() : kNoNode;
        return id < 0 ? -1 : IndexOfNode(FindNode(id));
    };
    std::vector<StoredLinks> links;
    // With IDs 10, 20 and 30 read in this order, a node 20 that has parent 10 and next sibling 30
    // gives {0, 2}.
    for (const Node* node : nodes)
        links.push_back({positionOf(m_parent, *node), positionOf(m_nextSibling, *node)});

    // Comes before SiblingOrder, which works on the links with the rings already broken.
    std::vector<int> inRings = BreakParentCycles(links);
    std::vector<int> openedRings;
    for (const int position : SiblingOrder(links, &openedRings)) {
        const int parent = links[position].parent;
        (parent < 0 ? m_root : *nodes[parent]).Attach(*nodes[position]);
    }
    inRings.insert(inRings.end(), openedRings.begin(), openedRings.end());
    for (const int position : inRings)
        m_inRings.push_back(nodes[position]->ID());
}

void TlmIDTree::RebuildFlatList()
{
    // Drops the reading order, whose positions are no longer needed once the nodes are attached.
    m_rows.TakeFrom(0);
    for (Node* node = m_root.FirstChild(); node; node = node->NextInPreorder()) {
        m_rows.Append(*node);
        RefreshVisible(*node);
    }
}

void TlmIDTree::CopyStructure(const TlmIDTree& source)
{
    const QScopedValueRollback loading(m_updating, true);
    ClearNodes();
    // The source lists parents before children, so the parent's copy is there when FindNode asks
    // for it. The records are shared, not copied.
    for (const Node* original : source.Nodes()) {
        Node& node = MakeNode(original->ID());
        node.SetRecord(original->GetRecord());
        (original->Parent() ? *FindNode(original->ParentID()) : m_root).Attach(node);
    }
    RebuildFlatList();

    NodeList byId(Nodes().begin(), Nodes().end());
    std::ranges::sort(byId, {}, &Node::ID);
    for (Node* node : byId) {
        if (node->GetRecord())
            NodeLoaded(*node);
    }
    if (Count() > 0)
        NotifyNodesInserted(0, Count());
}

// The nodes leave the root and the rows before m_nodes destroys them, and the count is taken
// beforehand for the notice.
void TlmIDTree::ClearNodes()
{
    m_duplicates.clear();
    m_inRings.clear();
    const int count = Count();
    m_root.DetachChildren();
    m_rows.TakeFrom(0);
    m_nodes.clear();
    if (count > 0)
        NotifyNodesRemoved(0, count);
}

void TlmIDTree::Clear()
{
    const QScopedValueRollback clearing(m_updating, true);
    ClearNodes();
    BindKeyFields(false);
}

} // namespace kovalt
