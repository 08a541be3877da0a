/*
 * Sets up and fills plain trees of bills. SetUpBillTree lays out the header, then NewBillTreeItem
 * makes one row for each call. Both number the tree's columns by the order of the list they get,
 * so a tree needs the same list in both calls.
 */
#include "views/common/bill_tree.h"

#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace kovalt {

void SetUpBillTree(QTreeWidget& tree, std::span<const BillTreeColumn> columns, int treeCol, int stretchCol)
{
    tree.setColumnCount(static_cast<int>(columns.size()));
    for (int col = 0; const BillTreeColumn& column : columns) {
        tree.headerItem()->setText(col, column.title.toString());
        tree.setColumnWidth(col++, column.width);
    }
    tree.setTreePosition(treeCol);
    tree.setUniformRowHeights(true);
    tree.header()->setDefaultAlignment(Qt::AlignCenter);
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(stretchCol, QHeaderView::Stretch);
}

QTreeWidgetItem* NewBillTreeItem(const TKvProject& project, const TKvBillsItem& bill,
                                 std::span<const BillTreeColumn> columns, QTreeWidgetItem* parent)
{
    const TlmDataView& view = project.BillsModule().lmvBills();
    const int row = view.IndexOf(&bill.Record());
    auto* item = new QTreeWidgetItem(parent);
    QFont bold;
    bold.setBold(true);
    for (int col = 0; const BillTreeColumn& column : columns) {
        // A field without a column in the bills view leaves its cell empty, but `col` still moves
        // on, so the later texts stay under their own titles.
        if (const TlmViewColumn* shown = view.FindColumn(column.field))
            item->setText(col, view.GetCellDisplayText(row, shown->Index()));
        item->setTextAlignment(col, column.align | Qt::AlignVCenter);
        if (!bill.Parent())
            item->setFont(col, bold);
        ++col;
    }
    return item;
}

} // namespace kovalt
