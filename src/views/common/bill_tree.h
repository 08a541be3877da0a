#pragma once

#include <QStringView>
#include <Qt>

#include <span>

class QTreeWidget;
class QTreeWidgetItem;

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// A column of a tree of bills to pick from, showing a field of the bills view.
struct BillTreeColumn
{
    QStringView field;
    QStringView title;
    int width;
    Qt::Alignment align = Qt::AlignLeft;
};

/// Titles and widths; the tree hangs in `treeCol`, and `stretchCol` takes the width that the others leave.
void SetUpBillTree(QTreeWidget& tree, std::span<const BillTreeColumn> columns, int treeCol, int stretchCol);

/// A row with the bill's texts as the bills grid shows them; top-level bills are bold.
QTreeWidgetItem* NewBillTreeItem(const TKvProject& project, const TKvBillsItem& bill,
                                 std::span<const BillTreeColumn> columns, QTreeWidgetItem* parent);

} // namespace kovalt
