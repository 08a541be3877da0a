#pragma once

#include "controls/adapters/cursor_binding.h"
#include "controls/adapters/tree_adapter.h"
#include "data/tree/cursor_tree.h"

namespace kovalt {

/// Shows the tree of a cursor in a grid: `TWqGridTreeDBA adapter(grid, kColumns, &tree);` Without a tree it has one
/// of its own, which does not number new nodes: name its fields, then give it a cursor.
/// Its operations take the current node alone, and a branch opens when the cursor is moved into it.
class TWqGridTreeDBA : public CursorBinding<TlmGridTreeDBA>
{
public:
    explicit TWqGridTreeDBA(QObject* parent = nullptr);
    TWqGridTreeDBA(TWQGrid& grid, std::span<const GridColumn> columns, TWqIDTree* tree = nullptr);

    TWqIDTree* IDTree() const { return static_cast<TWqIDTree*>(TlmGridTreeDBA::IDTree()); }
    void SetIDTree(TWqIDTree* tree) { TlmGridTreeDBA::SetIDTree(tree); }
    /// Gives the cursor to the tree too.
    void SetDataSet(DataCursor* cursor);

    bool GotoRow(int row) override;
    void ChangeLevelOfSelection(bool (IGridTreeDBAAction::*step)()) override;

protected:
    NodeList BranchesToMove(TWqMoveDirection direction) override;
    std::vector<int> NodesToDelete() override;
    void MoveBranches(const NodeList& branches, TWqMoveDirection direction) override;
    void ActivateTree() override;
    void CursorOpened() override;
    CellClass TreeCellClass() const override;
    void FollowView() override;
    bool IsCursorBusy() const override;
    TlmDataRecord* AppendWithText(const TlmGridColumn& column, const QString& text) override;
    bool AppendsEmptyText() const override { return false; }
    void GridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool RunControlKey(int key) override;
    void DataViewChanged(TlmDataView* view) override;
};

} // namespace kovalt
