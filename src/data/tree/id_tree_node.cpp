/*
 * Gives a node its actions and hands the work to the tree, which owns the rows and knows the
 * linked trees. Moves ask their test first and then pass the tree the function to run in Step.
 * SetRecord keeps the link between node and record in both directions.
 */
#include "data/tree/id_tree_node.h"

#include "data/tree/id_tree.h"

namespace kovalt {

TlmIDTreeNode::TlmIDTreeNode(TlmIDTree& tree)
    : PreorderNode(tree.m_rows)
    , m_tree(tree)
    , m_expanded(tree.ExpandNewNodes())
{
}

// Clears the record's link to this node, which would otherwise dangle.
TlmIDTreeNode::~TlmIDTreeNode()
{
    SetRecord(nullptr);
}

void TlmIDTreeNode::SetRecord(TlmDataRecord* record)
{
    // The link may belong to a node of another tree that shows the same record, and then it must
    // stay.
    if (m_record && m_record->TreeNode() == this)
        m_record->SetTreeNode(nullptr);
    m_record = record;
    // The record's link stays with the first tree that showed it, which is its owner's.
    if (record && !record->TreeNode())
        record->SetTreeNode(this);
}

Variant TlmIDTreeNode::GetFieldValue(QStringView fieldName) const
{
    m_tree.CheckActive();
    // A placeholder has no record and gives an empty Variant.
    return m_record ? m_record->ValueByName(fieldName).GetAsVariant() : Variant();
}

bool TlmIDTreeNode::MakeCurrent()
{
    m_tree.CheckActive();
    return m_tree.DataView()->GotoRecord(GetRecord());
}

void TlmIDTreeNode::SetExpanded(bool expanded)
{
    if (expanded)
        m_tree.ExpandNode(*this);
    else
        m_tree.CollapseNode(*this);
}

bool TlmIDTreeNode::Expand()
{
    // GetExpanded is also false for a node that is open below a closed ancestor, so expanding it
    // returns true. The result tells of the state before the call, not whether CanExpand allowed
    // the change.
    const bool wasExpanded = GetExpanded();
    SetExpanded(true);
    return !wasExpanded;
}

bool TlmIDTreeNode::Collapse()
{
    const bool wasExpanded = GetExpanded();
    SetExpanded(false);
    return wasExpanded;
}

bool TlmIDTreeNode::CanUpLevel() const
{
    return m_tree.MoveEnabled() && Parent();
}

bool TlmIDTreeNode::CanDownLevel() const
{
    return m_tree.MoveEnabled() && PrevSibling();
}

bool TlmIDTreeNode::CanMoveUp() const
{
    return m_tree.MoveEnabled() && PrevSibling();
}

bool TlmIDTreeNode::CanMoveDown() const
{
    return m_tree.MoveEnabled() && NextSibling();
}

// An overriding test need not ask the one above, so each move also makes sure of the neighbour that it needs.

bool TlmIDTreeNode::UpLevel()
{
    // Parent is asked again because DoUpLevel dereferences it.
    return CanUpLevel() && Parent() && m_tree.Step(*this, &TlmIDTree::DoUpLevel);
}

bool TlmIDTreeNode::DownLevel()
{
    return CanDownLevel() && PrevSibling() && m_tree.Step(*this, &TlmIDTree::DoDownLevel);
}

bool TlmIDTreeNode::MoveUp()
{
    return CanMoveUp() && PrevSibling() && m_tree.Step(*this, &TlmIDTree::DoMoveUp);
}

bool TlmIDTreeNode::MoveDown()
{
    return CanMoveDown() && NextSibling() && m_tree.Step(*this, &TlmIDTree::DoMoveDown);
}

// The node no longer exists when Remove returns, so nothing here may touch it afterwards.
void TlmIDTreeNode::Delete(NodeRecords records)
{
    m_tree.Remove(*this, TlmIDTree::Removal::WholeBranch, records);
}

void TlmIDTreeNode::DeleteChildren(NodeRecords records)
{
    m_tree.Remove(*this, TlmIDTree::Removal::OnlyChildren, records);
}

} // namespace kovalt
