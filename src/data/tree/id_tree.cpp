/*
 * Keeps the core of the tree: its binding to a view, the ID-to-node map, the group of linked trees
 * and the listeners. Activation opens the data, binds the three link fields to positions and loads
 * the nodes; deactivation clears the nodes and leaves the group. Linked trees hold pointers to one
 * another and share the next free ID, so every change of membership is made on both sides.
 */
#include "data/tree/id_tree.h"

#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

TlmIDTree::TlmIDTree()
    : m_root(*this)
{
    m_root.m_expanded = true;
}

TlmIDTree::~TlmIDTree()
{
    // Unlinking comes first so that no other tree replays an edit on this one. When TreeFreed goes
    // out, the nodes are already gone and derived parts are destroyed.
    UnlinkTrees();
    ClearNodes();
    Tell([](IlmIDTreeListener& listener) { listener.TreeFreed(); });
}

void TlmIDTree::SetFieldNames(const QString& key, const QString& parent, const QString& nextSibling)
{
    SetKeyFieldName(key);
    SetParentFieldName(parent);
    SetNextSiblingFieldName(nextSibling);
}

void TlmIDTree::Rename(LinkField& field, const QString& name)
{
    field.name = name;
    // An inactive tree binds its fields when it is activated. An active one only rebinds here,
    // without reloading its nodes.
    if (IsActive())
        Bind(field);
}

void TlmIDTree::Bind(LinkField& field)
{
    const TlmField* const found = DataSet()->FindField(field.name);
    if (!found)
        throw ElmTree(u"Please assign key fields"_s);
    field.position = found->GetIndex();
}

void TlmIDTree::BindKeyFields(bool active)
{
    for (LinkField* field : {&m_key, &m_parent, &m_nextSibling}) {
        if (active)
            Bind(*field);
        else
            field->position = -1;
    }
}

void TlmIDTree::SetDataView(TlmDataView* view)
{
    if (view == m_view)
        return;
    ReplaceView(view);
    if (view && view->Active())
        SetActive(true);
    NotifyDataViewChanged();
}

void TlmIDTree::ReplaceView(TlmDataView* view)
{
    // Deactivation runs while the old view is still set, so the nodes are dropped before their
    // view is exchanged.
    SetActive(false);
    m_view = view;
}

void TlmIDTree::SetActive(bool active)
{
    if (active && !m_active) {
        if (!DataSet())
            throw ElmTree(NoDataMessage());
        OpenData(); // a grid that shows the view may activate the tree meanwhile
    }
    // If opening the data has already activated the tree, the old value equals the new one and the
    // nodes are not loaded a second time.
    if (std::exchange(m_active, active) == active)
        return;
    if (!active) {
        Clear();
        UnlinkTrees();
        return;
    }
    try {
        BindKeyFields(true);
        LoadNodes();
    } catch (...) {
        // A failed load must not leave half a tree that counts as active.
        m_active = false;
        Clear();
        throw;
    }
}

QString TlmIDTree::NoDataMessage() const
{
    return u"lmIDTree.DataView = nil"_s;
}

void TlmIDTree::CheckActive() const
{
    if (!m_view || !m_view->Active())
        throw ElmTree(u"无法在一个关闭的数据集上执行该操作"_s);
}

TlmIDTreeNode* TlmIDTree::FindNode(int id) const
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

TlmIDTreeNode* TlmIDTree::NodeOf(const TlmDataRecord* record) const
{
    if (!record)
        return nullptr;
    // A record remembers a single node, which may belong to another tree over the same records;
    // then the key decides. The final comparison matters for duplicate IDs: of two records with ID
    // 7, only the one its node holds gets that node.
    if (IndexOfNode(record->TreeNode()) >= 0)
        return record->TreeNode();
    const TlmValue key = m_key.position >= 0 ? m_key.Of(*record) : record->ValueByName(m_key.name);
    Node* const node = key ? FindNode(key.GetAsInteger()) : nullptr;
    return node && node->GetRecord() == record ? node : nullptr;
}

std::unique_ptr<TlmIDTreeNode> TlmIDTree::CreateNode()
{
    return std::make_unique<TlmIDTreeNode>(*this);
}

TlmIDTreeNode& TlmIDTree::MakeNode(int id)
{
    std::unique_ptr<Node> node = CreateNode();
    node->m_id = id;
    // Assigning destroys any node already stored under this ID, so callers must rule that out
    // first.
    return *(m_nodes[id] = std::move(node));
}

