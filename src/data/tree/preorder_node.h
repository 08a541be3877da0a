#pragma once

#include "data/tree/numbered_list.h"
#include "platform/errors.h"

namespace kovalt {

class ElmTree : public Error
{
public:
    using Error::Error;
};

/// The links of a node in a tree that has a hidden root and also lists its nodes as rows, each before its children.
/// Getting from a node to its row, its neighbours or its children takes constant time.
template <class Node>
class PreorderNode
{
    int m_siblingIndex = -1;
    int m_flatIndex = -1;

public:
    using RowList = NumberedList<Node, &PreorderNode::m_flatIndex>;

    PreorderNode(const PreorderNode&) = delete;
    PreorderNode& operator=(const PreorderNode&) = delete;

    /// Null at the top level.
    Node* Parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }
    Node* ParentOrRoot() const { return m_parent; }

    std::span<Node* const> Children() const { return m_children.Nodes(); }
    int ChildCount() const { return m_children.Count(); }
    bool HasChildren() const { return ChildCount() > 0; }
    Node* GetChild(int index) const { return m_children.At(index); }
    Node* FirstChild() const { return GetChild(0); }
    Node* LastChild() const { return GetChild(ChildCount() - 1); }

    /// The position among the siblings.
    int Index() const { return m_parent ? m_parent->m_children.IndexOf(Self()) : -1; }
    Node* NextSibling() const { return m_parent ? m_parent->GetChild(Index() + 1) : nullptr; }
    Node* PrevSibling() const { return m_parent ? m_parent->GetChild(Index() - 1) : nullptr; }

    /// The node's row, collapsed branches counted.
    int FlatIndex() const { return m_rows.IndexOf(Self()); }
    Node* NextNode() const { return m_rows.At(FlatIndex() + 1); }
    Node* PrevNode() const { return m_rows.At(FlatIndex() - 1); }

    /// Null without children.
    Node* LastDescendant() const
    {
        Node* last = LastChild();
        while (last && last->HasChildren())
            last = last->LastChild();
        return last;
    }

    int DescendantCount() const { return LastRow() - FlatIndex(); }
    /// The rows below the node. Like `Children`, valid until the tree's structure changes.
    std::span<Node* const> Descendants() const { return m_rows.Nodes().subspan(FlatIndex() + 1, DescendantCount()); }

    /// 0 at the top level.
    int Level() const
    {
        int level = 0;
        for (const Node* above = Parent(); above; above = above->Parent())
            ++level;
        return level;
    }

    /// Null stands for the whole tree.
    bool IsDescendantOf(const Node* ancestor) const
    {
        const Node* above = m_parent;
        while (above && above != ancestor)
            above = above->m_parent;
        return above == ancestor;
    }

protected:
    explicit PreorderNode(const RowList& rows)
        : m_rows(rows)
    {
    }
    ~PreorderNode() = default;

    int LastRow() const { return HasChildren() ? LastDescendant()->FlatIndex() : FlatIndex(); }
    /// The row that a new child gets in front of the given child, or as the last one.
    int RowOfNewChild(const Node* before) const { return before ? before->FlatIndex() : LastRow() + 1; }
    /// A node of another parent names no place among the children.
    Node* OwnChildOrNull(Node* node) const { return node && node->m_parent == this ? node : nullptr; }

    // These change the links alone; the tree keeps the rows in step.
    void Attach(Node& child, const Node* before = nullptr)
    {
        m_children.Insert(before ? before->Index() : ChildCount(), child);
        child.m_parent = static_cast<Node*>(this);
    }

    void Detach()
    {
        if (m_parent)
            m_parent->m_children.Take(Index(), 1);
        m_parent = nullptr;
    }

    std::vector<Node*> DetachChildren(int from = 0)
    {
        std::vector<Node*> children = m_children.TakeFrom(from);
        for (Node* child : children)
            child->m_parent = nullptr;
        return children;
    }

    /// What the links say the next row is.
    Node* NextInPreorder() const
    {
        Node* next = FirstChild();
        for (const Node* node = &Self(); node && !next; node = node->m_parent)
            next = node->NextSibling();
        return next;
    }

private:
    const Node& Self() const { return static_cast<const Node&>(*this); }

    const RowList& m_rows;
    Node* m_parent = nullptr;
    NumberedList<Node, &PreorderNode::m_siblingIndex> m_children;
};

} // namespace kovalt
