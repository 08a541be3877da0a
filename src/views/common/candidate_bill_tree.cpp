/*
 * Shows all bills of a project and lets the user tick some of them. Fill makes the items and
 * records the tickable ones in m_candidates and the fixed one in m_fixed; ticking, stepping and
 * reading the result work from these records. Fill adds to the tree and the records without
 * clearing them, so it expects a fresh tree.
 */
#include "views/common/candidate_bill_tree.h"

#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"

#include <QHeaderView>

namespace kovalt {
namespace {

constexpr int kTickCol = 0;

} // namespace

// The span does not own its columns, and NewItem reads them again for every row, so the array
// behind it must outlive the tree.
CandidateBillTree::CandidateBillTree(std::span<const BillTreeColumn> columns, int treeCol, int stretchCol,
                                     QWidget* parent)
    : QTreeWidget(parent)
    , m_columns(columns)
{
    setColumnCount(static_cast<int>(columns.size()));
    for (int col = 0; const BillTreeColumn& column : columns) {
        headerItem()->setText(col, column.title.toString());
        setColumnWidth(col++, column.width);
    }
    setTreePosition(treeCol);
    setUniformRowHeights(true);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(stretchCol, QHeaderView::Stretch);
}

QTreeWidgetItem* CandidateBillTree::NewItem(const TKvProject& project, const TKvBillsItem& bill,
                                            QTreeWidgetItem* parent) const
{
    const TlmDataView& view = project.BillsModule().lmvBills();
    const int row = view.IndexOf(&bill.Record());
    auto* item = new QTreeWidgetItem(parent);
    QFont bold;
    bold.setBold(true);
    for (int col = 0; const BillTreeColumn& column : m_columns) {
        if (const TlmViewColumn* shown = view.FindColumn(column.field))
            item->setText(col, view.GetCellDisplayText(row, shown->Index()));
        item->setTextAlignment(col, column.align | Qt::AlignVCenter);
        if (!bill.Parent())
            item->setFont(col, bold);
        ++col;
    }
    return item;
}

void CandidateBillTree::MarkCandidate(QTreeWidgetItem& item, QColor color)
{
    // A row gets a check box only by having a check state, so bills that are no candidates show
    // none.
    item.setCheckState(kTickCol, Qt::Checked);
    for (int col = 0; col < columnCount(); ++col)
        item.setBackground(col, color);
}

void CandidateBillTree::Fill(const TKvProject& project, const CandidateBills& candidates, int currentId)
{
    // Items that no view watches yet are filled much faster.
    QTreeWidgetItem root;
    QHash<int, QTreeWidgetItem*> items;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        // The parent is looked up among the items made so far, so parents must come before their
        // children: if bill 5 under bill 2 came first, it would land at the top level.
        QTreeWidgetItem* item = items[bill->ID()] = NewItem(project, *bill, items.value(bill->ParentID(), &root));
        if (!candidates.ids.contains(bill->ID()))
            continue;
        if (bill->ID() == candidates.fixedId) {
            m_fixed = item;
            MarkCandidate(*item, candidates.fixedColor);
            // The user cannot clear this box, and TickAll does not reach it because the item is
            // not in m_candidates.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        } else {
            m_candidates.insert(item, bill->ID());
            MarkCandidate(*item, candidates.color);
        }
    }
    // Taking the children out of `root` hands them to the tree; left there, they would be deleted
    // with it on return.
    addTopLevelItems(root.takeChildren());
    expandAll();
    setCurrentItem(items.value(currentId));
}

void CandidateBillTree::TickAll(Qt::CheckState state)
{
    for (QTreeWidgetItem* item : m_candidates.keys())
        item->setCheckState(kTickCol, state);
}

void CandidateBillTree::GoToCandidate(int step)
{
    if (!currentItem())
        return;
    QTreeWidgetItemIterator next(currentItem());
    // Steps before testing, so the current item is never its own successor. Past either end the
    // iterator gives null and the current item stays.
    do
        next += step;
    while (*next && *next != m_fixed && !m_candidates.contains(*next));
    if (*next)
        setCurrentItem(*next);
}

QSet<int> CandidateBillTree::TickedCandidates() const
{
    QSet<int> ticked;
    for (const auto [item, billId] : m_candidates.asKeyValueRange()) {
        if (item->checkState(kTickCol) == Qt::Checked)
            ticked << billId;
    }
    return ticked;
}

} // namespace kovalt
