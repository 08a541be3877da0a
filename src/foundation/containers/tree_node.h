#pragma once

#include "platform/errors.h"
#include "platform/variant.h"

#include <memory>
#include <vector>

namespace kovalt {

class TYqTree;

class EYqTree : public Error
{
public:
    using Error::Error;
};

/// A node of a TYqTree. It owns its children; subclasses add the data.
class TYqTreeNode
{
public:
    static constexpr int kAtEnd = -1;

    explicit TYqTreeNode(TYqTree& tree);
    virtual ~TYqTreeNode();
    Q_DISABLE_COPY_MOVE(TYqTreeNode)

    TYqTree& Tree() const { return m_tree; }
    /// The position in the tree's display order; -1 for the root.
    int Index() const { return m_index; }
    /// 0 at the top.
    int GetLevel() const;
    int GetIndexInParent() const;

    /// Null at the top level, where GetParentNode gives the root.
    TYqTreeNode* Parent() const;
    TYqTreeNode* GetParentNode() const { return m_parent; }
    TYqTreeNode* GetPrevSibling() const;
    TYqTreeNode* GetNextSibling() const;

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    TYqTreeNode& GetChild(int index) const;
    TYqTreeNode* GetChildOrNil(int index) const;
    TYqTreeNode* GetLastChild() const { return GetChildOrNil(GetChildCount() - 1); }
    /// Null without children.
    TYqTreeNode* GetLastDescendant() const;

    TYqTreeNode& AddChild() { return AddChildAt(kAtEnd); }
    TYqTreeNode& AddChildAt(int index);
    /// Takes a new node of this tree, or one that Remove handed out.
    TYqTreeNode& InsertChild(int index, std::unique_ptr<TYqTreeNode> node);
    /// Takes the node and its descendants out of the tree. They are freed unless the result is kept, and must not
    /// outlive the tree.
    std::unique_ptr<TYqTreeNode> Remove();
    void DeleteChildren();

    /// Leaves the parent; the later siblings become children, so that the display order stays.
    bool UpLevel();
    /// Becomes the last child of the previous sibling.
    bool DownLevel();

    bool IsExpanded() const { return m_isExpanded && m_isVisible; }
    /// Whether every ancestor is expanded.
    bool IsVisible() const { return m_isVisible; }
    /// Expanding also expands the ancestors.
    void SetExpanded(bool isExpanded);

    // Subclasses serve their own names and pass on the rest, which a strict tree refuses with EYqTree.
    virtual Variant GetFieldValue(const QString& name) const;
    virtual void SetFieldValue(const QString& name, const Variant& value);

private:
    friend class TYqTree;

    int LastIndex() const;
    void Attach(int index, std::unique_ptr<TYqTreeNode> node);
    std::unique_ptr<TYqTreeNode> Detach();
    void EnterDisplayOrder(int position);
    void UpdateVisibility(int first, int last);
    void RefuseFieldIfStrict(const QString& name) const;

    TYqTree& m_tree;
    TYqTreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<TYqTreeNode>> m_children;
    int m_index = -1;
    bool m_isExpanded = true;
    bool m_isVisible = true;
};

} // namespace kovalt
