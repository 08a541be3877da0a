#pragma once

#include "controls/adapters/cells/tree_cell.h"
#include "controls/grid/grid.h"
#include "data/tree/preorder_node.h"

#include <unordered_map>

namespace kovalt {

class TWqGridTree;

/// What becomes of nodes that are removed. Kept ones can be inserted again, and go with the tree at the latest.
enum class RemovedNodes { Free, Keep };

/// A row of a TWqGridTree. It starts collapsed; its texts are those of the grid's cells.
class TWqGridTreeNode : public PreorderNode<TWqGridTreeNode>
{
public:
    static constexpr int kAtEnd = -1;

    explicit TWqGridTreeNode(TWqGridTree& tree);
    virtual ~TWqGridTreeNode() = default;

    /// Anything a view wants to keep with the node.
    QVariant Data;

    TWqGridTree& Nodes() const { return m_tree; }
    int GetRow() const;
    /// These need a grid. Columns count from its first data column.
    TwqCell& GetCell() const;
    QString GetText(int col) const;
    void SetText(int col, const QString& text);

    bool GetExpanded() const { return m_expanded; }
    /// Descendants keep their own state. A node without children cannot be collapsed.
    void SetExpanded(bool expanded);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }

    /// Inserts a node that was removed and kept, with its descendants, or else a new one.
    TWqGridTreeNode& AddChild(int index = kAtEnd, TWqGridTreeNode* node = nullptr);
    void Remove(RemovedNodes removed = RemovedNodes::Free);
    void DeleteChildren(RemovedNodes removed = RemovedNodes::Free);
    /// The siblings that follow become its children, so that no row moves.
    bool UpLevel();
    bool DownLevel();

private:
    friend class TWqGridTree;

    bool IsShown() const;
    void ShowBranch() const;
    void EnterRows(int index);

    TWqGridTree& m_tree;
    bool m_expanded = false;
};

/// A small hierarchy with no table behind it, shown in a grid: each node inserts a row, and deletes it when it goes.
class TWqGridTree : public QObject
{
public:
    explicit TWqGridTree(TWQGrid* grid = nullptr);
    ~TWqGridTree() override;

    std::function<void(TWqGridTreeNode& node, bool& allow)> OnExpanding;
    std::function<void(TWqGridTreeNode& node, bool& allow)> OnCollapsing;
    /// After the node's row has gone.
    std::function<void(TWqGridTreeNode& node, RemovedNodes removed)> OnDeleteNode;

    TWQGrid* Grid() const { return m_grid; }
    /// Before the first node is added.
    void SetGrid(TWQGrid* grid);
    /// The grid column that draws the tree.
    int ColumnIndex() const { return m_columnIndex; }
    void SetColumnIndex(int col);

    /// The parent of the top level; it has no row.
    TWqGridTreeNode& Root() { return m_root; }
    int GetCount() const { return m_rows.Count(); }
    /// Null outside the tree.
    TWqGridTreeNode* GetItem(int index) const { return m_rows.At(index); }
    TWqGridTreeNode* NodeAtRow(int row) const { return GetItem(row - FirstRow()); }

    /// At the top level when `parent` is null.
    TWqGridTreeNode& AddChild(TWqGridTreeNode* parent, TWqGridTreeNode* node = nullptr);
    TWqGridTreeNode& InsertBefore(TWqGridTreeNode& sibling, TWqGridTreeNode* node = nullptr);
    TWqGridTreeNode& InsertAfter(TWqGridTreeNode& sibling, TWqGridTreeNode* node = nullptr);
    void Clear() { m_root.DeleteChildren(); }

protected:
    virtual std::unique_ptr<TWqGridTreeNode> CreateNode() { return std::make_unique<TWqGridTreeNode>(*this); }

private:
    friend class TWqGridTreeNode;

    int FirstRow() const { return m_grid ? m_grid->FixedRowCount() : 0; }
    TWqGridTreeNode& MakeNode();
    void RemoveBranch(TWqGridTreeNode& node, RemovedNodes removed);

    TWQGrid* m_grid = nullptr;
    int m_columnIndex = 1;
    TWqGridTreeNode::RowList m_rows;
    TWqGridTreeNode m_root{*this};
    std::unordered_map<const TWqGridTreeNode*, std::unique_ptr<TWqGridTreeNode>> m_nodes;
};

/// The tree column of a grid that has a TWqGridTree.
class TWqTreeCell : public TreeCell
{
public:
    TWqGridTreeNode* Node() const;

protected:
    std::optional<TreeRowShape> Shape() const override;
    void ExpandButtonPressed() override;
};

} // namespace kovalt
