/*
 * Shows a small hierarchy in a grid by giving each node in the tree one row, in preorder, so that
 * a node's flat index plus the fixed rows is its grid row. AddChild links a node to its parent,
 * and EnterRows then inserts rows for it and its descendants; RemoveBranch takes a whole branch
 * out again. Collapsing hides rows without deleting them. The row list and the grid have to change
 * together, because positions in one are used for the other.
 */
#include "controls/adapters/grid_tree.h"

#include "controls/adapters/grid_adapter.h"

#include <ranges>

namespace kovalt {

// The node is handed the tree's row list on construction, so the tree has to declare m_rows ahead
// of m_root.
TWqGridTreeNode::TWqGridTreeNode(TWqGridTree& tree)
    : PreorderNode(tree.m_rows)
    , m_tree(tree)
{
}

int TWqGridTreeNode::GetRow() const
{
    return m_tree.FirstRow() + FlatIndex();
}

TwqCell& TWqGridTreeNode::GetCell() const
{
    return m_tree.Grid()->GetCell(m_tree.ColumnIndex(), GetRow());
}

QString TWqGridTreeNode::GetText(int col) const
{
    return m_tree.Grid()->GetCellText({m_tree.Grid()->FixedColCount() + col, GetRow()});
}

void TWqGridTreeNode::SetText(int col, const QString& text)
{
    m_tree.Grid()->GetCell(m_tree.Grid()->FixedColCount() + col, GetRow()).SetText(text);
}

bool TWqGridTreeNode::IsShown() const
{
    return !Parent() || (Parent()->m_expanded && Parent()->IsShown());
}

void TWqGridTreeNode::ShowBranch() const
{
    if (!m_tree.Grid())
        return;
    std::vector<bool> visible{IsShown()};
    for (const TWqGridTreeNode* node : Descendants())
        visible.push_back(node->IsShown());
    m_tree.Grid()->SetRowsVisible(visible, GetRow());
}

void TWqGridTreeNode::SetExpanded(bool expanded)
{
    if ((!expanded && !HasChildren()) || !Allows(expanded ? m_tree.OnExpanding : m_tree.OnCollapsing, *this))
        return;
    m_expanded = expanded;
    // A node outside the tree just keeps the new state, which EnterRows reads when its descendants
    // get their rows.
    if (FlatIndex() >= 0)
        ShowBranch();
}

TWqGridTreeNode& TWqGridTreeNode::AddChild(int index, TWqGridTreeNode* node)
{
    if (node && node->FlatIndex() >= 0)
        node->Remove(RemovedNodes::Keep);
    TWqGridTreeNode& child = node ? *node : m_tree.MakeNode();
    // A node taken from inside a kept branch has no row, but still hangs on its old parent.
    child.Detach();
    const TWqGridTreeNode* const before = GetChild(index);
    const int row = RowOfNewChild(before);
    Attach(child, before);
    // Under a parent that is outside the tree the child gets no row yet; it comes in with that
    // parent's EnterRows.
    if (this == &m_tree.Root() || FlatIndex() >= 0)
        child.EnterRows(row);
    return child;
}

void TWqGridTreeNode::EnterRows(int index)
{
    // The list comes first, because GetRow() needs the flat index.
    m_tree.m_rows.Insert(index, *this);
    if (TWQGrid* const grid = m_tree.Grid()) {
        grid->SetInsertVisible(IsShown());
        grid->InsertRows(GetRow(), 1);
    }
    for (TWqGridTreeNode* child : Children()) {
        child->EnterRows(index + 1);
        // The next child goes behind the whole branch of this one: for a node at 4 whose first
        // child has one child, the first child gets 5, its child 6 and the second child 7.
        index = child->LastRow();
    }
}

void TWqGridTreeNode::Remove(RemovedNodes removed)
{
    if (FlatIndex() >= 0)
        m_tree.RemoveBranch(*this, removed);
}

void TWqGridTreeNode::DeleteChildren(RemovedNodes removed)
{
    while (HasChildren() && LastChild()->FlatIndex() >= 0)
        m_tree.RemoveBranch(*LastChild(), removed);
}

bool TWqGridTreeNode::UpLevel()
{
    TWqGridTreeNode* const parent = Parent();
    if (!parent)
        return false;
    // The adopted siblings stay in view.
    m_expanded = m_expanded || (NextSibling() && parent->m_expanded);
    // The followers go behind the node's own children, which keeps the preorder: if P has A, B and
    // C and B moves up, the rows read P, A, B, C before and after.
    for (TWqGridTreeNode* follower : parent->DetachChildren(Index() + 1))
        Attach(*follower);
    Detach();
    parent->ParentOrRoot()->Attach(*this, parent->NextSibling());
    ShowBranch();
    return true;
}

bool TWqGridTreeNode::DownLevel()
{
    TWqGridTreeNode* const parent = PrevSibling();
    if (!parent)
        return false;
    Detach();
    parent->Attach(*this);
    // Opened without asking OnExpanding. The parent's whole branch is then shown, since its
    // earlier children may have been hidden.
    parent->m_expanded = true;
    parent->ShowBranch();
    return true;
}

TWqGridTree::TWqGridTree(TWQGrid* grid)
{
    SetGrid(grid);
}

TWqGridTree::~TWqGridTree()
{
    // Done while the grid is still attached, so that the nodes' rows are deleted from it.
    Clear();
    if (m_grid)
        m_grid->DetachAdapter(this);
}

void TWqGridTree::SetGrid(TWQGrid* grid)
{
    if (m_grid) {
        m_grid->disconnect(this);
        m_grid->DetachAdapter(this);
    }
    m_grid = grid;
    if (!grid)
        return;
    connect(grid, &QObject::destroyed, this, [this] { m_grid = nullptr; });
    grid->AttachAdapter(this);
    grid->CellClasses().SetColCellClass(m_columnIndex, kCellClass<TWqTreeCell>);
}

void TWqGridTree::SetColumnIndex(int col)
{
    const int old = std::exchange(m_columnIndex, col);
    if (!m_grid || old == col)
        return;
    TCellClassManager& classes = m_grid->CellClasses();
    // If another class has been set on the old column since, it stays.
    if (classes.GetColCellClass(old) == kCellClass<TWqTreeCell>)
        classes.SetColCellClass(old, classes.GetDefaultCellClass());
    classes.SetColCellClass(col, kCellClass<TWqTreeCell>);
}

TWqGridTreeNode& TWqGridTree::AddChild(TWqGridTreeNode* parent, TWqGridTreeNode* node)
{
    return (parent ? *parent : m_root).AddChild(TWqGridTreeNode::kAtEnd, node);
}

TWqGridTreeNode& TWqGridTree::InsertBefore(TWqGridTreeNode& sibling, TWqGridTreeNode* node)
{
    return sibling.ParentOrRoot()->AddChild(sibling.Index(), node);
}

TWqGridTreeNode& TWqGridTree::InsertAfter(TWqGridTreeNode& sibling, TWqGridTreeNode* node)
{
    return sibling.ParentOrRoot()->AddChild(sibling.Index() + 1, node);
}

TWqGridTreeNode& TWqGridTree::MakeNode()
{
    std::unique_ptr<TWqGridTreeNode> node = CreateNode();
    TWqGridTreeNode& made = *node;
    m_nodes.emplace(&made, std::move(node));
    return made;
}

void TWqGridTree::RemoveBranch(TWqGridTreeNode& node, RemovedNodes removed)
{
    const int index = node.FlatIndex();
    const int count = node.DescendantCount() + 1;
    node.Detach();
    const std::vector<TWqGridTreeNode*> branch = m_rows.Take(index, count);
    if (m_grid)
        m_grid->DeleteRows(FirstRow() + index, count);
    // Descendants are reported before their parents. The nodes are freed after this loop, so a
    // handler can still read them.
    for (TWqGridTreeNode* gone : branch | std::views::reverse)
        Fire(OnDeleteNode, *gone, removed);
    if (removed == RemovedNodes::Free) {
        for (const TWqGridTreeNode* gone : branch)
            m_nodes.erase(gone);
    }
}

TWqGridTreeNode* TWqTreeCell::Node() const
{
    const auto* const tree = AdapterOf<TWqGridTree>(Grid());
    return tree ? tree->NodeAtRow(GetRow()) : nullptr;
}

std::optional<TreeRowShape> TWqTreeCell::Shape() const
{
    return ShapeOfNode(Node());
}

void TWqTreeCell::ExpandButtonPressed()
{
    Node()->SetExpanded(!Node()->GetExpanded());
}

} // namespace kovalt
