/*
 * Decides which cells of a ration, item or equipment grid accept an edit, checks an entry before
 * it is applied, and words the undo captions. The cell rules depend on the kind of row and, for
 * items and equipment, on whether the row is bound to a project resource and whether that resource
 * is new. An entry passes the bill check first and the QDL check second. Nothing here changes the
 * project or a row.
 */
#include "model/rations/editing/row_permissions.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/quantities.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

using Row = TKvRationRecord;

bool IsOneOf(QStringView field, std::initializer_list<QStringView> fields)
{
    return std::ranges::find(fields, field) != fields.end();
}

// Null has two causes, an unbound row and a bound row whose resource is not found, so a caller
// that must tell them apart has to test IsBound() as well.
const TKvProjectGLJRecord* ResourceOf(const TKvProject& project, const Row& row)
{
    return row.IsBound() ? project.ProjectGLJ().FindByID(row.GLJID()) : nullptr;
}

// The base price of a library's resource is the library's.
bool OwnsBasePrice(const TKvProject& project, const Row& row)
{
    const TKvProjectGLJRecord* resource = ResourceOf(project, row);
    // A bound row whose resource is not found counts as not owning its price, which keeps the cell
    // closed.
    return !row.IsBound() || (resource && resource->New());
}

bool CanEditLibraryRation(const TKvProject& project, const Row& row, QStringView field)
{
    // A quantity worked out from QDL cannot also be gathered into the bill. CheckRationEntry
    // covers the opposite order, where the box is ticked first.
    if (field == u"IsGatherQ")
        return !project.RationData().GetQuantityExpr(row).hasQDL;
    return !IsOneOf(field, {u"BuildingUnitPrice", u"Unit", u"Specs", u"IsCalcProfit", u"IsCalcTax", u"CountPriceType",
                            u"RationUnitDirectFee", u"IsEvaluate"});
}

bool CanEditItem(const TKvProject& project, const Row& row, QStringView field)
{
    if (field == u"IsEvaluate")
        return row.CountPriceType() == ItemKind::Material;
    if (IsOneOf(field, {u"Code", u"Name", u"Specs", u"Unit"}))
        return !row.IsBound();
    if (field == u"RationUnitDirectFee")
        return OwnsBasePrice(project, row);
    if (field == u"BuildingUnitPrice") {
        // The resource list works out the prices of mixes and machines.
        const TKvProjectGLJRecord* resource = ResourceOf(project, row);
        return !resource || !(resource->Is(ResourceType::SemiFinished) || resource->Is(ResourceType::Machine));
    }
    return !IsOneOf(field, {u"IsGatherQ", u"IsUserRationName"});
}

} // namespace

bool CanHoldEquipment(const TKvBillsItem& bill)
{
    // A leaf under SpecialFees is refused even if it also lies under one of the two accepted
    // sections.
    return bill.IsLeaf() && !bill.IsUnderBill(FixedBill::SpecialFees) &&
           (bill.IsUnderBill(FixedBill::BuildingWorks) || bill.IsUnderBill(FixedBill::OtherCosts));
}

bool CanEditRationCell(const TKvProject& project, const Row* row, QStringView field)
{
    // Tested before the null row, so that blank rows refuse the column too.
    if (field == u"IsGatherQ" && project.Property().IsFixedBillsFile())
        return false;
    if (!row)
        return true;
    if (row->IsRation())
        return CanEditLibraryRation(project, *row, field);
    if (row->IsItem())
        return CanEditItem(project, *row, field);
    // Reached by rows that are neither rations nor items.
    return !IsOneOf(field, {u"BuildingUnitPrice", u"Quantity", u"RationUnitDirectFee"});
}

bool CanEditEquipmentCell(const TKvProject& project, const Row* row, QStringView field)
{
    if (field == u"Code")
        return !row || !row->IsBound();
    // A blank row takes a Code but no UnitPrice, as there is no record yet whose price could be
    // owned.
    return field != u"UnitPrice" || (row && OwnsBasePrice(project, *row));
}

bool CheckBillTakesEntries(const TKvProject& project)
{
    const TKvBillsData& bills = project.BillsData();
    // Apportion mode passes without a look at the bill. With no current bill the answer is false
    // and no hint appears.
    if (project.RationData().IsApportionMode() || bills.CanEditCurrentRations())
        return true;
    if (const TKvBillsItem* bill = bills.GetCurrentBill())
        ShowHintMessage(bill->Record().Locked() ? u"锁定项不允许添加定额！"_s : u"当前项包含子项，不允许添加定额！"_s);
    return false;
}

bool CheckRationEntry(const TKvProject& project, const Row* row, const QString& text)
{
    if (!CheckBillTakesEntries(project))
        return false;
    // The bill's quantity cannot both come from the row and go into it.
    if (row && row->IsGatherQ() && text.contains(kBillQuantityWord, Qt::CaseInsensitive)) {
        ShowHintMessage(u"请取消勾选填清单量，再设置QDL！"_s);
        return false;
    }
    return true;
}

QString RationEntryVerb(const Row* row, QStringView field)
{
    if (!row)
        return field == u"Code" ? u"新增定额"_s : u"新增数量单价"_s;
    return row->IsItem() ? u"修改数量单价"_s : u"修改定额"_s;
}

QString DeleteRowCaption(const Row& row)
{
    if (row.IsEquipment())
        return u"删除设备\"%1\""_s.arg(row.Name());
    return row.IsItem() ? u"删除数量单价\"%1\""_s.arg(row.Name()) : u"删除定额\"%1\""_s.arg(row.Code());
}

QString NormalizeQuantityExpression(QString text)
{
    const QString word = kBillQuantityWord.toString();
    // Replacing the word with itself, ignoring case, is what capitalizes it: "qdl *（1 + 2）"
    // becomes "QDL*(1+2)". Blanks go first, so "q dl" is recognized as well.
    return text.remove(u' ').replace(word, word, Qt::CaseInsensitive).replace(u'（', u'(').replace(u'）', u')');
}

bool IsValidQuantityExpression(const TKvProject& project, const QString& text)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    // Without a current bill QDL counts as 0, so the expression can still be checked.
    return TKvRationData::IsValidExpression(WithBillQuantity(text, bill ? bill->GetCalcQuantity() : 0));
}

} // namespace kovalt
