#pragma once

#include "foundation/containers/tree_node.h"

#include <functional>

namespace kovalt {

enum class TreeChange { Inserted = 0, Removed = 1, Visible = 2, Level = 3, Expanded = 4, Reloaded = 6 };

class IYqTreeListener
{
public:
    virtual ~IYqTreeListener() = default;
    /// `index` is a position in the display order. A node that is being removed is still found there.
    virtual void TreeChanged(TYqTree& source, TreeChange change, int index) = 0;
};

/// A tree of plain objects, with no table behind it, that also keeps its nodes in display order.
/// As a listener of another tree it mirrors that tree's shape.
class TYqTree : public IYqTreeListener
{
public:
    using NodeFactory = std::function<std::unique_ptr<TYqTreeNode>(TYqTree&)>;

    /// A strict tree of plain nodes.
    TYqTree();
    /// Not strict: unknown field names read as null.
    explicit TYqTree(NodeFactory createNode);
    Q_DISABLE_COPY_MOVE(TYqTree)

    bool IsStrict() const { return m_isStrict; }
    /// The parent of the top level; it is not in the display order.
    TYqTreeNode& Root() { return m_root; }

    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    TYqTreeNode& GetNode(int index) const;
    TYqTreeNode* GetNodeOrNil(int index) const;

    std::unique_ptr<TYqTreeNode> CreateNode() { return m_createNode(*this); }
    /// At the top level when `parent` is null.
    TYqTreeNode& AddChild(TYqTreeNode* parent, int index = TYqTreeNode::kAtEnd);
    void Clear() { m_root.DeleteChildren(); }

    /// A listener must be removed before it is destroyed.
    void AddListener(IYqTreeListener& listener);
    void RemoveListener(IYqTreeListener& listener);
    void TreeChanged(TYqTree& source, TreeChange change, int index) override;

protected:
    virtual void Notify(TreeChange change, int index);

private:
    friend class TYqTreeNode;

    void List(TYqTreeNode& node, int position);
    void Unlist(int first, int last);
    void RenumberFrom(int position);
    void MirrorInsertion(int position, int level);

    NodeFactory m_createNode;
    bool m_isStrict = false;
    TYqTreeNode m_root{*this};
    std::vector<TYqTreeNode*> m_nodes;
    std::vector<IYqTreeListener*> m_listeners;
    IYqTreeListener* m_mirroredSource = nullptr; // is not told of its own change
};

/// The factory of a tree whose nodes are of this class.
template <typename Node>
std::unique_ptr<TYqTreeNode> MakeTreeNode(TYqTree& tree)
{
    return std::make_unique<Node>(tree);
}

} // namespace kovalt
