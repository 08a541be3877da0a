/*
 * Rewrites bills that share a code, name and unit, and maintains pairs of bills that point at each
 * other through `RelateBillID`. Matching and replacing both pick the code field through
 * CodesItems, so the field compared is also the one written. Links are read through RelatedRowOf,
 * which gives null for an id that leads nowhere.
 */
#include "model/bills/page/bill_links.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

/// A bills budget keeps the bid's item number in `B_Code`, and its own section numbers in `Code`.
bool CodesItems(const TKvProject& project)
{
    return project.GetProjType() == ProjectType::BillsBudget;
}

void SetRelated(TKvBillsItem& bill, int relatedId)
{
    // Relating a pair that is already linked thus writes nothing.
    if (bill.Record().RelateBillID() != relatedId)
        bill.Record().SetRelateBillID(relatedId);
}

} // namespace

BillTexts TextsOfBill(const TKvProject& project, const TKvBillsItem& bill)
{
    return {.code = CodesItems(project) ? bill.GetB_Code() : bill.GetCode(),
            .name = bill.GetName(),
            .units = bill.Record().Units()};
}

bool SameBillTexts(const BillTexts& a, const BillTexts& b)
{
    return SameText(a.code, b.code) && SameText(a.name, b.name) && SameText(a.units, b.units);
}

int BatchReplaceBills(TKvProject& project, const BillTexts& from, const BillTexts& to)
{
    if (SameBillTexts(from, to))
        return 0;
    const TKvWaitCursor wait;
    const bool codesItems = CodesItems(project);
    const UndoStep step(project.OpManager(), u"批量替换清单数据"_s);
    // Declared after the step, so it is released before the step closes.
    const TKvBillsModule::EventsLock lock(project.BillsModule());
    int replaced = 0;
    for (TKvBillsItem* item : project.BillsTree().Nodes()) {
        TKvBillsRecord& bill = item->Record();
        if (bill.Locked() || !SameBillTexts(TextsOfBill(project, *item), from))
            continue;
        // Only the field that was compared is written; the other code stays as it was.
        if (codesItems)
            bill.SetB_Code(to.code);
        else
            bill.SetCode(to.code);
        bill.SetName(to.name);
        bill.SetUnits(to.units);
        ++replaced;
    }
    return replaced;
}

TKvBillsItem* RelatedRowOf(const TKvBillsItem& bill)
{
    const int id = bill.Record().RelateBillID();
    // Zero or less means no link, and a bill that names itself counts as unlinked.
    return id > 0 && id != bill.ID() ? bill.BillsTree().FindItem(id) : nullptr;
}

void RelateRows(TKvBillsItem& bill, TKvBillsItem& other)
{
    if (&bill == &other)
        return;
    const UndoStep step(bill.Project().OpManager(), u"关联行"_s);
    // Frees the former partners first. If A is linked with B and C with D, relating A to C sets B
    // and D to 0. A former partner that meanwhile points elsewhere keeps its link.
    for (TKvBillsItem* side : {&bill, &other}) {
        TKvBillsItem* former = RelatedRowOf(*side);
        if (former && former != &bill && former != &other && RelatedRowOf(*former) == side)
            SetRelated(*former, 0);
    }
    SetRelated(bill, other.ID());
    SetRelated(other, bill.ID());
}

void UnrelateRow(TKvBillsItem& bill)
{
    // Looked up before the id that leads to it is cleared.
    TKvBillsItem* other = RelatedRowOf(bill);
    const UndoStep step(bill.Project().OpManager(), u"取消关联"_s);
    // If the other row points to a third bill, that link is not ours to remove.
    if (other && RelatedRowOf(*other) == &bill)
        SetRelated(*other, 0);
    SetRelated(bill, 0);
}

} // namespace kovalt