int TlmIDTree::NewID()
{
    // The ID is not used up: with nodes 5 and 6 and a next ID of 5, this gives 7, and again 7
    // until some node has it.
    SetNextID(m_nextId);
    return m_nextId;
}

void TlmIDTree::SetNextID(int id)
{
    const auto has = [&id](const TlmIDTree* tree) { return tree->m_nodes.contains(id); };
    while (has(this) || std::ranges::any_of(m_linkedTrees, has))
        ++id;
    m_nextId = id;
    for (TlmIDTree* tree : m_linkedTrees)
        tree->m_nextId = id;
}

void TlmIDTree::LinkTree(TlmIDTree& tree, Structure structure)
{
    if (IsLinked() || &tree == this)
        throw ElmTree(u"Can not link by a linked IDTree"_s);
    // Joining one tree joins its whole group. If A and B are linked and C links to A, C lists B
    // and A, and both of them add C.
    m_linkedTrees = tree.m_linkedTrees;
    m_linkedTrees.push_back(&tree);
    for (TlmIDTree* other : m_linkedTrees)
        other->m_linkedTrees.push_back(this);
    if (structure == Structure::Copy)
        CopyStructure(tree);
}

void TlmIDTree::UnlinkTrees()
{
    for (TlmIDTree* tree : std::exchange(m_linkedTrees, {}))
        std::erase(tree->m_linkedTrees, this);
}

void TlmIDTree::ReplayOnLinkedTrees(int id, const std::function<void(TlmIDTree&, Node&)>& edit)
{
    // Iterates over a copy, since an edit may change the links. A negative ID means each tree's
    // root, and trees without the node are skipped.
    for (TlmIDTree* tree : std::vector(m_linkedTrees)) {
        if (Node* const node = tree->NodeOrRoot(id))
            edit(*tree, *node);
    }
}

void TlmIDTree::DisableControls()
{
    ++m_controlsCount;
    if (DataSet())
        DataSet()->DisableControls();
}

void TlmIDTree::EnableControls()
{
    // Only this tree's own disables are undone, so a surplus call cannot release one that somebody
    // else made on the dataset.
    if (m_controlsCount == 0)
        return;
    --m_controlsCount;
    if (DataSet())
        DataSet()->EnableControls();
}

void TlmIDTree::AddListener(IlmIDTreeListener* listener)
{
    if (std::ranges::find(m_listeners, listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TlmIDTree::RemoveListener(IlmIDTreeListener* listener)
{
    std::erase(m_listeners, listener);
}

void TlmIDTree::Tell(const std::function<void(IlmIDTreeListener&)>& notice)
{
    // A listener may remove itself or another one.
    for (IlmIDTreeListener* listener : std::vector(m_listeners)) {
        // The copied list may hold a listener that was removed, and perhaps destroyed, during this
        // round. One added meanwhile hears only later notices.
        if (std::ranges::find(m_listeners, listener) != m_listeners.end())
            notice(*listener);
    }
}

void TlmIDTree::NotifyNodesRemoved(int index, int count)
{
    Tell([&](IlmIDTreeListener& listener) { listener.NodesRemoved(*this, index, count); });
}

void TlmIDTree::NotifyNodesInserted(int index, int count)
{
    Tell([&](IlmIDTreeListener& listener) { listener.NodesInserted(*this, index, count); });
}

void TlmIDTree::NotifyNodesStateChanged(const std::vector<bool>& visible, int index)
{
    Tell([&](IlmIDTreeListener& listener) { listener.NodesStateChanged(*this, visible, index); });
}

void TlmIDTree::NotifyNodesChanged(int index, int count)
{
    Tell([&](IlmIDTreeListener& listener) { listener.NodesChanged(*this, index, count); });
}

void TlmIDTree::NotifyNodeVisibleChanged(TlmIDTreeNode& node)
{
    Tell([&](IlmIDTreeListener& listener) { listener.NodeVisibleChanged(node, node.Visible()); });
}

void TlmIDTree::NotifyDataViewChanged()
{
    Tell([&](IlmIDTreeListener& listener) { listener.DataViewChanged(m_view); });
}

void TlmIDTree::ThrowWrongLinks()
{
    throw ElmTree(u"加入节点的逻辑关系不正确"_s);
}

} // namespace kovalt
