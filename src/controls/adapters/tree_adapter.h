#pragma once

#include "controls/adapters/grid_adapter.h"
#include "data/tree/id_tree.h"

namespace kovalt {

/// Shows an ID tree in a grid, a row for every node; the rows of a collapsed branch are hidden.
/// `TlmGridTreeDBA adapter(grid, kColumns, &tree);` shows a model's tree. Without one the adapter has a tree of its
/// own, which numbers new nodes itself: name its fields, then give it a view.
class TlmGridTreeDBA : public TlmCustomGridDBA, public IGridTreeDBAAction, protected IlmIDTreeListener
{
public:
    explicit TlmGridTreeDBA(QObject* parent = nullptr);
    TlmGridTreeDBA(TWQGrid& grid, std::span<const GridColumn> columns, TlmIDTree* tree = nullptr);
    ~TlmGridTreeDBA() override;

    TWqCellQueryEvent OnCanUpLevel;
    TWqCellQueryEvent OnCanDownLevel;
    using AllowEvent = std::function<void(bool& allow)>;
    AllowEvent OnBeforeUpLevel;
    AllowEvent OnBeforeDownLevel;
    AllowEvent OnBeforeMoveUp;
    AllowEvent OnBeforeMoveDown;
    AllowEvent OnBeforeDelete;

    TlmIDTree* IDTree() const { return m_tree; }
    /// Shows the tree over its own view. The tree is active whenever that view is.
    void SetIDTree(TlmIDTree* tree);
    /// Gives the view to the tree too.
    void SetDataView(TlmDataView* view) override;

    // These are the bound tree's; so are the field names, which `IDTree()` reads.
    void SetFieldNames(const QString& key, const QString& parent, const QString& nextSibling);
    bool AutoExpand() const { return m_tree && m_tree->ExpandNewNodes(); }
    void SetAutoExpand(bool expand);

    /// The grid column that draws the tree.
    int TreeCellCol() const { return m_treeCellCol; }
    void SetTreeCellCol(int col);
    bool ShowTreeLine() const { return m_showTreeLine; }
    void SetShowTreeLine(bool show);
    bool TopLevelBold() const { return m_topLevelBold; }
    void SetTopLevelBold(bool bold);
    TlmGridTreeDBAOptions TreeOptions() const { return m_treeOptions; }
    void SetTreeOptions(TlmGridTreeDBAOptions options) { m_treeOptions = options; }

    /// Null for header and blank rows.
    template <class Node = TlmIDTreeNode>
    Node* NodeAtRow(int row) const
    {
        return m_tree ? static_cast<Node*>(m_tree->GetNode(row - FirstRow())) : nullptr;
    }
    /// The grid row, or -1.
    int RowOfNode(const TlmIDTreeNode* node) const;
    int RowOfRecord(const TlmDataRecord* record) const override;
    bool GotoRow(int row) override;
    /// Builds the grid's rows anew from the tree.
    void ReloadRows();

    void Refresh() override;
    void UpdateRowCount() override;

    bool CanInsert() override;
    bool CanDelete() override;
    bool CanMoveUp() override { return CanMove(TWqMoveDirection::wmdUp); }
    bool CanMoveDown() override { return CanMove(TWqMoveDirection::wmdDown); }
    bool CanUpLevel() override { return CanMove(TWqMoveDirection::wmdUpLevel); }
    bool CanDownLevel() override { return CanMove(TWqMoveDirection::wmdDownLevel); }
    /// Adds the next sibling of the current node.
    bool Insert() override;
    bool Delete() override;
    bool MoveUp() override { return Move(TWqMoveDirection::wmdUp); }
    bool MoveDown() override { return Move(TWqMoveDirection::wmdDown); }
    bool UpLevel() override { return Move(TWqMoveDirection::wmdUpLevel); }
    bool DownLevel() override { return Move(TWqMoveDirection::wmdDownLevel); }

protected:
    using NodeList = std::vector<TlmIDTreeNode*>;

    /// Takes the tree that is shown until another is set.
    void AdoptTree(std::unique_ptr<TlmIDTree> tree);
    /// Makes the current row's node the tree's selected one.
    TlmIDTreeNode* SelectCurrentNode();
    /// The selected nodes that do not lie below another selected one.
    NodeList SelectedBranches() const;
    /// The parent of a node that is typed into a blank row.
    int ParentOfAppended() const;

    /// The branches that an operation takes.
    virtual NodeList BranchesToMove(TWqMoveDirection direction);
    virtual std::vector<int> NodesToDelete();
    virtual void MoveBranches(const NodeList& branches, TWqMoveDirection direction);
    static bool MoveNode(TlmIDTreeNode& node, TWqMoveDirection direction);
    virtual void ActivateTree();
    virtual CellClass TreeCellClass() const;

    bool IsReady() const override { return TlmCustomGridDBA::IsReady() && m_tree && !IsUpdating(); }
    int EndRow() const override { return FirstRow() + (m_tree ? m_tree->Count() : 0); }
    TlmDataRecord* RecordAtPosition(int position) const override;
    void ResetRows() override { ReloadRows(); }
    void FitRowCount() override {} // the tree's notices size the grid
    void FollowView() override;
    CellClass CellClassOf(const TlmGridColumn& column, int col) const override;
    void StyleRowFont(int row, QFont& font) const override;
    TlmDataRecord* AppendWithText(const TlmGridColumn& column, const QString& text) override;
    bool AppendsEmptyText() const override { return true; }
    bool PastesRowAsOneEdit() const override { return false; }

    void NodesRemoved(TlmIDTree& tree, int index, int count) override;
    void NodesInserted(TlmIDTree& tree, int index, int count) override;
    void NodesChanged(TlmIDTree& tree, int index, int count) override;
    void NodeVisibleChanged(TlmIDTreeNode& node, bool visible) override;
    void NodesStateChanged(TlmIDTree& tree, const std::vector<bool>& visible, int index) override;
    void DataViewChanged(TlmDataView* view) override { AttachView(view); }
    void TreeFreed() override { m_tree = nullptr; }

private:
    bool CanMove(TWqMoveDirection direction);
    bool Move(TWqMoveDirection direction);
    void ShowVisibility(int index, int count);
    /// Whether each of `count` rows from the tree's position `index` is shown.
    std::vector<bool> RowsVisible(int index, int count) const;
    void StayOnRecord();

    std::unique_ptr<TlmIDTree> m_ownTree;
    TlmIDTree* m_tree = nullptr;
    int m_rowLoads = 0; // how often the rows were built from the tree
    int m_treeCellCol = 1;
    bool m_showTreeLine = true;
    bool m_topLevelBold = true;
    TlmGridTreeDBAOptions m_treeOptions = aoAllowUpLevel | aoAllowDownLevel;
};

} // namespace kovalt
