// Inserting, deleting and moving the nodes that are selected in the grid.

#include "controls/adapters/tree_adapter.h"
#include "foundation/messages/progress.h"

namespace kovalt {
namespace {

using enum TWqMoveDirection;

// One direction's way of moving: the test on a node, the move itself, and the adapter's event that
// may veto it. Since the functions are member pointers, CanMove, Move and MoveBranches need no
// branch per direction.
struct NodeMove
{
    bool (TlmIDTreeNode::*can)() const;
    bool (TlmIDTreeNode::*run)();
    TlmGridTreeDBA::AllowEvent TlmGridTreeDBA::*before;
    // With siblings A B C D and A, B selected, moving down starts with B: A C B D, then C A B D.
    // Starting with A would only swap the two and swap them back.
    bool lastFirst; // the order in which several branches keep theirs
};

// In the order of the directions.
constexpr NodeMove kMoves[] = {
    {&TlmIDTreeNode::CanMoveUp, &TlmIDTreeNode::MoveUp, &TlmGridTreeDBA::OnBeforeMoveUp, false},
    {&TlmIDTreeNode::CanMoveDown, &TlmIDTreeNode::MoveDown, &TlmGridTreeDBA::OnBeforeMoveDown, true},
    {&TlmIDTreeNode::CanUpLevel, &TlmIDTreeNode::UpLevel, &TlmGridTreeDBA::OnBeforeUpLevel, true},
    {&TlmIDTreeNode::CanDownLevel, &TlmIDTreeNode::DownLevel, &TlmGridTreeDBA::OnBeforeDownLevel, false},
};

// Uses the direction's value as an index without a range check, so kMoves must keep the enum's
// order and have an entry for each direction.
const NodeMove& MoveOf(TWqMoveDirection direction)
{
    return kMoves[static_cast<int>(direction)];
}

} // namespace

// Turns the grid row into a tree position: with FirstRow() 1, row 4 is position 3. The CanInsert,
// CanDelete and CanMove queries come through here too, so asking them also changes the tree's
// selection. Needs a bound tree.
TlmIDTreeNode* TlmGridTreeDBA::SelectCurrentNode()
{
    m_tree->SetSelectedIndex(Grid()->GetCurrentRow() - FirstRow());
    return m_tree->GetSelectedNode();
}

bool TlmGridTreeDBA::CanInsert()
{
    if (!TlmCustomGridDBA::CanInsert())
        return false;
    const TlmIDTreeNode* const node = SelectCurrentNode();
    // Asks about the very place that Insert uses. Without a current node, only a tree with no
    // records may take one.
    return node ? m_tree->CanInsert(node->ParentID(), node->NextSiblingID()) : RecordCount() == 0;
}

bool TlmGridTreeDBA::Insert()
{
    if (!TlmCustomGridDBA::CanInsert())
        return false;
    const TlmIDTreeNode* const current = SelectCurrentNode();
    if (!current && RecordCount() > 0)
        return false;
    const TlmIDTreeNode* added = nullptr;
    {
        // The lead lasts only for the change to the tree and ends before the row is selected.
        const auto lead = Lead();
        added = current ? m_tree->Add(current->ParentID(), current->NextSiblingID()) : m_tree->Add(kNoNode);
    }
    SelectRow(added ? RowOfNode(added) : Grid()->GetCurrentRow());
    return added != nullptr;
}

bool TlmGridTreeDBA::CanDelete()
{
    return TlmCustomGridDBA::CanDelete() && m_tree->CanDelete(SelectCurrentNode());
}

// Gathers IDs rather than pointers, because a pointer to a node that an earlier deletion removed
// would dangle. Blank rows are left out: with EndRow() 6, a selection of rows 4 to 8 gives rows 4
// and 5.
std::vector<int> TlmGridTreeDBA::NodesToDelete()
{
    std::vector<int> ids;
    for (int row = Grid()->GetSelTop(); row <= Grid()->GetSelBottom() && row < EndRow(); ++row)
        ids.push_back(NodeAtRow(row)->ID());
    return ids;
}

bool TlmGridTreeDBA::Delete()
{
    // The handler runs before CanDelete, so the test sees whatever the handler has changed.
    if (!IsReady() || !Allows(OnBeforeDelete) || !CanDelete())
        return false;
    const TKvWaitCursor wait;
    for (const int id : NodesToDelete())
        m_tree->DeleteNodeByID(id);
    // The row above a deleted last branch may lie in a collapsed one.
    const int row = Grid()->GetCurrentRow();
    const int shown = Grid()->Layout().rows.sizes.VisibleAtOrBefore(row);
    // If the search ends above the first node row, the current row is taken as it is.
    SelectRow(shown >= FirstRow() ? shown : row);
    return true;
}

TlmGridTreeDBA::NodeList TlmGridTreeDBA::SelectedBranches() const
{
    NodeList branches;
    const int end = std::min(Grid()->GetSelBottom() + 1, EndRow());
    // Descendants follow their node directly, so the step skips them: a node at row 2 with 3
    // descendants leads to row 6.
    for (int row = Grid()->GetSelTop(); row < end; row += branches.back()->DescendantCount() + 1)
        branches.push_back(NodeAtRow(row));
    return branches;
}

TlmGridTreeDBA::NodeList TlmGridTreeDBA::BranchesToMove(TWqMoveDirection direction)
{
    if (direction == wmdDown && Grid()->GetSelBottom() >= EndRow())
        return {};
    const NodeList branches = SelectedBranches();
    // All or nothing: one branch with another parent empties the result. For an empty list the
    // lambda never runs, so front() is not touched.
    const bool siblings = std::ranges::all_of(
        branches, [&](const TlmIDTreeNode* node) { return node->Parent() == branches.front()->Parent(); });
    return siblings ? branches : NodeList();
}

bool TlmGridTreeDBA::CanMove(TWqMoveDirection direction)
{
    if (!IsReady())
        return false;
    const QPoint current = Grid()->Selection().Current();
    const bool allowed =
        (direction == wmdUp && HasOption(aoAllowUpMove)) || (direction == wmdDown && HasOption(aoAllowDownMove)) ||
        (direction == wmdUpLevel && Allows(OnCanUpLevel, current) && m_treeOptions.testFlag(aoAllowUpLevel)) ||
        (direction == wmdDownLevel && Allows(OnCanDownLevel, current) && m_treeOptions.testFlag(aoAllowDownLevel));
    if (!allowed)
        return false;
    SelectCurrentNode();
    const NodeList branches = BranchesToMove(direction);
    // The test for empty is needed because all_of is true for an empty list.
    return !branches.empty() && std::ranges::all_of(branches, MoveOf(direction).can);
}

bool TlmGridTreeDBA::Move(TWqMoveDirection direction)
{
    // As in Delete, the veto comes first, and the branches are then gathered afresh.
    if (!IsReady() || !Allows(this->*MoveOf(direction).before) || !CanMove(direction))
        return false;
    MoveBranches(BranchesToMove(direction), direction);
    return true;
}

bool TlmGridTreeDBA::MoveNode(TlmIDTreeNode& node, TWqMoveDirection direction)
{
    return (node.*MoveOf(direction).run)();
}

// Needs at least one branch. The rows are read before the move, since the tree's notices can
// change the grid, and are held to the last node row in case the selection reaches into blank
// rows.
void TlmGridTreeDBA::MoveBranches(const NodeList& branches, TWqMoveDirection direction)
{
    const int top = Grid()->GetSelTop();
    const int current = std::min(Grid()->GetCurrentRow(), EndRow() - 1);
    const int end = std::min(Grid()->Selection().SelEnd().y(), EndRow() - 1);
    NodeList ordered = branches;
    if (MoveOf(direction).lastFirst)
        std::ranges::reverse(ordered);
    {
        const auto lead = Lead();
        for (TlmIDTreeNode* node : ordered)
            MoveNode(*node, direction);
    }
    // The selection follows the first branch: if that goes from row 3 to row 5, the current and
    // end rows move by 2 as well.
    const int distance = RowOfNode(branches.front()) - top;
    SelectRows(current + distance, end + distance);
    Fire(OnBeforeGridRowMove, Grid()->Selection().Current(), direction);
    SelectCurrentNode();
    Fire(OnGridRowMoved, Grid()->Selection().Current(), direction);
}

} // namespace kovalt
