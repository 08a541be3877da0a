/*
 * Adds up the provisional sum in two passes: marked leaves with their whole totals, then the
 * ration rows and resource lines of resources flagged for evaluation. The first pass notes the
 * bills it has counted and the second skips them, so swapping the two would count the same money
 * twice.
 */
#include "model/bills/calculation/special_interim.h"

#include "foundation/numbers/money.h"
#include "foundation/resources/resource_types.h"
#include "model/bills/bills_module.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"

#include <QSet>

namespace kovalt {

namespace {

Currency AmountOfLine(const TKvGLJRecord& line, const TKvDigitManager& digits)
{
    const auto type = static_cast<ResourceType>(line.Type());
    if (type != ResourceType::Material && type != ResourceType::Equipment)
        return {};
    // The quantity is rounded before it is priced. The digit count is negated because the rounding
    // takes a power of ten: with three digits, 2 times 0.1234 becomes 0.247, and a price of 10
    // gives 2.47.
    const Extended quantity = RoundExtendedTo(-digits.GetRationQuantityDigit(), RoundMode::Nearest,
                                              Extended(line.RationItemQuantity()) * line.Quantity());
    return RoundMoneyExtended(Times(line.BudgetPrice(), quantity).ToExtended(), digits.GetRationFeesDigit());
}

} // namespace

Currency CalcSpecialInterimAmount(TKvProject& project, Side side)
{
    Currency sum;
    QSet<int> countedBills;
    for (const TKvBillsRecord& bill : project.BillsModule().SpecialInterimIndex().Range(true)) {
        // These follow from the amount: ticked by mistake, they would change it with every calculation.
        if (bill.ID() == FixedBill::SpecialInterim || bill.ID() == FixedBill::ChaptersLessInterim ||
            bill.ID() == project.GrandTotalBillID())
            continue;
        // A marked parent adds nothing and isn't noted as counted, so the resources in the bills
        // below it still count in the second pass.
        if (const TKvBillsItem* item = bill.GetBillsItem(); item && item->IsLeaf()) {
            sum += bill.TotalPrice(side);
            countedBills.insert(bill.ID());
        }
    }

    for (const TKvProjectGLJRecord& resource : project.ProjectGLJ().lmsProjectGLJ().Records()) {
        if (!resource.IsEvaluate())
            continue;
        for (const TKvRationRecord& row : project.RationData().ListRowsByGLJ(resource.ID())) {
            if (!countedBills.contains(row.BillsItemID()))
                sum += row.BuildingFee();
        }
        for (const TKvGLJRecord& line : project.GLJData().GetLinesOfGLJ(resource.ID())) {
            if (!countedBills.contains(line.BillsItemID()))
                sum += AmountOfLine(line, project.Digits());
        }
    }
    return RoundMoney(sum, project.Digits().GetRationFeesDigit());
}

} // namespace kovalt
