/*
 * Decides which cells of a bill accept typing, writes the typed text through the bills view, and
 * tells which bills look incomplete or oddly priced. EnterBillText wraps WriteBillCell in an undo
 * step. Neither of them consults MayEditBillCell, so that question has to be asked before the
 * call. The remaining functions work from the project's current bill or serve as tests that change
 * nothing.
 */
#include "model/bills/page/bill_entry.h"

#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr QStringView kSummedFields[] = {u"UnitPrice", u"Quantity", u"TotalPrice"};
constexpr QStringView kPriceFields[] = {u"UnitPrice", u"TotalPrice", u"TenderUnitPrice", u"TenderTotalPrice"};
constexpr QStringView kOwnersFields[] = {u"Code", u"B_Code", u"Name", u"Units", u"Quantity", u"Quantity2", u"MemoStr"};

bool IsOneOf(QStringView field, std::span<const QStringView> fields)
{
    return std::ranges::count(fields, field) > 0;
}

/// Only an amount that refers to a base or a row has to stay a live formula.
QString AsTypedInto(QStringView field, const QString& text)
{
    // "=12*3" is stored as "12*3", while "=F2*3" keeps its sign because of the F. Other fields
    // pass unchanged.
    const auto refers = [](QChar character) { return QStringView(u"{@Ff").contains(character); };
    return field == u"TotalPrice" && text.startsWith(u'=') && std::ranges::none_of(text, refers) ? text.sliced(1)
                                                                                                 : text;
}

bool IsChecked(const TKvBillsItem& bill)
{
    const TKvProject& project = bill.Project();
    // A bills project checks leaves only; elsewhere, a budget project checks parents as well. A
    // code of blanks counts as none.
    return (project.IsBillsProject() ? bill.IsLeaf() : project.IsBudgetType()) && !bill.GetCode().trimmed().isEmpty();
}

} // namespace

bool HasFixedRows(const TKvProject& project)
{
    return project.Property().IsFixedBillsFile() || project.Property().GetIsTBFile();
}

bool MayEditBillCell(const TKvBillsItem& bill, QStringView field)
{
    const TKvProject& project = bill.Project();
    // Two separate gates. The first concerns parents in a bills project, the second files with
    // fixed bills. There, an unlocked bill takes a UnitPrice but no Quantity, and a locked one
    // takes neither.
    if (project.IsBillsProject() && bill.HasChildren() && IsOneOf(field, kSummedFields) &&
        !project.Property().GetAllowEditParent())
        return false;
    return !project.Property().IsFixedBillsFile() ||
           !(IsOneOf(field, kOwnersFields) || (bill.Record().Locked() && IsOneOf(field, kPriceFields)));
}

void WriteBillCell(TKvBillsItem& bill, QStringView field, const QString& text)
{
    TlmDataView& view = bill.Project().BillsModule().lmvBills();
    // A field for which the view has no column is ignored silently.
    if (const TlmViewColumn* column = view.FindColumn(field))
        view.SetCellText(view.IndexOf(bill.GetRecord()), column->Index(), AsTypedInto(field, text));
}

void EnterBillText(TKvBillsItem& bill, QStringView field, const QString& title, const QString& text)
{
    TKvProject& project = bill.Project();
    // One call fills in all three parts, so a typed "%1" is not mistaken for a placeholder. The
    // text goes through AsTypedInto here too, so that the caption shows what is written.
    UndoStep step(project.OpManager(), u"修改%1\"%2\"为%3"_s.arg(project.GetItemCaption(), QString(title).remove(u'|'),
                                                                 AsTypedInto(field, text)));
    WriteBillCell(bill, field, text);
    if (field == u"InterimType") {
        const RecordEdit edit(project.BillsModule().lmvBills(), bill.Record());
        // Derived from the type as stored, not as typed, so the flag agrees with the record even
        // if the text was refused.
        bill.Record().SetIsSpecialInterim(bill.Record().InterimType() != static_cast<int>(InterimKind::None));
    }
    // Has to follow the last write, or the step would be judged before its changes are in.
    step.CancelIfEmpty();
}

QString DeleteBillsCaption(const TKvProject& project, int rowCount)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    return rowCount > 1 || !bill ? u"删除多条清单"_s : u"删除%1\"%2\""_s.arg(project.GetItemCaption(), bill->GetName());
}

bool IsAtEndOfChapters(const TKvProject& project)
{
    const TKvBillsItem* chapters = project.BillsTree().FirstNode();
    const TKvBillsItem* current = project.BillsData().GetCurrentBill();
    // Only the first top-level node and its subtree count. If that node has no children, it is the
    // end itself.
    return project.IsBillsProject() && !HasFixedRows(project) && current &&
           current == (chapters->HasChildren() ? chapters->LastDescendant() : chapters);
}

void AddBillAfterCurrent(TKvProject& project)
{
    const TKvBillsItem* current = project.BillsData().GetCurrentBill();
    if (!current)
        return;
    UndoStep step(project.OpManager(), u"新建节点"_s);
    // The current bill's parent and next sibling place the new bill directly behind it, on the
    // same level.
    if (!project.BillsTree().AddItem(current->ParentID(), current->NextSiblingID()))
        step.Cancel();
}

bool LacksQuantity(const TKvBillsItem& bill)
{
    return IsChecked(bill) && bill.GetCalcQuantity() == 0;
}

bool LacksUnitPrice(const TKvBillsItem& bill)
{
    return IsChecked(bill) && bill.GetCalcUnitPrice() == 0;
}

bool StraysFromReferencePrice(const TKvBillsItem& bill, double tolerance)
{
    // A price exactly on a limit is within it, whatever the last bit of the product says.
    constexpr int kLimitDigits = 8;
    // With a limited price of 100 and a tolerance of 0.1, the limits are 90 and 110: both of these
    // pass, 110.01 does not.
    const auto limit = [&](double factor) {
        return RoundToDigits(bill.Record().LimitedPrice() * factor, kLimitDigits);
    };
    // Rounded like the limits, so that both sides of the comparison have the same precision.
    const double price = RoundToDigits(bill.Record().UnitPrice().ToDouble(), kLimitDigits);
    return bill.IsLeaf() && (price < limit(1 - tolerance) || price > limit(1 + tolerance));
}

} // namespace kovalt
