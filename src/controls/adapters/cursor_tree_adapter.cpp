/*
 * Joins a cursor, its tree and the grid, so that the current record, the selected node and the
 * current row stay together. The cursor is given to the tree, and the adapter attaches whatever
 * cursor the tree holds when the data view changes. Nodes are loaded once the cursor has opened.
 * Moves, deletions and level changes start from the current node, and a change over several rows
 * runs them one at a time under a lock on the tree.
 */
#include "controls/adapters/cursor_tree_adapter.h"

#include "controls/adapters/cells/id_tree_cell.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {

TWqGridTreeDBA::TWqGridTreeDBA(QObject* parent)
    : CursorBinding(parent)
{
    AdoptTree(std::make_unique<TWqIDTree>());
}

TWqGridTreeDBA::TWqGridTreeDBA(TWQGrid& grid, std::span<const GridColumn> columns, TWqIDTree* tree)
    : TWqGridTreeDBA()
{
    Bind(grid, columns);
    if (tree)
        SetIDTree(tree);
}

void TWqGridTreeDBA::SetDataSet(DataCursor* cursor)
{
    if (Grid() && cursor != DataSet())
        Grid()->SetEditing(false);
    if (IDTree())
        IDTree()->SetDataSet(cursor);
    else
        AttachCursor(cursor);
}

void TWqGridTreeDBA::DataViewChanged(TlmDataView*)
{
    AttachCursor(IDTree() ? IDTree()->DataSet() : nullptr);
    // A cursor that is open already sends no further Opened signal, so its handler is called
    // directly.
    if (IsActive())
        CursorOpened();
}

// A cursor's view opens before it has its filter, so loading waits for the cursor.
void TWqGridTreeDBA::ActivateTree()
{
    if (!IsActive())
        TlmGridTreeDBA::ActivateTree();
}

void TWqGridTreeDBA::CursorOpened()
{
    // Names the base class because this class's own ActivateTree() does nothing while the adapter
    // is active.
    TlmGridTreeDBA::ActivateTree();
    Refresh();
}

CellClass TWqGridTreeDBA::TreeCellClass() const
{
    return kCellClass<TWqIDTreeCell>;
}

bool TWqGridTreeDBA::GotoRow(int row)
{
    if (!IsReady())
        return false;
    // The tree is told even when the row has no node; only the cursor's move depends on one.
    IDTree()->SetSelectedIndex(row - FirstRow());
    return NodeAtRow(row) && !DataSet()->DataSet()->ControlsDisabled() && CursorBinding::GotoRow(row);
}

bool TWqGridTreeDBA::IsCursorBusy() const
{
    return CursorBinding::IsCursorBusy() || !IDTree() || IDTree()->IsUpdating() || IDTree()->IsLocked();
}

void TWqGridTreeDBA::FollowView()
{
    // In the middle of a deletion the grid still has the rows that the tree has lost.
    const bool rowsMatch = Grid() && Grid()->RowCount() == EndRow() + ExtendRowCount();
    // Opens the parent of a hidden current node before the base follows, since a hidden node has
    // no row to go to.
    if (rowsMatch && IsActive() && !IsLeading() && !IsCursorBusy()) {
        const auto lead = Lead();
        if (const TlmIDTreeNode* node = IDTree()->NodeOf(DataView()->CurrentRecord()); node && !node->Visible())
            node->Parent()->Expand();
    }
    CursorBinding::FollowView();
}

TlmDataRecord* TWqGridTreeDBA::AppendWithText(const TlmGridColumn& column, const QString& text)
{
    const TlmIDTreeNode* const node = IDTree()->Add(ParentOfAppended());
    // The tree may refuse a node, and then no text is written.
    if (!node)
        return nullptr;
    const RecordPtr record = node->GetRecord();
    try {
        StoreText(*record, column, text);
    } catch (const EWqGridDBA&) {
        throw EWqGridDBA(u"  输入的数据类型不正确！     "_s);
    }
    SelectRow(RowOfRecord(record.get()));
    return record.get();
}

void TWqGridTreeDBA::GridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    // Qt numbers Left, Up, Right and Down in sequence, so the range covers exactly the four
    // arrows.
    const bool arrow = key >= Qt::Key_Left && key <= Qt::Key_Down;
    // Outside the tree column Ctrl with an arrow is swallowed: neither the row operations nor
    // OnGridKeyDown see it.
    if (arrow && modifiers.testFlag(Qt::ControlModifier) && IsReady() && Grid()->GetCurrentCol() != TreeCellCol())
        key = 0;
    else
        CursorBinding::GridKeyDown(key, modifiers);
}

bool TWqGridTreeDBA::RunControlKey(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return CursorBinding::RunControlKey(key);
    Grid()->SetEditing(false);
    if (key == Qt::Key_Left)
        UpLevel();
    else
        DownLevel();
    return true;
}

TlmGridTreeDBA::NodeList TWqGridTreeDBA::BranchesToMove(TWqMoveDirection)
{
    TlmIDTreeNode* const node = SelectCurrentNode();
    return node ? NodeList{node} : NodeList();
}

std::vector<int> TWqGridTreeDBA::NodesToDelete()
{
    return {TlmIDTreeNode::IdOf(SelectCurrentNode())};
}

void TWqGridTreeDBA::MoveBranches(const NodeList& branches, TWqMoveDirection direction)
{
    // Needs at least one branch; BranchesToMove() gives an empty list when there is no current
    // node.
    TlmIDTreeNode& node = *branches.front();
    // `lead` lives only as long as this if statement, so it has ended before the row is selected
    // below.
    if (const auto lead = Lead(); !MoveNode(node, direction))
        return;
    if (direction == TWqMoveDirection::wmdUp || direction == TWqMoveDirection::wmdDown) {
        Fire(OnBeforeGridRowMove, Grid()->Selection().Current(), direction);
        SelectRow(RowOfNode(&node));
    }
    Fire(OnGridRowMoved, Grid()->Selection().Current(), direction);
}

void TWqGridTreeDBA::ChangeLevelOfSelection(bool (IGridTreeDBAAction::*step)())
{
    if (!IsReady())
        return;
    const int current = Grid()->GetCurrentRow();
    // Both ends of the selection are read now, because the loop selects other rows.
    const int end = Grid()->Selection().SelEnd().y();
    {
        IDTree()->BeginLock();
        // Unlocks even if a step throws; otherwise IsCursorBusy() would stay true and the grid
        // would stop following.
        const auto unlock = qScopeGuard([tree = IDTree()] { tree->EndLock(); });
        for (const TlmIDTreeNode* node : SelectedBranches()) {
            SelectRow(RowOfNode(node));
            // The step works on the current node, so it runs only if the selection really arrived.
            // Rows are looked up for each node because earlier steps can shift them.
            if (Grid()->GetCurrentRow() == RowOfNode(node))
                (this->*step)();
        }
    }
    Grid()->Selection().SelectRows(current, end);
}

} // namespace kovalt
