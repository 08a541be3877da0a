/*
 * Applies the rules for where bills may be added or deleted and keeps records, selection and
 * totals in step with the tree. A user's insertion runs from `InsertBill` through `Add`, which may
 * move the requested place; `CanInsert` judges a place by the same redirection.
 * `m_inUserOperation` is shared by these methods: only while `Add` has it set do heads attract new
 * bills and refusals show a message. Deletion records the bill for the recycle bin, removes it,
 * and then corrects the parent and the formula bills.
 */
#include "model/bills/bills_tree.h"

#include "foundation/codes/code_parts.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/recycle/recycle_bin.h"
#include "platform/strings.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

constexpr int kDeepestBand = 3;
constexpr int kClosedBudgetBill = 11; // takes no children, like the two sums

/// The predefined bills of a bills project under which the user writes the items.
bool IsHead(int id)
{
    return id == FixedBill::Chapters || FixedBill::IsDayWorkKind(id);
}

/// Empty when the new bill is the first of its parent.
QString ProposedCode(const TKvBillsItem& current, BillPlace place)
{
    // A new child continues from the last child's code, since it is appended at the end; a sibling
    // counts one up or down from the current bill.
    if (place != BillPlace::Child)
        return IncrementCodeNumber(current.GetCode(), place == BillPlace::After ? 1 : -1);
    return current.HasChildren() ? IncrementCodeNumber(current.LastChild()->GetCode(), 1) : QString();
}

} // namespace

TKvBillsTree::TKvBillsTree(TKvBillsModule& module)
    : m_module(module)
{
    SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    SetExpandNewNodes(true);
}

TKvBillsItem* TKvBillsTree::CurrentItem() const
{
    return DataView() ? NodeOf(DataView()->CurrentRecord()) : nullptr;
}

void TKvBillsTree::SelectCurrentItem()
{
    SetSelectedIndex(IndexOfNode(CurrentItem()));
}

void TKvBillsTree::Warn(const QString& text) const
{
    // A caller that merely asks `CanInsert` gets its answer without a message box.
    if (m_showWarnings && m_inUserOperation)
        ShowWarningMessage(text);
}

/// Whether the current bill is a head among the children of that parent; new bills then go into it.
bool TKvBillsTree::IsHeadUnder(int parentId) const
{
    const TKvBillsItem* current = CurrentItem();
    return m_inUserOperation && m_module.BaseData().IsBillsProject() && current && current->ParentID() == parentId &&
           IsHead(current->ID());
}

bool TKvBillsTree::AcceptsChildren(const TKvBillsItem* parent, int parentId) const
{
    // A parent that is not found, or one that is not predefined, sets no limit here.
    if (!parent || !parent->IsPreDefine())
        return true;
    if (!m_module.BaseData().IsBillsProject())
        return parentId != FixedBill::FourParts && parentId != FixedBill::BudgetGrandTotal &&
               parentId != kClosedBudgetBill;
    return IsHead(parentId) || parentId == FixedBill::ProvisionalSum;
}

bool TKvBillsTree::CanInsert(int parentId, int) const
{
    // Permission must be asked of the bill that will really receive the child. Once `Add` has
    // redirected, `parentId` is the head itself and this no longer applies, so the place is not
    // moved twice.
    if (IsHeadUnder(parentId))
        parentId = CurrentItem()->ID();
    const TKvBillsItem* parent = FindItem(parentId);
    QString refusal;
    if (!AcceptsChildren(parent, parentId)) {
        refusal = m_module.BaseData().IsBillsProject() ? u" 请在100章至700章下添加子项。  "_s
                                                       : u" 该项目下面不能添加子项  "_s;
    } else if (parent && parent->HasOwnRations()) {
        refusal = u" 父项下面套有定额，如果要添加子项，请先删除该项目下面的定额或者数量单价类"_s;
    } else if (parent && parent->IsLeaf() &&
               (!parent->GetTotalPriceValue().IsZero() ||
                m_module.Project().ExprsData().HasExpr(AmountFormulaKey(parentId)))) {
        // A formula blocks children even while the amount is still zero, because the amount of a
        // bill with children is the sum of those children.
        refusal = u" 父项有用户直接输入的金额或者计算公式，如果要添加子项，请先删除该项目的金额或计算公式 "_s;
    }
    if (!refusal.isEmpty())
        Warn(refusal);
    return refusal.isEmpty();
}

TlmIDTreeNode* TKvBillsTree::Add(int parentId, int nextSiblingId)
{
    TKvBillsItem* item = nullptr;
    {
        // The rollback restores the previous value on every way out of the block, also when an
        // exception is thrown.
        const QScopedValueRollback byUser(m_inUserOperation, true);
        const TKvBillsItem* current = CurrentItem();
        // With a head current, a bill asked for beside it goes inside it: the head becomes the
        // parent, and `kNoNode` puts the new bill last.
        if (current && (!current->Parent() || IsHeadUnder(parentId))) {
            parentId = current->ID();
            nextSiblingId = kNoNode;
        } else if (current && !m_module.BaseData().IsBillsProject() && parentId == current->ID() &&
                   (parentId == FixedBill::FourParts || parentId == kClosedBudgetBill)) {
            // These budget bills take no children, so a child asked for below one becomes the
            // sibling right after it.
            parentId = current->ParentID();
            nextSiblingId = current->NextSiblingID();
        }
        item = ItemOf(TypedTree::Add(parentId, nextSiblingId));
    }
    if (!item)
        return nullptr;
    // The parent may have been a leaf until now, and its stored column must follow.
    if (item->Parent())
        item->Parent()->Record().SetIsLeaf(false);
    item->Record().SetIsQDYS(item->GetParentIsQDYS());
    item->MakeCurrent();
    return item;
}

