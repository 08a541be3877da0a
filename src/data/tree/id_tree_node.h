#pragma once

#include "data/dataset/record.h"
#include "data/tree/preorder_node.h"

namespace kovalt {

class TlmIDTree;

/// The ID of no node: the parent of the top level, and the sibling after the last.
inline constexpr int kNoNode = -1;

/// What becomes of the records of nodes that are deleted.
enum class NodeRecords { Delete, Keep };

/// One record's place in an ID tree. PreorderNode has the ways to its relatives; typed_tree.h helps with subclasses.
class TlmIDTreeNode : public PreorderNode<TlmIDTreeNode>
{
public:
    explicit TlmIDTreeNode(TlmIDTree& tree);
    virtual ~TlmIDTreeNode();

    TlmIDTree& Tree() const { return m_tree; }
    int ID() const { return m_id; }
    int ParentID() const { return IdOf(Parent()); }
    int NextSiblingID() const { return IdOf(NextSibling()); }
    int PrevSiblingID() const { return IdOf(PrevSibling()); }
    static int IdOf(const TlmIDTreeNode* node) { return node ? node->m_id : kNoNode; }

    /// Null for a placeholder: a top-level node that stands for a parent ID which no record has.
    TlmDataRecord* GetRecord() const { return m_record.get(); }
    Variant GetFieldValue(QStringView fieldName) const;
    /// Makes its record the current one of the tree's view.
    virtual bool MakeCurrent();

    /// Whether every ancestor is expanded.
    bool Visible() const { return m_visible; }
    bool ExpandedFlag() const { return m_expanded; }
    bool GetExpanded() const { return m_expanded && m_visible; }
    /// Expanding opens the ancestors too. A node without children cannot be collapsed.
    void SetExpanded(bool expanded);
    /// True when the node was in the other state.
    virtual bool Expand();
    virtual bool Collapse();
    virtual bool CanExpand() const { return true; }
    virtual bool CanCollapse() const { return true; }

    virtual bool CanUpLevel() const;
    virtual bool CanDownLevel() const;
    virtual bool CanMoveUp() const;
    virtual bool CanMoveDown() const;

    // Each is false when its test refuses. They write the records and file a TlmTreeOperation for undo.
    /// The node goes behind its parent, and the siblings that followed it become its children.
    virtual bool UpLevel();
    /// The node becomes the last child of the sibling before it.
    virtual bool DownLevel();
    virtual bool MoveUp();
    virtual bool MoveDown();

    /// Destroys this node and its descendants, in linked trees too, without asking CanDelete.
    virtual void Delete(NodeRecords records = NodeRecords::Delete);
    void DeleteChildren(NodeRecords records = NodeRecords::Delete);

private:
    friend class TlmIDTree;

    void SetRecord(TlmDataRecord* record);

    TlmIDTree& m_tree;
    RecordPtr m_record;
    int m_id = kNoNode;
    bool m_expanded;
    bool m_visible = true;
};

} // namespace kovalt
