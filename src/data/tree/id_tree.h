#pragma once

#include "data/dataset/data_view.h"
#include "data/tree/id_tree_listener.h"
#include "data/tree/id_tree_node.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <unordered_map>

namespace kovalt {

/// What a move files in the dataset's history, once before its records are written and once after. The history's hooks
/// answer it with RestoreNodePosition: undo takes `Before` to the old place, redo takes `After` to the new one.
struct TlmTreeOperation
{
    enum class Phase { Before = 0, After = 1 };

    Phase phase = Phase::Before;
    int nodeId = kNoNode;
    int oldParentId = kNoNode;
    int oldNextSiblingId = kNoNode;
    int newParentId = kNoNode;
    int newNextSiblingId = kNoNode;
};

/// Whether an edit of the tree is written to the records. Undo and redo restore the records themselves.
enum class WriteBack { No, Yes };

/// The records of a view as a tree, linked by three integer fields: own ID, parent's ID and next sibling's ID.
/// Every edit keeps those fields right, tells the listeners, and is repeated in the linked trees.
/// Wherever a place is given by IDs, a next sibling that is not a child of the parent means "last".
class TlmIDTree
{
public:
    TlmIDTree();
    virtual ~TlmIDTree();
    Q_DISABLE_COPY_MOVE(TlmIDTree)

    const QString& KeyFieldName() const { return m_key.name; }
    const QString& ParentFieldName() const { return m_parent.name; }
    const QString& NextSiblingFieldName() const { return m_nextSibling.name; }
    void SetKeyFieldName(const QString& name) { Rename(m_key, name); }
    void SetParentFieldName(const QString& name) { Rename(m_parent, name); }
    void SetNextSiblingFieldName(const QString& name) { Rename(m_nextSibling, name); }
    /// All three at once.
    void SetFieldNames(const QString& key, const QString& parent, const QString& nextSibling);

    TlmDataView* DataView() const { return m_view; }
    /// Loads at once from a view that is open.
    void SetDataView(TlmDataView* view);
    /// True opens the view and loads the nodes; false drops the nodes and the links to other trees.
    void SetActive(bool active);
    bool IsActive() const { return m_active && m_view && m_view->Active(); }
    /// Whether it is loading or being cleared.
    bool IsUpdating() const { return m_updating; }

    bool ExpandNewNodes() const { return m_expandNewNodes; }
    void SetExpandNewNodes(bool expand) { m_expandNewNodes = expand; }
    /// Whether Add gives the new record a NewID.
    bool AutoCreateKey() const { return m_autoCreateKey; }
    void SetAutoCreateKey(bool create) { m_autoCreateKey = create; }
    bool MoveEnabled() const { return m_moveEnabled; }
    void SetMoveEnabled(bool enabled) { m_moveEnabled = enabled; }

    int Count() const { return m_rows.Count(); }
    /// Every node, each before its children. Valid until the structure changes.
    std::span<TlmIDTreeNode* const> Nodes() const { return m_rows.Nodes(); }
    std::span<TlmIDTreeNode* const> TopLevelNodes() const { return m_root.Children(); }
    TlmIDTreeNode* GetNode(int index) const { return m_rows.At(index); }
    TlmIDTreeNode* FirstNode() const { return m_root.FirstChild(); }
    /// The node in the last row.
    TlmIDTreeNode* LastNode() const { return GetNode(Count() - 1); }
    TlmIDTreeNode* FindNode(int id) const;
    /// Unlike the record's own TreeNode, this is right when several trees show the record.
    TlmIDTreeNode* NodeOf(const TlmDataRecord* record) const;
    /// The row, or -1. A deleted node is destroyed: remember IDs, not nodes, across deletions.
    int IndexOfNode(const TlmIDTreeNode* node) const { return node && &node->Tree() == this ? node->FlatIndex() : -1; }

    /// Only a stored row: it stays as it is when nodes come, go or move.
    int GetSelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index) { m_selectedIndex = index; }
    TlmIDTreeNode* GetSelectedNode() const { return GetNode(m_selectedIndex); }

    virtual bool CanInsert(int parentId, int nextSiblingId) const;
    virtual bool CanDelete(const TlmIDTreeNode* node) const { return node != nullptr; }