TKvBillsItem* TKvBillsTree::AddItemWithID(int id, int parentId, int nextSiblingId)
{
    if (!m_module.lmvBills().Active()) {
        ShowWarningMessage(u"无法在一个关闭的数据集上执行该操作"_s);
        return nullptr;
    }
    if (FindItem(id))
        return nullptr;
    // The view goes by ID, so a low one shifts the row of the current bill.
    TKvBillsItem* const current = CurrentItem();
    TKvBillsItem* const item = ItemOf(InsertWithID(id, parentId, nextSiblingId));
    // The current bill is restored before the row is selected, because the selection is taken from
    // the view's current record.
    if (current && current != CurrentItem())
        current->MakeCurrent();
    SelectCurrentItem();
    return item;
}

TKvBillsItem* TKvBillsTree::InsertBill(BillPlace place, const StandardBillSource* standard)
{
    const TKvBillsItem* current = CurrentItem();
    if (!current)
        return nullptr;
    // A budget bill without a `B_Code` counts as an item of the standard list. Only such an
    // insertion uses the proposed code; in the other cases the new record's code, name and units
    // are not set here.
    const bool isStandardItem = !m_module.BaseData().IsBillsProject() && current->GetB_Code().isEmpty();
    if (isStandardItem && !standard) {
        ShowHintMessage(u"请先点击右上角“项目表”，再进行插入，用于匹配标准编号。"_s);
        return nullptr;
    }
    // This and the code must be worked out before `AddItem`, which gives the current bill a child
    // and so would make `IsLeaf` false.
    const bool isFirstChild = place == BillPlace::Child && current->IsLeaf();
    const QString code = ProposedCode(*current, place);

    UndoStep step(m_module.Project().OpManager(), place == BillPlace::After    ? u"插入后项"_s
                                                  : place == BillPlace::Before ? u"插入前项"_s
                                                                               : u"插入子项"_s);
    TKvBillsItem* item =
        place == BillPlace::Child
            ? AddItem(current->ID())
            : AddItem(current->ParentID(), place == BillPlace::After ? current->NextSiblingID() : current->ID());
    // `AddItem` returns null when the place is refused, and then there is nothing to undo.
    if (!item) {
        step.Cancel();
    } else if (isStandardItem) {
        const StandardBillItem known =
            isFirstChild ? standard->firstChildOf(current->GetCode()) : standard->itemOfCode(code);
        TKvBillsRecord& bill = item->Record();
        const RecordEdit edit(bill);
        bill.SetCode(isFirstChild ? known.code : code);
        bill.SetName(known.name);
        bill.SetUnits(known.units);
    }
    return item;
}

bool TKvBillsTree::CanDelete(const TlmIDTreeNode* node) const
{
    return node && !static_cast<const TKvBillsItem*>(node)->IsPreDefine();
}

bool TKvBillsTree::DeleteNode(TlmIDTreeNode* node)
{
    if (!CanDelete(node))
        return false;
    TKvBillsItem& item = ItemOf(*node);
    TKvBillsData& bills = m_module.Project().BillsData();
    TKvBillsItem* const parent = item.Parent();
    // The totals are read now because the item no longer exists when the parent is corrected.
    const BillTotals totals = item.Totals();

    // The entry is begun while the bill still exists, but written only after the deletion and the
    // recalculation are done.
    TPersistentData::Entry entry(m_module.Project().RecycleBin(), item);
    {
        // The lock covers only the deletion; the change of the current bill is then reported once,
        // after the selection is right.
        const TKvBillsData::CurrentChangeLock lock(bills);
        item.Delete();
    }
    SelectCurrentItem();
    bills.CurrentBillChanged(bills.GetCurrentBillID());

    // A parent that has lost its last child is priced as a leaf again. Otherwise a subtraction is
    // enough: deleting a bill of 30 under a parent of 100 leaves 70, without summing the siblings.
    if (parent && parent->IsLeaf()) {
        bills.RecalcBill(parent->ID());
    } else {
        if (parent)
            parent->AddToTotals(Side::Budget, -totals);
        bills.CalcFormulaBills();
        bills.CalcFixedSummaryBills();
        bills.AfterTotalsChanged();
    }
    entry.Write();
    return true;
}

void TKvBillsTree::WriteNode(TlmIDTreeNode* node, NodeWrite kind)
{
    TypedTree::WriteNode(node, kind);
    // During a bulk update the steps below are skipped, as they are for a deleted node or one
    // without a record.
    if (!node || kind == NodeWrite::Deleted || IsUpdating() || !node->GetRecord())
        return;
    NodeLoaded(*node);
    if (!node->HasChildren())
        return;
    // Else a price that it once had would come back when its children go.
    TKvBillsRecord& bill = ItemOf(*node).Record();
    bill.SetPricing(BillPricing::Derived);
    // `BillsCalculator::WriteParent` clears the same two columns under the same condition, so the
    // two places must change together.
    if (m_module.BaseData().IsBillsProject() && !m_module.BaseData().Property().GetAllowEditParent()) {
        bill.Clear(Col::Quantity);
        bill.Clear(Col::UnitPrice);
    }
}

void TKvBillsTree::NodeLoaded(TlmIDTreeNode& node)
{
    // Levels beyond the third share one band: level 2 stays 2, while level 5 becomes 3.
    ItemOf(node).SetLevelBand(std::min(node.Level(), kDeepestBand));
}

TKvBillsItem& TKvBillsTree::LinkRecord(TKvBillsRecord& record)
{
    // The place comes from the record's own links, so there is nothing to write back to it.
    TlmIDTreeNode& node = *InsertNode(record.ID(), record.ParentID(), record.NextSiblingID(), &record, WriteBack::No);
    NodeLoaded(node);
    return ItemOf(node);
}

} // namespace kovalt
