/*
 * Decides whether rations may be put below a bill, whether the current bill's rations can be
 * edited and whether rows may be deleted, and looks for figures beyond the limits. The checks read
 * the bills tree, the project's properties and the stored formulas, and change none of them. For a
 * deletion the selected rows are first reduced to a few flags, from which the question to the user
 * is then put together.
 */
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

// The record's lock counts only in a project whose bills file is fixed.
bool IsLockedByOwner(const TKvBillsItem& item)
{
    return item.Project().Property().IsFixedBillsFile() && item.Record().Locked();
}

/// Empty when the bill's place allows rations.
QString WhyPlaceTakesNoRations(const TKvBillsItem& item)
{
    if (!item.Project().IsBillsProject())
        return item.IsLeaf() && !item.IsPreDefine() ? QString() : u"该项目下面不能套用定额"_s;
    if (IsLockedByOwner(item))
        return u"锁定项不允许添加定额!"_s;
    // A leaf with an ID up to HighestID is refused too, unless it is of a day work kind. Those go
    // on to the next test, which has a more fitting message for rows below the day work bill.
    if (!item.IsLeaf() || (item.ID() <= FixedBill::HighestID && !FixedBill::IsDayWorkKind(item.ID())))
        return u"不能在该清单项下面套定额，只能在最低一级的清单项下面套用定额！"_s;
    if (item.IsUnderBill(FixedBill::DayWork))
        return u"请直接在清单列表中的计日工劳务、材料、机械项目的下面插入细目，\r 然后输入数量、单价进行计日工的计算"_s;
    return {};
}

/// What the rows that are to be deleted hold.
struct Selection
{
    bool isSingle = false;
    bool hasRations = false;
    // Leaves out predefined rows, which have a flag of their own.
    bool hasFixedId = false;
    bool hasPredefined = false;
    bool hasChildren = false;
};

/// What the question calls the rows: a budget's bills are its items (分项), and come from its 项目表.
struct BillWords
{
    QString row;     // as in 该清单项
    QString kind;    // as in 固定ID清单
    QString library; // where to add the bills from again
};

BillWords WordsOf(const TKvProject& project)
{
    const QString library = project.GetBillsLibraryCaption();
    if (project.IsBudgetType())
        return {.row = u"分项"_s, .kind = u"分项"_s, .library = library};
    return {.row = u"清单项"_s, .kind = u"清单"_s, .library = library};
}

QString DeleteQuestion(const Selection& rows, const BillWords& words)
{
    const auto when = [](bool holds, const QString& text) { return holds ? text : QString(); };
    const QString subject = (rows.isSingle ? u"该"_s : u"所选"_s) + words.row;
    const QString fixedId = u"固定ID"_s + words.kind;
    const QString contents = when(rows.hasRations, u"有定额或数量单价，"_s) +
                             when(rows.hasFixedId, (rows.isSingle ? u"是"_s : u"有"_s) + fixedId + u"，"_s) +
                             when(rows.hasChildren, u"有子项，"_s);
    // Several rows, one of them with rations, give 所选清单项中有定额或数量单价，确认要删除所选清单项吗？ Predefined rows add
    // nothing to the contents, just the closing note.
    return when(!contents.isEmpty(), subject + when(!rows.isSingle, u"中"_s) + contents) + u"确认要删除"_s + subject +
           when(rows.hasChildren, u"及其下面的所有子项"_s) + u"吗？"_s +
           when(rows.hasFixedId, u"\r\n提示：%1可以从右侧的%2中重新添加，添加后其ID值不变。"
                                 u"但若通过手工录入的方式添加则不具有此功能。"_s.arg(fixedId, words.library)) +
           when(rows.hasPredefined, u"\r\n注意：所选%1中含有预定义项，不会被删除。"_s.arg(words.kind));
}

} // namespace

// An ID that is not in the tree is refused without a hint. The place is judged first, then the
// amount formula, then the unit price formula, so the user sees one reason at a time.
bool TKvBillsData::CanAddRation(int id, Explain explain) const
{
    const TKvBillsItem* item = GetBillsTree().FindItem(id);
    if (!item)
        return false;
    if (const QString refusal = WhyPlaceTakesNoRations(*item); !refusal.isEmpty()) {
        if (explain == Explain::Yes)
            ShowHintMessage(refusal);
        return false;
    }
    const TKvExprsData& store = m_project.ExprsData();
    if (store.HasExpr(AmountFormulaKey(id)))
        ShowHintMessage(u"本项目已有金额计算式，不能直接添加子项。"_s);
    else if (store.HasExpr({ExprOwner::Bill, ExprKind::UnitPrice, id}))
        ShowHintMessage(u"本项目已有单价计算式，不能直接添加子项。"_s);
    else
        return true;
    return false;
}

bool TKvBillsData::BillHasOwnRations(int id) const
{
    return m_project.RationData().BillHasRows(id);
}

bool TKvBillsData::CanEditCurrentRations() const
{
    const TKvBillsItem* item = GetCurrentBill();
    return item && !IsCurrentParentBill() && !IsLockedByOwner(*item);
}

// In apportion mode a bill with children does not count as a parent, so CanEditCurrentRations then
// refuses it only when it is locked.
bool TKvBillsData::IsCurrentParentBill() const
{
    const TKvBillsItem* item = GetCurrentBill();
    return item && item->HasChildren() && !m_project.RationData().IsApportionMode();
}

bool TKvBillsData::ConfirmDeleteBills(int first, int last) const
{
    const TKvBillsTree& tree = GetBillsTree();
    if (!tree.GetItem(first))
        return false;
    Selection rows{.isSingle = first == last};
    // A last row beyond the end of the tree is cut off here, while a missing first row has already
    // ended the call without a question.
    for (int row = first; row <= last && row < tree.Count(); ++row) {
        const TKvBillsItem& item = *tree.GetItem(row);
        rows.hasRations |= item.HasOwnRations();
        rows.hasFixedId |= !item.IsPreDefine() && item.ID() <= FixedBill::HighestID;
        rows.hasPredefined |= item.IsPreDefine();
        rows.hasChildren |= item.HasChildren();
    }
    return ConfirmOkCancel(DeleteQuestion(rows, WordsOf(m_project)), u"确认删除"_s);
}

bool TKvBillsData::HasLimitViolation() const
{
    const int above = m_project.Property().GetLimitCaps();
    const int below = m_project.Property().GetLimitLower();
    // Parents are passed over. One leaf outside either limit is enough, and an empty tree has no
    // violation.
    return std::ranges::any_of(GetBillsTree().Nodes(), [&](const TKvBillsItem* item) {
        return item->IsLeaf() && (item->IsAboveUpperLimit(above) || item->IsBelowLowerLimit(below));
    });
}

} // namespace kovalt
