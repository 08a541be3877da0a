/*
 * Shows the nodes of an ID tree as grid rows, in the tree's order, and matches rows with records
 * through the nodes. The adapter listens to the tree: nodes that come or go insert or delete the
 * same rows, and changes of state show or hide them. The current record is kept in step in three
 * places: GotoRow leads from the grid's row to the tree's selection and the view, FollowView from
 * the view to the tree and the grid. When rows have shifted, StayOnRecord runs FollowView again to
 * find the record's new row.
 */
#include "controls/adapters/tree_adapter.h"

#include "controls/adapters/cells/id_tree_cell.h"

#include <algorithm>

namespace kovalt {
namespace {

// Equal counts mean that no child has children of its own: three children, one of which has two,
// make 5 descendants against 3 children.
bool HasLeavesOnly(const TlmIDTreeNode& node)
{
    return node.HasChildren() && node.DescendantCount() == node.ChildCount();
}

} // namespace

TlmGridTreeDBA::TlmGridTreeDBA(QObject* parent)
    : TlmCustomGridDBA(parent)
{
    AdoptTree(std::make_unique<TlmIDTree>());
    m_tree->SetAutoCreateKey(true);
}

TlmGridTreeDBA::TlmGridTreeDBA(TWQGrid& grid, std::span<const GridColumn> columns, TlmIDTree* tree)
    : TlmGridTreeDBA()
{
    Bind(grid, columns);
    if (tree)
        SetIDTree(tree);
}

TlmGridTreeDBA::~TlmGridTreeDBA()
{
    // m_tree is cleared before the listener is removed, so that a call into the adapter meanwhile
    // finds no tree.
    if (m_tree)
        std::exchange(m_tree, nullptr)->RemoveListener(this);
}

void TlmGridTreeDBA::AdoptTree(std::unique_ptr<TlmIDTree> tree)
{
    // The order matters when an owned tree is replaced: SetIDTree still calls RemoveListener on
    // the old one, which the assignment then destroys.
    SetIDTree(tree.get());
    m_ownTree = std::move(tree);
}

void TlmGridTreeDBA::SetIDTree(TlmIDTree* tree)
{
    if (tree == m_tree)
        return;
    if (Grid())
        Grid()->SetEditing(false);
    if (m_tree)
        m_tree->RemoveListener(this);
    m_tree = tree;
    if (tree)
        tree->AddListener(this);
    // Attaching another view loads the rows already; a tree over the same view needs them loaded here.
    const int loads = m_rowLoads;
    DataViewChanged(tree ? tree->DataView() : nullptr);
    if (m_rowLoads == loads)
        ReloadRows();
}

void TlmGridTreeDBA::SetDataView(TlmDataView* view)
{
    if (Grid() && view != DataView())
        Grid()->SetEditing(false);
    // The tree gets the view first, because the rows loaded on attaching are read from its nodes.
    if (m_tree)
        m_tree->SetDataView(view);
    AttachView(view);
}

void TlmGridTreeDBA::SetFieldNames(const QString& key, const QString& parent, const QString& nextSibling)
{
    if (m_tree)
        m_tree->SetFieldNames(key, parent, nextSibling);
}

void TlmGridTreeDBA::SetAutoExpand(bool expand)
{
    if (m_tree)
        m_tree->SetExpandNewNodes(expand);
}

void TlmGridTreeDBA::SetTreeCellCol(int col)
{
    m_treeCellCol = col;
    RebuildColumns();
}

void TlmGridTreeDBA::SetShowTreeLine(bool show)
{
    // Remembered as well, because ReloadRows applies it to a grid that is bound later.
    m_showTreeLine = show;
    if (Grid())
        Grid()->SetOption(goShowTreeLine, show);
}

void TlmGridTreeDBA::SetTopLevelBold(bool bold)
{
    m_topLevelBold = bold;
    RefreshRow(-1);
}

int TlmGridTreeDBA::RowOfNode(const TlmIDTreeNode* node) const
{
    const int index = m_tree ? m_tree->IndexOfNode(node) : -1;
    return index >= 0 ? FirstRow() + index : -1;
}

int TlmGridTreeDBA::RowOfRecord(const TlmDataRecord* record) const
{
    return m_tree ? RowOfNode(m_tree->NodeOf(record)) : -1;
}

TlmDataRecord* TlmGridTreeDBA::RecordAtPosition(int position) const
{
    const TlmIDTreeNode* const node = m_tree ? m_tree->GetNode(position) : nullptr;
    return node ? node->GetRecord() : nullptr;
}

bool TlmGridTreeDBA::GotoRow(int row)
{
    if (m_tree && IsActive())
        m_tree->SetSelectedIndex(row - FirstRow());
    return TlmCustomGridDBA::GotoRow(row);
}

void TlmGridTreeDBA::FollowView()
{
    if (!m_tree || !IsActive() || IsLeading())
        return;
    // The tree's selection is set before the base class moves the grid. A record without a node
    // leaves the selection as it is.
    if (const int row = RowOfRecord(DataView()->CurrentRecord()); row >= 0)
        m_tree->SetSelectedIndex(row - FirstRow());
    TlmCustomGridDBA::FollowView();
}

/// Rows have come, gone or moved, but the current record is the same: nobody need hear of it.
void TlmGridTreeDBA::StayOnRecord()
{
    const TWQGrid::Update update(*Grid());
    const TSelection::KeepScrollPosition keep(Grid()->Selection());
    FollowView();
    // This has an effect when the view has no current record: the one in the grid's current row is
    // then taken up.
    AdoptCurrentRowLater();
}

void TlmGridTreeDBA::ActivateTree()
{
    if (m_tree)
        m_tree->SetActive(IsActive());
}

void TlmGridTreeDBA::Refresh()
{
    // The base class finds records through the nodes, so the tree has to follow the active state
    // before it refreshes.
    ActivateTree();
    TlmCustomGridDBA::Refresh();
}

void TlmGridTreeDBA::UpdateRowCount()
{
    RefreshRow(-1);
}

void TlmGridTreeDBA::ReloadRows()
{
    if (!Grid())
        return;
    // SetIDTree compares this count to learn whether DataViewChanged has loaded the rows already.
    ++m_rowLoads;
    const TWQGrid::Update update(*Grid());
    SetShowTreeLine(m_showTreeLine);
    Grid()->SetRowCount(EndRow() + ExtendRowCount());
    // The range includes the blank rows, since a row that was hidden for a node may have become
    // one of them.
    ShowVisibility(0, Grid()->RowCount() - FirstRow());
    FollowView();
}

void TlmGridTreeDBA::ShowVisibility(int index, int count)
{
    Grid()->SetRowsVisible(RowsVisible(index, count), FirstRow() + index);
}

/// A blank row is always shown, a node's row while every ancestor is expanded. Leaves share their parent's state, so
/// a branch of leaves alone is answered from its parent: showing a large tree reads little more than its branches.
std::vector<bool> TlmGridTreeDBA::RowsVisible(int index, int count) const
{
    std::vector<bool> visible(count, true);
    for (int offset = 0; offset < count;) {
        const TlmIDTreeNode* const node = m_tree ? m_tree->GetNode(index + offset) : nullptr;
        if (!node)
            break; // the blank rows below the tree
        visible[offset++] = node->Visible();
        if (HasLeavesOnly(*node)) {
            // Cut to the range that was asked for: with a count of 3, a first node with four
            // leaves has room for 3 - 1 = 2 of them.
            const int leaves = std::min(node->ChildCount(), count - offset);
            std::fill_n(visible.begin() + offset, leaves, node->GetExpanded());
            offset += leaves;
        }
    }
    return visible;
}

void TlmGridTreeDBA::NodesInserted(TlmIDTree&, int index, int count)
{
    if (!Grid())
        return;
    // The rows must exist before their visibility is set. If two rows come in above the current
    // record in row 4, StayOnRecord finds it in row 6.
    Grid()->InsertRows(FirstRow() + index, count);
    ShowVisibility(index, count);
    StayOnRecord();
}

void TlmGridTreeDBA::NodesRemoved(TlmIDTree&, int index, int count)
{
    if (!Grid())
        return;
    {
        // The tree has chosen the next current record already.
        const TWQGrid::CurrentNotifyLock lock(*Grid());
        Grid()->DeleteRows(FirstRow() + index, count);
    }
    StayOnRecord();
}

void TlmGridTreeDBA::NodesChanged(TlmIDTree&, int, int)
{
    if (Grid())
        Grid()->InvalidateAll();
}

void TlmGridTreeDBA::NodeVisibleChanged(TlmIDTreeNode& node, bool visible)
{
    if (!Grid())
        return;
    Grid()->SetRowVisible(RowOfNode(&node), visible);
    // The grid's current row may be elsewhere while the current record's node is shown or hidden,
    // so the grid is brought back to the record.
    if (IsActive() && node.GetRecord() == DataView()->CurrentRecord() && RowOfNode(&node) != Grid()->GetCurrentRow())
        StayOnRecord();
}

void TlmGridTreeDBA::NodesStateChanged(TlmIDTree&, const std::vector<bool>& visible, int index)
{
    if (Grid())
        Grid()->SetRowsVisible(visible, FirstRow() + index);
}

CellClass TlmGridTreeDBA::TreeCellClass() const
{
    return kCellClass<TlmIDTreeCell>;
}

CellClass TlmGridTreeDBA::CellClassOf(const TlmGridColumn& column, int col) const
{
    return col == m_treeCellCol ? TreeCellClass() : TlmCustomGridDBA::CellClassOf(column, col);
}

void TlmGridTreeDBA::StyleRowFont(int row, QFont& font) const
{
    const TlmIDTreeNode* const node = NodeAtRow(row);
    if (m_topLevelBold && node && !node->Parent())
        font.setBold(true);
}

int TlmGridTreeDBA::ParentOfAppended() const
{
    // An appended record becomes a sibling of the last node; in an empty tree it gets kNoNode as
    // its parent.
    return m_tree->LastNode() ? m_tree->LastNode()->ParentID() : kNoNode;
}

TlmDataRecord* TlmGridTreeDBA::AppendWithText(const TlmGridColumn& column, const QString& text)
{
    const TlmIDTreeNode* const node = m_tree->AddRecordNode(ParentOfAppended(), kNoNode, EditState::Open);
    if (!node)
        return nullptr;
    // The id and a RecordPtr are taken now, because the node may be gone after the write: dropNode
    // looks it up again by id, and uses the record after deleting the node.
    const int id = node->ID();
    const RecordPtr record = node->GetRecord();
    const auto dropNode = [&] {
        if (TlmIDTreeNode* const left = m_tree->FindNode(id))
            left->Delete();
        if (record->IsUpdating())
            record->AbandonUpdate();
    };
    try {
        SelectRow(RowOfNode(node));
        FinishWrite(*record, column, text);
    } catch (...) {
        // The unfinished node is dropped before the error goes on to the caller.
        dropNode();
        throw;
    }
    // The write can also end without an exception and without the record in the data set; the node
    // is then dropped too, and the caller gets null.
    if (record->IsInDataSet())
        return record.get();
    dropNode();
    return nullptr;
}

} // namespace kovalt
