/*
 * Tells from a bill's formula and its stored amount expression where the remark came from, and
 * from that whether the bidders get to see it. The formula is looked for first and outranks an
 * amount expression; the loan interest counts as typed even with a formula.
 */
#include "model/bills/calculation/remark_source.h"

#include "model/bills/bills_item.h"
#include "model/formulas/exprs_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"

namespace kovalt {

bool CalculationWritesRemark(int billId)
{
    return billId != FixedBill::LoanInterest;
}

RemarkSource SourceOfRemark(const TKvBillsItem& bill)
{
    if (bill.HasFormula())
        return CalculationWritesRemark(bill.ID()) ? RemarkSource::Formula : RemarkSource::Typed;
    if (bill.Project().ExprsData().HasExpr(AmountFormulaKey(bill.ID())))
        return RemarkSource::AmountExpression;
    return RemarkSource::Typed;
}

bool RemarkGoesToBidders(const TKvBillsItem& bill, bool amountHandedOver)
{
    switch (SourceOfRemark(bill)) {
    case RemarkSource::Formula:
        return false;
    case RemarkSource::AmountExpression:
        return amountHandedOver;
    case RemarkSource::Typed:
        break;
    }
    return true;
}

} // namespace kovalt