    // A new record with its node; null when CanInsert or a handler of the dataset refuses.
    virtual TlmIDTreeNode* Add(int parentId, int nextSiblingId = kNoNode);
    /// With EditState::Open the caller ends the record's edit, or takes it all back with the node's Delete.
    TlmIDTreeNode* AddRecordNode(int parentId, int nextSiblingId, EditState edit);
    TlmIDTreeNode* InsertWithID(int id, int parentId, int nextSiblingId = kNoNode, EditState edit = EditState::Closed);
    /// Links a node for a record that exists. A node that already has the ID moves there with its descendants.
    TlmIDTreeNode* InsertNode(int id, int parentId, int nextSiblingId, TlmDataRecord* record, WriteBack writeBack);
    /// The lowest free ID that is not below the last one given out.
    int NewID();
    void SetNextID(int id);

    /// With its descendants and all their records; false when CanDelete refuses.
    virtual bool DeleteNode(TlmIDTreeNode* node);
    bool DeleteNodeByID(int id) { return DeleteNode(FindNode(id)); }
    void DeleteChildren(TlmIDTreeNode* node);

    /// Puts a node with its descendants anywhere outside them. With write-back it can be undone like any move.
    void MoveNode(int id, int parentId, int nextSiblingId, WriteBack writeBack = WriteBack::Yes);
    void ExchangeNodes(TlmIDTreeNode& a, TlmIDTreeNode& b);
    /// Puts a node at one of the two places of a TlmTreeOperation, with what UpLevel does to the following siblings.
    void RestoreNodePosition(int id, int parentId, int nextSiblingId, WriteBack writeBack = WriteBack::No);

    virtual void WriteNode(TlmIDTreeNode* node, NodeWrite kind);
    void WriteAllNodes();
    /// Rewrites the records whose stored links differ from the tree as it stands, and gives their number.
    int CheckAndRepair();
    /// Those nodes.
    std::vector<TlmIDTreeNode*> StaleNodes();
    /// The IDs of the records that the last load found in a ring of parents or of siblings, and took out of it.
    const std::vector<int>& RingIDs() const { return m_inRings; }
    /// The records that the last load left out because a later record has the same ID. Valid until the view's
    /// records change.
    const std::vector<TlmDataRecord*>& DuplicateRecords() const { return m_duplicates; }
    /// Gives each of those a new ID from the source and links it where it says it belongs.
    void RenumberDuplicates(const std::function<int()>& newId);

    /// Expands the nodes above the level and collapses those at it; the top level is 0.
    void ExpandToLevel(int level);
    int ExpandLevel() const { return m_expandLevel; }

    /// Joins the trees over the same records that share their IDs and repeat each other's edits.
    enum class Structure { Keep, Copy };
    void LinkTree(TlmIDTree& tree, Structure structure);
    void UnlinkTrees();
    bool IsLinked() const { return !m_linkedTrees.empty(); }

    void AddListener(IlmIDTreeListener* listener);
    void RemoveListener(IlmIDTreeListener* listener);
    /// The dataset's own two, nested. Prefer ControlsLock.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsCount > 0; }

protected:
    virtual std::unique_ptr<TlmIDTreeNode> CreateNode();
    virtual void BindKeyFields(bool active);
    /// Whether a record of the view becomes a node.
    virtual bool FilterRecord(TlmDataRecord&) { return true; }
    /// For each node with a record, in the view's order, once the whole tree stands.
    virtual void NodeLoaded(TlmIDTreeNode&) {}
    virtual void AfterLoad() {}
    /// A new record has its links and is still inside its edit.
    virtual void InitNewRecord(TlmDataRecord&) {}

    virtual void NotifyNodesRemoved(int index, int count);
    virtual void NotifyNodesInserted(int index, int count);
    virtual void NotifyNodesStateChanged(const std::vector<bool>& visible, int index);
    void NotifyNodesChanged(int index, int count);
    void NotifyNodeVisibleChanged(TlmIDTreeNode& node);

    // How the tree reaches its records.
    using FillRecord = std::function<void(TlmDataRecord&)>;
    virtual void OpenData() { m_view->Open(); }
    virtual TlmDataRecord* CreateRecord(const FillRecord& fill, EditState edit);
    virtual void ModifyRecord(TlmDataRecord& record, const FillRecord& fill);
    virtual void DeleteRecord(TlmDataRecord& record);
    /// Whether a stored parent ID that no record has means the top level rather than a lost parent.
    virtual bool MeansTopLevel(int parentId) const { return parentId < 0; }
    virtual QString NoDataMessage() const;
    /// Takes another view and stays inactive.
    void ReplaceView(TlmDataView* view);
    void NotifyDataViewChanged();

private:
    friend class TlmIDTreeNode;
    using Node = TlmIDTreeNode;
    using NodeList = std::vector<Node*>;

