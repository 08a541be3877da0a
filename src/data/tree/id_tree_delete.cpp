/*
 * Takes a branch, or just the rows below a node, out of the tree and deletes the records too where
 * asked. Remove does this tree first and then repeats the removal on the linked trees, which keep
 * the records. RemoveRows holds on to the removed nodes until their records are gone, so that
 * PutBack can return them after a failure.
 */
#include "data/tree/id_tree.h"

#include <QScopeGuard>

#include <algorithm>
#include <ranges>

namespace kovalt {

bool TlmIDTree::DeleteNode(TlmIDTreeNode* node)
{
    if (!node || !CanDelete(node))
        return false;
    node->Delete();
    return true;
}

void TlmIDTree::DeleteChildren(TlmIDTreeNode* node)
{
    if (node)
        node->DeleteChildren();
}

void TlmIDTree::Remove(Node& node, Removal removal, NodeRecords records)
{
    // Read now, since removing a whole branch destroys the node.
    const int id = node.ID();
    RemoveRows(node, removal, records);
    ReplayOnLinkedTrees(id, [&](TlmIDTree& tree, Node& twin) { tree.RemoveRows(twin, removal, NodeRecords::Keep); });
}

void TlmIDTree::RemoveRows(Node& node, Removal removal, NodeRecords records)
{
    const bool whole = removal == Removal::WholeBranch;
    const int first = node.FlatIndex() + (whole ? 0 : 1);
    // A node in row 4 whose branch ends in row 7 gives rows 4 to 7 as a whole branch and 5 to 7
    // for its children; for a leaf without its own row, count is 0.
    const int count = node.LastRow() + 1 - first;
    if (count == 0)
        return;
    const RecordPtr nextCurrent = CurrentAfterRemoval(first, count);
    Node* const previous = whole ? node.PrevSibling() : nullptr;

    std::vector<RemovedNode> removed;
    for (Node* row : Nodes().subspan(first, count))
        removed.push_back({std::move(m_nodes.extract(row->ID()).mapped()), row->ParentOrRoot(), row->NextSiblingID()});
    if (whole)
        node.Detach();
    else
        node.DetachChildren();
    m_rows.Take(first, count);

    try {
        if (records == NodeRecords::Delete) {
            // The sibling before the branch now has another next sibling, which its record must
            // name.
            WriteNodes({previous});
            DeleteRecords(removed, nextCurrent.get());
        }
    } catch (...) {
        NotifyNodesRemoved(first, count);
        PutBack(removed);
        throw;
    }
    NotifyNodesRemoved(first, count);
}

/// The view's current record if it stays, else that of the row after the removed ones, or of the row before.
TlmDataRecord* TlmIDTree::CurrentAfterRemoval(int first, int count) const
{
    TlmDataRecord* const current = m_view ? m_view->CurrentRecord() : nullptr;
    const int row = IndexOfNode(NodeOf(current));
    if (row < first || row >= first + count)
        return current;
    // Of 10 rows, removing 4 to 6 picks row 7, and removing 7 to 9 picks row 6.
    const Node* const neighbour = GetNode(first + count < Count() ? first + count : first - 1);
    return neighbour ? neighbour->GetRecord() : nullptr;
}

/// Children go before their parents, so that undo brings the parents back first.
void TlmIDTree::DeleteRecords(const std::vector<RemovedNode>& removed, TlmDataRecord* nextCurrent)
{
    const auto forget = qScopeGuard([this] {
        if (m_view)
            m_view->SetPendingCurrentRecord(nullptr);
    });
    for (const RemovedNode& entry : removed | std::views::reverse) {
        if (m_view && &entry == &removed.front())
            m_view->SetPendingCurrentRecord(nextCurrent);
        WriteNode(entry.node.get(), NodeWrite::Deleted);
    }
}

/// After a deletion has failed half way, the nodes whose records are still there return to their places.
void TlmIDTree::PutBack(std::vector<RemovedNode>& removed)
{
    for (const RemovedNode& entry : removed)
        entry.node->DetachChildren();
    // Deletion ran from the back. If it failed at entry 2 of 0 to 4, entries 3 and 4 have lost
    // their records, and base() ends the range just behind entry 2.
    const auto lastKept = std::ranges::find_if(removed | std::views::reverse, [](const RemovedNode& entry) {
        return entry.node->GetRecord() && entry.node->GetRecord()->IsInDataSet();
    });
    NodeList toWrite;
    for (RemovedNode& entry : std::ranges::subrange(removed.begin(), lastKept.base())) {
        Node& node = *entry.node;
        m_nodes[node.ID()] = std::move(entry.node);
        // Parents stand before their children in the list, so the parent is back already. A next
        // sibling that is still out is not found; the node then goes last, and that sibling
        // follows it.
        AddChild(*entry.parent, entry.parent->OwnChildOrNull(FindNode(entry.nextSiblingId)), node);
        toWrite.insert(toWrite.end(), {node.PrevSibling(), &node});
    }
    WriteNodes(toWrite);
}

} // namespace kovalt
