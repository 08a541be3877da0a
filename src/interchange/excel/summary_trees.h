#pragma once

#include "interchange/excel/item_list.h"
#include "model/bills/sheet_tree.h"

#include <optional>

namespace kovalt {

/// The kinds of rows of a summary or drawing table.
enum class RowKind {
    None = -1,
    Total = 0, // a chapter's total, which the tree has no place for
    Part = 1,  // a part or a summary item
    Xiang = 2,
    Mu = 3,
    Jie = 4,
    Ximu = 5,
    Further = 6,
    Ration = 7,
    Detail = 8, // equipment in table 08-1, a drawing quantity in the drawing table
    BillLine = 10,
};

/// The tree of table 08-1: parts and fixed summary items at the top, 项, 目, 节 and 细目 below them.
class TXlsIpt08_1Tree : public TXlsTree
{
public:
    TXlsIpt08_1Tree(TItemList::Flavour flavour, bool billsProject);

    /// Null when the row's level has no parent here.
    virtual TXlsNode* AddLevelRow(const QString& code, const QString& name, RowKind kind);
    /// The node that rations go under.
    virtual int CurrentBillID() const { return m_last ? m_last->id : kRootID; }

protected:
    bool IsSummaryRow(const QString& code, const QString& name) const;
    /// The rule of a part or summary row: a fixed node by name, or an ordinary one.
    TXlsNode* AddFixedItem(const QString& code, const QString& name);
    TXlsNode* NewNode(int parentId, const QString& code = {});
    TXlsNode* AddBillLine(const QString& code);
    /// A new item under the current part, which becomes the current item.
    TXlsNode* AddItemUnderPart(const QString& name);
    int ParentIdOf(const TXlsNode* node) const { return node ? node->id : kRootID; }

    TItemList m_items;
    bool m_billsProject;
    TXlsNode* m_part = nullptr;
    TXlsNode* m_item = nullptr;
    TXlsNode* m_levels[4] = {}; // the current 项, 目, 节 and 细目
    TXlsNode* m_last = nullptr;
};

/// Table 08-1 of a budget: rows go where their codes say ("10101" under "101").
class TXlsIptBudget08_1Tree : public TXlsIpt08_1Tree
{
public:
    explicit TXlsIptBudget08_1Tree(bool billsProject)
        : TXlsIpt08_1Tree(TItemList::Flavour::Budget, billsProject)
    {
    }

    /// Null, with the row named in `refused`, when no node above takes an odd-length code.
    TXlsNode* AddTreeNode(const QString& code, const QString& name, QStringList& refused);
    int CurrentBillID() const override { return m_placed ? m_placed->id : kRootID; }

private:
    /// A summary row, by its name wherever its code stands.
    TXlsNode* AddSummaryNode(const QString& code, const QString& name);
    TXlsNode* ParentWithPrefix(const QString& code, const TXlsNode* stop) const;

    TXlsNode* m_placed = nullptr;
};

/// The drawing-quantity table in one of its column sets.
class TXlsIptDrawingTree : public TXlsIpt08_1Tree
{
public:
    enum class ColumnSet { Budget = 0, Bills = 1, ThreeLevel = 2 };

    TXlsIptDrawingTree(ColumnSet columns, bool billsProject);
    TXlsNode* AddLevelRow(const QString& code, const QString& name, RowKind kind) override;

private:
    TXlsNode* AddBudgetRow(const QString& code, const QString& name, RowKind kind);
    TXlsNode* AddBillsRow(const QString& code, const QString& name, RowKind kind);
    TXlsNode* AddLineByParts(const QString& code);
    /// The current part, or else the chapters' item, made when no row has made it.
    TXlsNode* ChaptersPart();
    TXlsNode* Mark(TXlsNode* node) const;

    ColumnSet m_columns;
};

} // namespace kovalt
