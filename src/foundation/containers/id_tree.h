#pragma once

#include "foundation/containers/tree.h"

#include <map>

namespace kovalt {

/// A node of a TYqIDTree.
class TYqIDTreeNode : public TYqTreeNode
{
public:
    static constexpr int kNoID = -1;

    using TYqTreeNode::TYqTreeNode;
    ~TYqIDTreeNode() override;

    int GetID() const { return m_id; }
    /// Throws EYqTree when another node has the ID.
    void SetID(int id);
    int GetParentID() const;
    int GetNextSiblingID() const;

private:
    std::map<int, TYqIDTreeNode*>& NodesById() const;
    void LeaveIndex();

    int m_id = kNoID;
};

/// A tree whose nodes have unique IDs, so that it can be built from rows of ID, parent ID and next sibling ID.
class TYqIDTree : public TYqTree
{
public:
    /// The factory must make nodes derived from TYqIDTreeNode.
    explicit TYqIDTree(NodeFactory createNode = MakeTreeNode<TYqIDTreeNode>);
    ~TYqIDTree() override;

    /// An unknown parent means the top level, and an unknown sibling the end. Throws EYqTree when the ID is taken.
    TYqIDTreeNode& Add(int id, int parentId, int nextSiblingId = TYqIDTreeNode::kNoID);
    TYqIDTreeNode* FindNode(int id) const;

    /// Whether a new node is numbered above all IDs given so far; on at first.
    void SetAutoID(bool isOn) { m_autoId = isOn; }

protected:
    void Notify(TreeChange change, int index) override;

private:
    friend class TYqIDTreeNode;

    std::map<int, TYqIDTreeNode*> m_nodesById;
    bool m_autoId = true;
    int m_nextId = 0;
};

} // namespace kovalt
