/*
 * Adds nodes with their records, and writes the tree's links back to the fields of the records. An
 * addition creates and fills the record first, then InsertNode links a node for it here, stores
 * the links of the neighbours and links a twin in the linked trees. Link changes reach the records
 * through WriteNode, which tells the listeners first and edits a record just when its stored links
 * differ from the tree's.
 */
#include "data/tree/id_tree.h"

#include "data/dataset/guards.h"

namespace kovalt {

bool TlmIDTree::CanInsert(int, int) const
{
    return true;
}

TlmIDTreeNode* TlmIDTree::Add(int parentId, int nextSiblingId)
{
    return AddRecordNode(parentId, nextSiblingId, EditState::Closed);
}

TlmIDTreeNode* TlmIDTree::AddRecordNode(int parentId, int nextSiblingId, EditState edit)
{
    return AddWithRecord(std::nullopt, parentId, nextSiblingId, edit);
}

TlmIDTreeNode* TlmIDTree::InsertWithID(int id, int parentId, int nextSiblingId, EditState edit)
{
    return AddWithRecord(id, parentId, nextSiblingId, edit);
}

TlmIDTreeNode* TlmIDTree::AddWithRecord(std::optional<int> id, int parentId, int nextSiblingId, EditState edit)
{
    CheckActive();
    if (!CanInsert(parentId, nextSiblingId))
        return nullptr;
    if (m_key.position < 0)
        BindKeyFields(true); // the nodes were copied from a linked tree

    const Node* const parent = NodeOrRoot(parentId);
    // A sibling that is not a child of this parent counts as none, so the record stores kNoNode
    // and the node goes last.
    const int nextId = Node::IdOf(parent ? parent->OwnChildOrNull(FindNode(nextSiblingId)) : nullptr);
    const auto fill = [&](TlmDataRecord& record) {
        if (id)
            m_key.Of(record).SetAsInteger(*id);
        m_parent.Of(record).SetAsInteger(parentId);
        m_nextSibling.Of(record).SetAsInteger(nextId);
        if (m_autoCreateKey)
            m_key.Of(record).SetAsInteger(NewID());
        InitNewRecord(record);
        // Checked after InitNewRecord, which may have changed the key; a node cannot be its own
        // parent.
        if (m_key.Of(record).GetAsInteger() == parentId)
            ThrowWrongLinks();
    };
    TlmDataRecord* const record = CreateRecord(fill, edit);
    if (!record || !record->IsInDataSet())
        return nullptr;
    // The ID is taken from the record, because it may come from the caller, from NewID or from
    // InitNewRecord.
    return InsertNode(m_key.Of(*record).GetAsInteger(), parentId, nextId, record, WriteBack::Yes);
}

TlmDataRecord* TlmIDTree::CreateRecord(const FillRecord& fill, EditState edit)
{
    TlmDataRecord* const record = m_view->AppendRecord(EditState::Open);
    if (!record)
        return nullptr;
    // The edit ends outside the group, since its handlers may change other records.
    const RecordEdit adding(*record, EditState::Open);
    const HistoryGroup group(*DataSet(), *record);
    fill(*record);
    // Begun before the guard ends its own edit, for a caller who wants the record left open.
    if (edit == EditState::Open)
        record->BeginUpdate();
    return record;
}

void TlmIDTree::ModifyRecord(TlmDataRecord& record, const FillRecord& fill)
{
    // Declared before the group, so the group closes first and the edit ends after it.
    const RecordEdit edit(record);
    const HistoryGroup group(*DataSet(), record);
    fill(record);
}

void TlmIDTree::DeleteRecord(TlmDataRecord& record)
{
    m_view->DeleteRecord(&record);
}

// Links a record under an ID. If the ID has a node already, that node takes the record and moves
// to the new place.
TlmIDTreeNode* TlmIDTree::InsertNode(int id, int parentId, int nextSiblingId, TlmDataRecord* record,
                                     WriteBack writeBack)
{
    const Node* const existing = FindNode(id);
    const Node* const parent = FindNode(parentId);
    // If node 5 exists and 8 lies below it, putting 5 under 8 would close a ring.
    if (id == parentId || (existing && parent && parent->IsDescendantOf(existing)))
        ThrowWrongLinks();
    // Noted before the move, which gives this neighbour another next sibling to store.
    Node* const formerNeighbour = existing ? existing->PrevSibling() : nullptr;

    Node& node = LinkNode(id, parentId, nextSiblingId, record);
    if (writeBack == WriteBack::Yes && existing) {
        WriteNodes({formerNeighbour, node.PrevSibling(), &node});
    } else if (writeBack == WriteBack::Yes) {
        WriteNodes({node.PrevSibling()});
        WriteNode(&node, NodeWrite::Added);
        WriteNodes({node.Parent()});
    }
    // Runs over a copy of the list, so a listener that links or unlinks a tree does not upset the
    // loop. The twins write nothing, as the record is shared.
    for (TlmIDTree* tree : std::vector(m_linkedTrees))
        tree->LinkNode(id, parentId, nextSiblingId, record);
    return &node;
}

TlmIDTreeNode& TlmIDTree::LinkNode(int id, int parentId, int nextSiblingId, TlmDataRecord* record)
{
    Node* parent = NodeOrRoot(parentId);
    if (!parent && MeansTopLevel(parentId))
        parent = &m_root;
    // An unknown parent ID, say 12, gets a placeholder 12 without a record at the end of the top
    // level, and the node goes below it.
    if (!parent)
        AddChild(m_root, nullptr, *(parent = &MakeNode(parentId)));
    Node* const before = parent->OwnChildOrNull(FindNode(nextSiblingId));

    Node* const existing = FindNode(id);
    Node& node = existing ? *existing : MakeNode(id);
    node.SetRecord(record);
    // An existing node that is to stand before itself stays where it is.
    if (!existing)
        AddChild(*parent, before, node);
    else if (before != &node)
        Announce(Relocate(node, *parent, before), node);
    return node;
}

// Adds one row, so the child must come without descendants. The row is worked out before
// attaching, while the parent's branch does not yet count the child, and visibility after it,
// since it depends on the parent.
void TlmIDTree::AddChild(Node& parent, Node* before, Node& child)
{
    const int row = parent.RowOfNewChild(before);
    m_rows.Insert(row, child);
    parent.Attach(child, before);
    RefreshVisible(child);
    NotifyNodesInserted(row, 1);
    NotifyNodeVisibleChanged(child);
}

void TlmIDTree::WriteNode(TlmIDTreeNode* node, NodeWrite kind)
{
    if (IsUpdating() || !node)
        return;
    Tell([&](IlmIDTreeListener& listener) { listener.NodeWritten(node->ID(), kind); });
    if (!DataSet())
        return;

    TlmDataRecord* const record = node->GetRecord();
    const bool stored = record && record->IsInDataSet();
    if (kind == NodeWrite::Deleted) {
        if (stored)
            DeleteRecord(*record);
        // Marks the record as gone, which PutBack relies on after a failure. A deleted node is no
        // longer in the rows, hence the return before its row is announced.
        node->SetRecord(nullptr);
        return;
    }
    if (kind == NodeWrite::Links && stored && HasStaleLinks(*node))
        StoreLinks(*node);
    NotifyNodesChanged(node->FlatIndex(), 1);
}

bool TlmIDTree::HasStaleLinks(const Node& node)
{
    // A tree whose nodes were copied from a linked one may not have bound its fields yet.
    if (m_key.position < 0)
        BindKeyFields(true);
    const TlmDataRecord* const record = node.GetRecord();
    return record && (m_parent.Of(*record).GetAsInteger() != node.ParentID() ||
                      m_nextSibling.Of(*record).GetAsInteger() != node.NextSiblingID());
}

void TlmIDTree::StoreLinks(const Node& node)
{
    ModifyRecord(*node.GetRecord(), [&](TlmDataRecord& edited) {
        m_parent.Of(edited).SetAsInteger(node.ParentID());
        m_nextSibling.Of(edited).SetAsInteger(node.NextSiblingID());
    });
}

// Null entries are skipped, so callers can list neighbours that may not exist.
void TlmIDTree::WriteNodes(const NodeList& nodes)
{
    for (Node* node : nodes) {
        if (node)
            WriteNode(node, NodeWrite::Links);
    }
}

std::vector<TlmIDTreeNode*> TlmIDTree::StaleNodes()
{
    CheckActive();
    NodeList stale;
    for (Node* node : Nodes()) {
        if (HasStaleLinks(*node))
            stale.push_back(node);
    }
    return stale;
}

int TlmIDTree::CheckAndRepair()
{
    const NodeList stale = StaleNodes();
    WriteNodes(stale);
    return static_cast<int>(stale.size());
}

void TlmIDTree::RenumberDuplicates(const std::function<int()>& newId)
{
    CheckActive();
    // The list is emptied before the loop. newId must give unused IDs: with a used one, InsertNode
    // would hand that node this record in place of its own.
    for (TlmDataRecord* record : std::exchange(m_duplicates, {})) {
        const int id = newId();
        ModifyRecord(*record, [&](TlmDataRecord& edited) { m_key.Of(edited).SetAsInteger(id); });
        InsertNode(id, m_parent.Of(*record).GetAsInteger(), m_nextSibling.Of(*record).GetAsInteger(), record,
                   WriteBack::Yes);
    }
}

void TlmIDTree::WriteAllNodes()
{
    WriteNodes({Nodes().begin(), Nodes().end()});
}

} // namespace kovalt
