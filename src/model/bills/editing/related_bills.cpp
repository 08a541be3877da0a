/*
 * Mirrors bills that lie under BuildingWorks into a second branch, rooted at the bill with ID
 * kMirrorRoot. For one bill the code climbs to BuildingWorks, then comes back down and finds or
 * creates a mirror at each level, so a mirror's parent exists before the mirror does. Siblings are
 * matched and placed by one comparison of code and name, which lets a repeated run find the
 * earlier mirrors again. A mirror points back to its source through RelateBillID; a leaf source
 * also points to its mirror.
 */
#include "foundation/codes/chinese_numerals.h"
#include "foundation/codes/code_order.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

constexpr int kMirrorRoot = 2;

// A Chinese character takes two bytes in GBK but one QChar here, so a byte length above size()
// reveals one.
bool HasChineseCharacters(const QString& code)
{
    return GbkLength(code) > code.size();
}

int NumeralValue(const QString& code)
{
    return HasChineseCharacters(code) ? ChineseNumeralValue(code) : -1;
}

// Equal or missing codes leave the decision to the names, so 0 means that the item already has its
// mirror. The order must stay the one in which mirrors were inserted, or FindOrCreateMirror stops
// at the wrong sibling.
int CompareForMirror(const TKvBillsItem& a, const TKvBillsItem& b)
{
    const QString& codeA = a.GetCode();
    const QString& codeB = b.GetCode();
    if (codeA.isEmpty() || codeB.isEmpty() || SameText(codeA, codeB)) {
        const int order = CompareOrdinalIgnoringCase(a.GetName(), b.GetName());
        return a.GetName().contains(u'…') || b.GetName().contains(u'…') ? -order : order;
    }
    // One Chinese code is enough to compare by numerals; a code without Chinese characters then
    // counts as -1.
    if (HasChineseCharacters(codeA) || HasChineseCharacters(codeB))
        return NumeralValue(codeA) - NumeralValue(codeB);
    return CompareDashedCodes(codeA, codeB);
}

/// Installing an item is "…A"; buying it is "…B".
QString MirroredItemCode(const TKvBillsItem& source)
{
    // For a leaf, "101A" becomes "101B" and "101" becomes "101B"; a parent keeps its code
    // unchanged.
    const QString& code = source.GetB_Code();
    if (!source.IsLeaf() || code.isEmpty())
        return code;
    return (code.endsWith(u'A') ? code.chopped(1) : code) + u'B';
}

double WithFourDecimals(double quantity)
{
    return Currency::FromFloat(quantity).ToDouble();
}

void FillMirror(TKvBillsRecord& mirror, const TKvBillsItem& source)
{
    const TKvBillsRecord& bill = source.Record();
    const RecordEdit edit(mirror);
    mirror.SetCode(bill.Code());
    mirror.SetB_Code(MirroredItemCode(source));
    mirror.SetName(bill.Name());
    mirror.SetUnits(bill.Units());
    if (source.Project().IsBudgetType()) {
        mirror.SetDesignQuantity(WithFourDecimals(bill.DesignQuantity()));
        mirror.SetDesignQuantity2(WithFourDecimals(bill.DesignQuantity2()));
    } else if (source.Project().IsBillsProject()) {
        mirror.SetQuantity(WithFourDecimals(bill.Quantity()));
    }
    mirror.SetRelateBillID(source.ID());
}

// Expects the children of parent in CompareForMirror order. A match is returned as it stands,
// without being filled again; otherwise the new bill goes before the first larger sibling, or last
// when there is none.
TKvBillsItem* FindOrCreateMirror(TKvBillsItem& parent, const TKvBillsItem& source)
{
    TKvBillsItem* next = parent.FirstChild();
    while (next && CompareForMirror(source, *next) > 0)
        next = next->NextSibling();
    if (next && CompareForMirror(source, *next) == 0)
        return next;

    TKvProject& project = parent.Project();
    TKvBillsItem* mirror =
        parent.BillsTree().AddItemWithID(project.BillsData().NewBillID(), parent.ID(), TKvBillsItem::IdOf(next));
    if (!mirror) {
        ShowWarningMessage(u"操作错误，不能在含有定额或数量单价的清单下添加子项！"_s);
        return nullptr;
    }
    parent.Record().SetIsLeaf(false);
    FillMirror(mirror->Record(), source);
    if (source.IsLeaf()) {
        source.Record().SetRelateBillID(mirror->ID());
        mirror->MakeCurrent();
        project.RationData().AutoCreateEquipment(*mirror);
    }
    return mirror;
}

// Recursion ends at BuildingWorks alone, so the item must lie under it; elsewhere the climb would
// run past the top and dereference a null parent. A null from any level stops the levels below it.
TKvBillsItem* MirrorOf(const TKvBillsItem& item)
{
    if (item.ID() == FixedBill::BuildingWorks)
        return item.BillsTree().FindItem(kMirrorRoot);
    TKvBillsItem* parent = MirrorOf(*item.Parent());
    return parent ? FindOrCreateMirror(*parent, item) : nullptr;
}

} // namespace

void TKvBillsTree::CreateRelatedBill(TKvBillsItem& item)
{
    if (item.ID() == FixedBill::BuildingWorks || !item.IsUnderBill(FixedBill::BuildingWorks))
        return;
    if (TKvBillsItem* mirror = MirrorOf(item))
        mirror->MakeCurrent();
}

void TKvBillsTree::CreateRelatedBills(TKvBillsItem* first)
{
    for (TKvBillsItem* item = first; item; item = item->NextSibling()) {
        CreateRelatedBill(*item);
        CreateRelatedBills(item->FirstChild());
    }
}

} // namespace kovalt
