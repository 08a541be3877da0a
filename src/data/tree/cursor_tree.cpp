/*
 * Lays an ID tree over a cursor. Creating, changing and deleting records goes through the cursor,
 * which is first moved to the record concerned, and the cursor's own RecordChanged signal comes
 * back as a virtual call on the tree. A private listener, registered with the tree for its whole
 * life, passes notices on to whichever callbacks are set.
 */
#include "data/tree/cursor_tree.h"

#include "platform/strings.h"

namespace kovalt {

bool TWqIDTreeNode::MakeCurrent()
{
    auto& tree = static_cast<TWqIDTree&>(Tree());
    return tree.IsActive() ? tree.GotoRow(FlatIndex()) : TlmIDTreeNode::MakeCurrent();
}

void TWqIDTreeNode::Delete(NodeRecords records)
{
    auto& tree = static_cast<TWqIDTree&>(Tree());
    // The row is read first because the deletion destroys this node, and only locals may be used
    // afterwards. Deleting row 3 with two descendants removes rows 3 to 5, so the cursor goes to
    // the former row 6, now row 3.
    const int row = FlatIndex();
    TlmIDTreeNode::Delete(records);
    tree.GotoRow(row);
}

class TWqIDTree::Hooks : public IlmIDTreeListener
{
public:
    explicit Hooks(TWqIDTree& tree)
        : m_tree(tree)
    {
    }

    void NodesRemoved(TlmIDTree&, int index, int count) override { Call(m_tree.OnNodesRemoved, index, count); }
    void NodesInserted(TlmIDTree&, int index, int count) override { Call(m_tree.OnNodesInserted, index, count); }
    void NodesChanged(TlmIDTree&, int index, int count) override { Call(m_tree.OnNodesChanged, index, count); }
    void NodeWritten(int id, NodeWrite kind) override { Call(m_tree.OnNodeWritten, id, kind); }
    void NodeVisibleChanged(TlmIDTreeNode& node, bool visible) override
    {
        Call(m_tree.OnNodeVisibleChanged, node, visible);
    }

private:
    static void Call(const auto& hook, auto&&... arguments)
    {
        if (hook)
            hook(arguments...);
    }

    TWqIDTree& m_tree;
};

TWqIDTree::TWqIDTree()
    : m_hooks(std::make_unique<Hooks>(*this))
{
    AddListener(m_hooks.get());
}

TWqIDTree::~TWqIDTree()
{
    // The connection's context is the cursor, which may outlive the tree, and its lambda holds a
    // bare pointer to the tree.
    QObject::disconnect(m_following);
    // The base destructor still sends a notice, and by then the hooks are destroyed.
    RemoveListener(m_hooks.get());
}

void TWqIDTree::SetDataSet(DataCursor* cursor)
{
    if (cursor == m_cursor)
        return;
    ReplaceView(cursor ? &cursor->View() : nullptr);
    QObject::disconnect(m_following);
    m_cursor = cursor;
    if (cursor)
        m_following = QObject::connect(cursor, &DataCursor::RecordChanged, cursor, [this] { RecordChanged(); });
    NotifyDataViewChanged();
}

bool TWqIDTree::GotoRow(int index)
{
    const TlmIDTreeNode* const node = GetNode(index);
    return !node || (m_cursor && m_cursor->GotoRecord(node->GetRecord()));
}

std::unique_ptr<TlmIDTreeNode> TWqIDTree::CreateNode()
{
    return std::make_unique<TWqIDTreeNode>(*this);
}

void TWqIDTree::AfterLoad()
{
    GotoRow(0);
}

void TWqIDTree::NotifyNodesStateChanged(const std::vector<bool>& visible, int index)
{
    for (TlmIDTreeNode* node : Nodes().subspan(index, visible.size()))
        NotifyNodeVisibleChanged(*node);
}

TlmDataRecord* TWqIDTree::CreateRecord(const FillRecord& fill, EditState edit)
{
    TlmDataRecord& record = m_cursor->Append(fill);
    if (edit == EditState::Open && m_cursor->GotoRecord(&record))
        m_cursor->Edit();
    return &record;
}

void TWqIDTree::ModifyRecord(TlmDataRecord& record, const FillRecord& fill)
{
    // The write has to visit the record, so the cursor's place and state are kept and restored.
    // Any state but Browse is resumed with Edit.
    const RecordPtr current = m_cursor->Current();
    const bool wasEditing = m_cursor->GetState() != DataCursor::State::Browse;
    if (!m_cursor->GotoRecord(&record))
        return;
    m_cursor->Modify(fill);
    if (m_cursor->GotoRecord(current.get()) && wasEditing)
        m_cursor->Edit();
}

void TWqIDTree::DeleteRecord(TlmDataRecord& record)
{
    if (m_cursor->Current() == &record || m_cursor->GotoRecord(&record))
        m_cursor->Delete();
}

QString TWqIDTree::NoDataMessage() const
{
    return u"WqIDTree.DataSet = nil"_s;
}

} // namespace kovalt
