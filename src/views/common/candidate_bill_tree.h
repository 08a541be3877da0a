#pragma once

#include "data/tree/id_tree_node.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringView>
#include <QTreeWidget>

#include <span>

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

/// The bills a batch may reach, and how the tree shows them.
struct CandidateBills
{
    QSet<int> ids;
    QColor color;
    /// A candidate that stays ticked, in a colour of its own: the bill the batch starts from.
    int fixedId = kNoNode;
    QColor fixedColor;
};

/// All the bills of a project, open, for the user to choose some of the candidates among them: these are ticked in
/// the first column and coloured, and the tree steps from one to the next.
class CandidateBillTree : public QTreeWidget
{
public:
    /// The tree hangs in `treeCol`, and `stretchCol` takes the width that the other columns leave.
    CandidateBillTree(std::span<const BillTreeColumn> columns, int treeCol, int stretchCol, QWidget* parent = nullptr);

    /// Shows the project's bills with the candidates ticked, and makes the bill `currentId` the current item.
    void Fill(const TKvProject& project, const CandidateBills& candidates, int currentId);
    /// Ticks or clears every candidate but the fixed one.
    void TickAll(Qt::CheckState state);
    /// Makes the next candidate after the current item (`step` 1) or before it (-1) current, if there is one.
    void GoToCandidate(int step);
    /// The ticked candidates, the fixed one left out.
    QSet<int> TickedCandidates() const;

private:
    QTreeWidgetItem* NewItem(const TKvProject& project, const TKvBillsItem& bill, QTreeWidgetItem* parent) const;
    void MarkCandidate(QTreeWidgetItem& item, QColor color);

    std::span<const BillTreeColumn> m_columns;
    QHash<QTreeWidgetItem*, int> m_candidates; // with the IDs of their bills
    QTreeWidgetItem* m_fixed = nullptr;
};

} // namespace kovalt