    struct LinkField
    {
        QString name;
        int position = -1;

        TlmValue Of(const TlmDataRecord& record) const { return record.GetValue(position); }
    };
    /// What is left to do after the links of a node have changed.
    struct Moved
    {
        NodeList toWrite;    // may hold nulls
        NodeList toAnnounce; // their rows have another node or another visibility than before
    };
    /// A change of links that can be made again in a linked tree.
    using Relink = std::function<Moved(TlmIDTree&, Node&)>;
    enum class Removal { WholeBranch, OnlyChildren };
    struct RemovedNode
    {
        std::unique_ptr<Node> node;
        Node* parent;
        int nextSiblingId;
    };

    // id_tree.cpp
    void Rename(LinkField& field, const QString& name);
    void Bind(LinkField& field);
    void CheckActive() const;
    [[noreturn]] static void ThrowWrongLinks();
    TlmDataSet* DataSet() const { return m_view ? m_view->DataSet() : nullptr; }
    Node& MakeNode(int id);
    Node* NodeOrRoot(int id) { return id < 0 ? &m_root : FindNode(id); }
    void Tell(const std::function<void(IlmIDTreeListener&)>& notice);
    void ReplayOnLinkedTrees(int id, const std::function<void(TlmIDTree&, Node&)>& edit);

    // id_tree_load.cpp
    void LoadNodes();
    NodeList ReadNodes();
    void LinkLoadedNodes(const NodeList& nodes);
    void CopyStructure(const TlmIDTree& source);
    void RebuildFlatList();
    void ClearNodes();
    void Clear();

    // id_tree_edit.cpp
    Node* AddWithRecord(std::optional<int> id, int parentId, int nextSiblingId, EditState edit);
    Node& LinkNode(int id, int parentId, int nextSiblingId, TlmDataRecord* record);
    void AddChild(Node& parent, Node* before, Node& child);
    void WriteNodes(const NodeList& nodes);
    bool HasStaleLinks(const Node& node);
    void StoreLinks(const Node& node);

    // id_tree_delete.cpp
    void Remove(Node& node, Removal removal, NodeRecords records);
    void RemoveRows(Node& node, Removal removal, NodeRecords records);
    TlmDataRecord* CurrentAfterRemoval(int first, int count) const;
    void DeleteRecords(const std::vector<RemovedNode>& removed, TlmDataRecord* nextCurrent);
    void PutBack(std::vector<RemovedNode>& removed);

    // id_tree_move.cpp
    NodeList Rearrange(Node& node, Node& parent, const Node* before, const std::function<void()>& relink);
    Moved Relocate(Node& node, Node& parent, Node* before);
    Moved DoUpLevel(Node& node);
    Moved DoDownLevel(Node& node);
    Moved DoMoveUp(Node& node);
    Moved DoMoveDown(Node& node);
    Moved DoRestore(Node& node, Node& parent, Node* next);
    void Announce(const Moved& moved, const Node& node);
    bool Step(Node& node, const Relink& relink);
    void MoveTo(Node& node, Node& parent, Node* next, WriteBack writeBack);
    void AnnounceAndReplay(const Moved& moved, Node& node, const Relink& relink);

    // id_tree_expand.cpp
    void ExpandNode(Node& node);
    void CollapseNode(Node& node);
    static bool RefreshVisible(Node& node);
    void RefreshRowsBelow(Node& node);

    bool m_expandNewNodes = false;
    bool m_autoCreateKey = false;
    bool m_moveEnabled = true;
    bool m_active = false;
    bool m_updating = false;
    int m_selectedIndex = -1;
    int m_expandLevel = 0;
    int m_nextId = 0;
    int m_controlsCount = 0;

    QPointer<TlmDataView> m_view;
    LinkField m_key;
    LinkField m_parent;
    LinkField m_nextSibling;

    Node::RowList m_rows;
    Node m_root;
    std::unordered_map<int, std::unique_ptr<Node>> m_nodes;
    std::vector<IlmIDTreeListener*> m_listeners;
    std::vector<TlmIDTree*> m_linkedTrees;
    std::vector<TlmDataRecord*> m_duplicates;
    std::vector<int> m_inRings;
};

} // namespace kovalt
