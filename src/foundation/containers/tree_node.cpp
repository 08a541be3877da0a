/*
 * Implements nodes that own their children and know their index in the tree's display order, where
 * a node stands directly before its descendants. Attach and Detach change ownership only, so their
 * callers either leave the display order intact, as UpLevel and DownLevel do, or update it through
 * the tree's List and Unlist. Visibility follows from the parent's expansion and is refreshed when
 * nodes move or expand.
 */
#include "foundation/containers/tree_node.h"

#include "foundation/containers/tree.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

TYqTreeNode::TYqTreeNode(TYqTree& tree)
    : m_tree(tree)
{
}

TYqTreeNode::~TYqTreeNode() = default;

int TYqTreeNode::GetLevel() const
{
    int level = 0;
    for (const TYqTreeNode* ancestor = Parent(); ancestor; ancestor = ancestor->Parent())
        ++level;
    return level;
}

int TYqTreeNode::GetIndexInParent() const
{
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<TYqTreeNode>::get) - siblings.begin());
}

TYqTreeNode* TYqTreeNode::Parent() const
{
    // Hides the root, so top-level nodes appear to have no parent and get level 0.
    return m_parent == &m_tree.Root() ? nullptr : m_parent;
}

TYqTreeNode* TYqTreeNode::GetPrevSibling() const
{
    return m_parent ? m_parent->GetChildOrNil(GetIndexInParent() - 1) : nullptr;
}

TYqTreeNode* TYqTreeNode::GetNextSibling() const
{
    return m_parent ? m_parent->GetChildOrNil(GetIndexInParent() + 1) : nullptr;
}

TYqTreeNode& TYqTreeNode::GetChild(int index) const
{
    if (TYqTreeNode* child = GetChildOrNil(index))
        return *child;
    throw EYqTree(u"Index out of Bounds(%1)"_s.arg(index));
}

TYqTreeNode* TYqTreeNode::GetChildOrNil(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_children[index].get() : nullptr;
}

TYqTreeNode* TYqTreeNode::GetLastDescendant() const
{
    TYqTreeNode* last = GetLastChild();
    while (last && last->HasChildren())
        last = last->GetLastChild();
    return last;
}

TYqTreeNode& TYqTreeNode::AddChildAt(int index)
{
    return InsertChild(index, m_tree.CreateNode());
}

TYqTreeNode& TYqTreeNode::InsertChild(int index, std::unique_ptr<TYqTreeNode> node)
{
    if (!node)
        throw EYqTree(u"Node is nil"_s);
    if (index == kAtEnd)
        index = GetChildCount();
    // The new node goes behind the whole subtree of the previous sibling: if that sibling is at 3
    // with one child at 4, the position is 5. GetChild throws on an index past the end before
    // anything has changed.
    const int position = (index == 0 ? m_index : GetChild(index - 1).LastIndex()) + 1;
    TYqTreeNode& child = *node;
    Attach(index, std::move(node));
    child.EnterDisplayOrder(position);
    return child;
}

std::unique_ptr<TYqTreeNode> TYqTreeNode::Remove()
{
    if (!m_parent)
        return {};
    // Listeners called from Unlist find the node still in the display order, but already without a
    // parent.
    auto self = Detach();
    m_tree.Unlist(m_index, LastIndex());
    return self;
}

void TYqTreeNode::DeleteChildren()
{
    // Read before the children are moved out, since LastIndex needs them. The local vector keeps
    // them alive until Unlist has told the listeners.
    const int last = LastIndex();
    const auto children = std::exchange(m_children, {});
    m_tree.Unlist(m_index + 1, last);
}

bool TYqTreeNode::UpLevel()
{
    TYqTreeNode* parent = Parent();
    if (!parent)
        return false;
    // The siblings after this node become its last children, so the display order and their levels
    // stay: raising B in A(B, C, D) gives A, B(C, D).
    while (TYqTreeNode* sibling = GetNextSibling())
        Attach(GetChildCount(), sibling->Detach());
    parent->m_parent->Attach(parent->GetIndexInParent() + 1, Detach());
    UpdateVisibility(m_index, LastIndex());
    m_tree.Notify(TreeChange::Level, m_index);
    return true;
}

bool TYqTreeNode::DownLevel()
{
    TYqTreeNode* sibling = GetPrevSibling();
    if (!sibling)
        return false;
    // The previous sibling's subtree ends directly before this node, so the display order stays.
    // Attaching comes first so that SetExpanded also updates this node's visibility.
    sibling->Attach(sibling->GetChildCount(), Detach());
    sibling->SetExpanded(true);
    m_tree.Notify(TreeChange::Level, m_index);
    return true;
}

void TYqTreeNode::SetExpanded(bool isExpanded)
{
    if (!isExpanded && !HasChildren())
        return;
    if (isExpanded && Parent() && !Parent()->IsExpanded())
        Parent()->SetExpanded(true);
    m_isExpanded = isExpanded;
    UpdateVisibility(m_index + 1, LastIndex());
    m_tree.Notify(TreeChange::Expanded, m_index);
}

Variant TYqTreeNode::GetFieldValue(const QString& name) const
{
    RefuseFieldIfStrict(name);
    return {};
}

void TYqTreeNode::SetFieldValue(const QString& name, const Variant&)
{
    RefuseFieldIfStrict(name);
}

int TYqTreeNode::LastIndex() const
{
    return HasChildren() ? GetLastDescendant()->m_index : m_index;
}

void TYqTreeNode::Attach(int index, std::unique_ptr<TYqTreeNode> node)
{
    node->m_parent = this;
    m_children.insert(m_children.begin() + index, std::move(node));
}

std::unique_ptr<TYqTreeNode> TYqTreeNode::Detach()
{
    const auto slot = m_parent->m_children.begin() + GetIndexInParent();
    // Moved out first, or erasing the slot would destroy this node.
    auto self = std::move(*slot);
    std::exchange(m_parent, nullptr)->m_children.erase(slot);
    return self;
}

void TYqTreeNode::EnterDisplayOrder(int position)
{
    m_isVisible = m_parent->IsExpanded();
    m_tree.List(*this, position);
    for (const auto& child : m_children) {
        child->EnterDisplayOrder(position + 1);
        // The child's whole subtree is listed by now, so its last index tells where the next child
        // goes.
        position = child->LastIndex();
    }
}

void TYqTreeNode::UpdateVisibility(int first, int last)
{
    for (int position = first; position <= last; ++position) {
        TYqTreeNode& node = m_tree.GetNode(position);
        const bool isVisible = node.m_parent->IsExpanded();
        if (std::exchange(node.m_isVisible, isVisible) != isVisible)
            m_tree.Notify(TreeChange::Visible, position);
    }
}

void TYqTreeNode::RefuseFieldIfStrict(const QString& name) const
{
    // The base class has no fields of its own, so a name that reaches it is unknown.
    if (m_tree.IsStrict())
        throw EYqTree(u"字段%1不存在"_s.arg(name));
}

} // namespace kovalt
