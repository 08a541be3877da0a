/*
 * Merges quantity-price items that share code, name, specs and unit into rows that can be edited
 * as one, and writes the edited rows back. Listing sorts the items first, so equal keys lie side
 * by side and one pass can merge them. The row's setters touch only the row in memory and mark it
 * as modified. Applying lists the project's items afresh and finds them through the same key, so a
 * row reaches the items that carry its key at that moment, not those it was built from.
 */
#include "model/rations/editing/count_price_rows.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "foundation/resources/resource_key.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>

namespace kovalt {

namespace {

QString KeyOf(const TKvRationRecord& item)
{
    return MakeGLJKey(item.Code(), item.Name(), item.Specs(), item.Unit());
}

bool IsUsersOwn(const TKvProject& project, const TKvRationRecord& item)
{
    if (!item.IsBound())
        return false;
    // The bound ID may match no resource; such an item does not count as the user's own.
    const TKvProjectGLJRecord* resource = project.ProjectGLJ().FindByID(item.GLJID());
    return resource && resource->New();
}

std::vector<TKvRationRecord*> ItemsInOrder(const TKvProject& project)
{
    std::vector<TKvRationRecord*> items;
    for (TKvRationRecord& row : project.RationData().lmsRations().Records()) {
        if (row.IsQuantityPriceItem())
            items.push_back(&row);
    }
    // The four fields compared here are those of KeyOf. If the two differed, equal keys could be
    // separated and one resource would show up as several rows. The sort is stable, so the first
    // item of a group is also the first in record order.
    std::ranges::stable_sort(items, [](const TKvRationRecord* a, const TKvRationRecord* b) {
        return std::tie(a->Code(), a->Name(), a->Specs(), a->Unit()) <
               std::tie(b->Code(), b->Name(), b->Specs(), b->Unit());
    });
    return items;
}

CountPriceRow RowOf(const TKvProject& project, const TKvRationRecord& item)
{
    const bool usersOwn = IsUsersOwn(project, item);
    CountPriceRow row{.key = KeyOf(item),
                      .gljId = item.IsBound() ? std::optional(item.GLJID()) : std::nullopt,
                      .code = item.Code(),
                      .name = item.Name(),
                      .specs = item.Specs(),
                      .unit = item.Unit(),
                      .quantity = item.Quantity(),
                      .unitDirectFee = item.UnitDirectFee(),
                      .rationUnitDirectFee = item.RationUnitDirectFee(),
                      .isCalcProfit = item.IsCalcProfit(),
                      .isCalcTax = item.IsCalcTax(),
                      .baseEditable = !item.IsBound() || usersOwn};
    // This differs from baseEditable for an unbound item with a code: its base price may be typed
    // but does not follow.
    row.baseFollows = item.Code().isEmpty() || usersOwn;
    return row;
}

void WriteRow(TKvRationData& rations, TKvRationRecord& item, const CountPriceRow& row)
{
    {
        // The inner block ends the edit before the item is calculated. Comparing first leaves
        // values that are already equal untouched.
        const RecordEdit edit(rations.lmvRations(), item);
        if (item.UnitDirectFee() != row.unitDirectFee)
            item.SetUnitDirectFee(row.unitDirectFee);
        if (item.RationUnitDirectFee() != row.rationUnitDirectFee)
            item.SetRationUnitDirectFee(row.rationUnitDirectFee);
        if (item.IsCalcTax() != row.isCalcTax)
            item.SetIsCalcTax(row.isCalcTax);
        if (item.IsCalcProfit() != row.isCalcProfit)
            item.SetIsCalcProfit(row.isCalcProfit);
    }
    rations.CalculateRation(item, WithBill::No);
}

} // namespace

void CountPriceRow::SetUnitPrice(Currency price)
{
    unitDirectFee = price;
    modified = true;
    // With a base price of 0, a unit price of 12 makes both 12; a later unit price of 15 leaves
    // the base at 12.
    if (rationUnitDirectFee.IsZero() && baseFollows)
        rationUnitDirectFee = price;
}

void CountPriceRow::SetBasePrice(Currency price)
{
    rationUnitDirectFee = price;
    modified = true;
}

void CountPriceRow::SetCalcProfit(bool on)
{
    isCalcProfit = on;
    modified = true;
}

void CountPriceRow::SetCalcTax(bool on)
{
    isCalcTax = on;
    modified = true;
}

std::vector<CountPriceRow> ListCountPriceRows(const TKvProject& project)
{
    std::vector<CountPriceRow> rows;
    for (const TKvRationRecord* item : ItemsInOrder(project)) {
        // Two items of one key with quantities 2 and 3 give one row with 5; the second item's
        // prices and flags are not looked at.
        if (!rows.empty() && rows.back().key == KeyOf(*item))
            rows.back().quantity += item->Quantity();
        else
            rows.push_back(RowOf(project, *item));
    }
    return rows;
}

void ApplyCountPriceRows(TKvProject& project, std::span<const CountPriceRow> rows)
{
    if (std::ranges::none_of(rows, &CountPriceRow::modified))
        return;
    TKvRationData& rations = project.RationData();
    const bool realTime = project.IsRealTimeCalc();
    const TKvWaitCursor wait;
    const UndoStep step(project.OpManager(), u"批量调整数量单价"_s);
    project.SetRealTimeCalc(false);
    rations.SetQuiet(true);
    // The guard also runs when a write throws. It is declared after the undo step, so both
    // settings are restored before that step closes.
    const auto restore = qScopeGuard([&] {
        rations.SetQuiet(false);
        project.SetRealTimeCalc(realTime);
    });
    QHash<QString, std::vector<TKvRationRecord*>> itemsByKey;
    for (TKvRationRecord* item : ItemsInOrder(project))
        itemsByKey[KeyOf(*item)].push_back(item);
    for (const CountPriceRow& row : rows) {
        if (row.modified) {
            for (TKvRationRecord* item : itemsByKey.value(row.key))
                WriteRow(rations, *item, row);
        }
    }
    // WriteRow left the bills out, so their totals are worked out here, and only if real-time
    // calculation was on at the start.
    if (realTime)
        project.BillsData().CalculateAll(Side::Budget, WithRations::No);
}

} // namespace kovalt
