/*
 * Moves a bill a level up or down or past its siblings, and keeps the totals in step. The Can
 * methods hold back predefined bills and moves that would give children to a bill with a price or
 * rations of its own. A change of level first moves the node, then corrects the stored totals and
 * unit prices of the bills whose children changed, and in real-time mode ends by recalculating the
 * moved bill.
 */
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/formulas/exprs_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

/// Formulas may refer to the parent that the bill has left or joined.
void FollowNewParent(const TKvBillsItem& item)
{
    if (item.Project().IsRealTimeCalc())
        item.Project().BillsData().RecalcBill(item.ID());
}

} // namespace

/// Such a bill can have no children.
bool TKvBillsItem::IsPricedItself() const
{
    return HasOwnRations() || (IsLeaf() && !GetTotalPriceValue().IsZero());
}

bool TKvBillsItem::MayLeaveParent() const
{
    if (IsPreDefine())
        return false;
    const bool isChapter = Level() <= 1;
    // A bills project also keeps the rows directly below a day work kind where they are.
    if (Project().IsBillsProject() ? isChapter || FixedBill::IsDayWorkKind(ParentID())
                                   : isChapter && IsUnderBill(FixedBill::BuildingWorks))
        return false;
    // The siblings after it would become its children.
    return !NextSibling() || !(IsPricedItself() || HasFormula());
}

bool TKvBillsItem::CanUpLevel() const
{
    if (MayLeaveParent())
        return true;
    BillsTree().Warn(HasOwnRations() ? u"该清单项下面有定额或数量单价类，所以不能升级。"_s
                                     : u"该清单项有计算公式或者直接输入了金额值，所以不能升级。"_s);
    return false;
}

bool TKvBillsItem::CanDownLevel() const
{
    // The previous sibling would become the parent. The base test must stay in front, as a first
    // child has no previous sibling to ask.
    const TKvBillsItem* parent = PrevSibling();
    return TypedTreeNode::CanDownLevel() && !IsPreDefine() && !parent->IsPricedItself() &&
           !Project().ExprsData().HasExpr(AmountFormulaKey(parent->ID()));
}

bool TKvBillsItem::CanMoveUp() const
{
    return TypedTreeNode::CanMoveUp() && !IsPreDefine();
}

bool TKvBillsItem::CanMoveDown() const
{
    return TypedTreeNode::CanMoveDown() && !IsPreDefine();
}

// Removes the figure and its formula together, for a bill that has children after a move.
void TKvBillsItem::DropQuantity()
{
    Record().Clear(TKvBillsRecord::Col::Quantity);
    Project().ExprsData().DeleteExpr({ExprOwner::Bill, ExprKind::Quantity, ID()});
}

bool TKvBillsItem::DownLevel()
{
    if (!TypedTreeNode::DownLevel())
        return false;
    // Keeps BillChangeRules from reacting to the values stored below. It is held through the
    // recalculation too.
    const TKvBillsModule::EventsLock lock(BillsTree().Module());
    TKvBillsItem& parent = *Parent();
    {
        const RecordEdit edit(parent.Record());
        parent.DropQuantity();
        parent.StoreTotals(parent.Totals() += Totals());
        parent.RecalcUnitPrice();
    }
    FollowNewParent(*this);
    return true;
}

bool TKvBillsItem::UpLevel()
{
    {
        const QScopedValueRollback byUser(BillsTree().m_inUserOperation, true);
        if (!TypedTreeNode::UpLevel())
            return false;
    }
    const TKvBillsModule::EventsLock lock(BillsTree().Module());
    // The siblings that came after the bill are now its children too, so the sums are taken
    // afresh.
    if (HasChildren()) {
        BillTotals sums;
        for (const TKvBillsItem* child : Children())
            sums += child->Totals();
        const RecordEdit edit(Record());
        DropQuantity();
        StoreTotals(sums);
        RecalcUnitPrice();
    }
    TKvBillsItem& formerParent = *PrevSibling();
    {
        const RecordEdit edit(formerParent.Record());
        // Must come after the bill's own totals are stored. Say a parent of 100 holds A with 20, B
        // with children of 30, and C with 50. B moves up and takes C, its total becomes 80, and
        // the parent keeps 20.
        formerParent.StoreTotals(formerParent.Totals() - Totals());
        formerParent.RecalcUnitPrice();
    }
    FollowNewParent(*this);
    return true;
}

bool TKvBillsItem::MoveUp()
{
    const bool moved = TypedTreeNode::MoveUp();
    // Runs also when nothing was moved.
    BillsTree().SelectCurrentItem();
    return moved;
}

bool TKvBillsItem::MoveDown()
{
    const bool moved = TypedTreeNode::MoveDown();
    BillsTree().SelectCurrentItem();
    return moved;
}

} // namespace kovalt
