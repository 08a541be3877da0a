#pragma once

#include "model/formulas/bill_values.h"

namespace kovalt {

enum class RationFeeSum;

/// The project-wide amounts that formulas refer to by number, at one point of an evaluation.
class FunctionValues
{
public:
    FunctionValues(TKvProject& project, FormulaEvaluation& evaluation, FormulaPath chain,
                   ParentTotals parents = ParentTotals::SumAfresh);

    /// Of a function or a bill, in yuan; 0 for a number that means nothing.
    double Value(int number, int ownerId) const;

    /// 定额建安费: the works at base prices, with equipment at 40 % and its tax.
    Currency GetRationBuildingCost() const;
    enum class SpecialFees { Included, Excluded };
    /// The same without rounding the equipment's share.
    Currency ReducedRationCost(SpecialFees special) const;
    /// That one, or in a file from before the rule, the works without any equipment.
    Currency RationCostByFileRule(SpecialFees special) const;

private:
    Currency Amount(int number) const;
    Currency RationWorks(SpecialFees special) const;
    Currency RationSum(RationFeeSum kind) const;
    Currency SafetyFeeBase() const;
    Currency PriceRiseReserve() const;
    Currency LoanInterest() const;
    Currency FeeByRate(int number) const;
    Currency ProgressiveFee(int number) const;
    Currency SpecialInterimBills() const;
    Currency OutsideChapter100() const;
    Currency CodedBills(BillValues::Codes codes) const;
    double GreeningSubsidy(int ownerId) const;
    Currency Rounded(Currency amount) const;

    TKvProject& m_project;
    FormulaEvaluation& m_evaluation;
    BillValues m_bills;
};

} // namespace kovalt
