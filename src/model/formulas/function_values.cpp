/*
 * Works out the amount behind each function number. Value returns quantities, rates and the
 * owner's subsidy directly, and sends other function numbers to Amount and the rest to the bills.
 * Amounts come mainly from m_bills, which is tied to the evaluation and its chain, and from
 * RationSum, which covers the whole project whatever the chain. The ration building cost, in its
 * rounded, reduced and file-dependent forms, is in turn the base of the fees by rate and the
 * progressive fees.
 */
#include "model/formulas/function_values.h"

#include "foundation/numbers/money.h"
#include "libraries/fees/common_fees.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/formula_functions.h"
#include "model/formulas/formula_values.h"
#include "model/loans/build_loan.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"

#include <cmath>

namespace kovalt {

namespace {

// This share and the reduction below must add up to 1, or GetRationBuildingCost and
// ReducedRationCost would differ by more than rounding.
constexpr Currency kEquipmentShare = 0.4_yuan;
constexpr Currency kEquipmentReduction = 0.6_yuan;
constexpr Currency kTrialRunRate = 0.0004_yuan;

} // namespace

FunctionValues::FunctionValues(TKvProject& project, FormulaEvaluation& evaluation, FormulaPath chain,
                               ParentTotals parents)
    : m_project(project)
    , m_evaluation(evaluation)
    , m_bills(project, evaluation, chain, parents)
{
}

double FunctionValues::Value(int number, int ownerId) const
{
    switch (number) {
    case Function::LabourDays:
        return m_project.GLJData().TotalLabourDays();
    case Function::Electricity:
        return m_project.GLJData().TotalElectricity();
    case Function::GreeningSubsidy:
        return GreeningSubsidy(ownerId);
    case Function::ProfitRate:
        return m_project.FeeRates().GetRate(RateType::Profit);
    case Function::TaxRate:
        return m_project.FeeRates().GetRate(RateType::Tax);
    default:
        // Numbers from 500 to 999 are functions and any other is a bill's ID, so a bill with an ID
        // in that range could not be reached from here.
        return (IsFunctionNumber(number) ? Amount(number) : m_bills.GetBillValue(number)).ToDouble();
    }
}

Currency FunctionValues::Amount(int number) const
{
    using namespace FixedBill;
    switch (number) {
    case Function::BuildingCost:
        return m_bills.GetBillValue(BuildingWorks);
    case Function::SafetyFeeBase:
        return SafetyFeeBase();
    case Function::BuildingCostLessEquipment:
        return m_bills.GetBillValue(BuildingWorks) - RationSum(RationFeeSum::EquipmentBuildingFee);
    case Function::RationBuildingCost:
        return GetRationBuildingCost();
    case Function::RationBuildingCostLessSpecial:
        return RationCostByFileRule(SpecialFees::Excluded);
    case Function::BillsRationBuildingCost:
        return RationCostByFileRule(SpecialFees::Included);
    case Function::DirectFee:
        return RationSum(RationFeeSum::DirectFee);
    case Function::RationDirectFee:
        return RationSum(RationFeeSum::RationDirectFee);
    case Function::DirectWorkFee:
    case Function::DirectWorkFee2:
        return RationSum(RationFeeSum::DirectWorkFee);
    case Function::TemporaryFacilities:
        // The side of the evaluation picks the sum, so the same formula can give different values
        // for budget and tender.
        return RationSum(m_evaluation.GetSide() == Side::Budget ? RationFeeSum::Fee109 : RationFeeSum::TenderFee109);
    case Function::TrialRunFee:
        // That is 0.04 %: a cost of 10,000,000 yuan gives 4,000. Unlike the fees by rate, it is
        // not rounded here.
        return GetRationBuildingCost() * kTrialRunRate;
    case Function::PriceRiseReserve:
        return PriceRiseReserve();
    case Function::LoanInterest:
        return LoanInterest();
    case Function::FirstThreeParts:
        return m_bills.GetBillValue(BuildingWorks) + m_bills.GetBillValue(Land) + m_bills.GetBillValue(OtherCosts);
    case Function::ReserveLessBasic:
        return m_bills.GetBillValue(Reserve, {BasicReserve});
    case Function::EquipmentFee:
    case Function::DemolitionFee:
    case Function::SpecialAssessFee:
        return FeeByRate(number);
    case Function::SpecialInterim:
    case Function::CodedSpecialInterim:
        return SpecialInterimBills();
    case Function::OutsideChapter100:
        return OutsideChapter100();
    case Function::CodedBills:
        return CodedBills(BillValues::Codes::All);
    case Function::CodedBillsOutside100:
        return CodedBills(BillValues::Codes::Outside100);
    case Function::CodedBillsLessEquipment:
        return CodedBills(BillValues::Codes::All) - RationSum(RationFeeSum::EquipmentBuildingFee);
    default:
        // Takes in 581 to 586, which must stay adjoining. A function number with neither a case
        // nor a place in this range, such as 512 or 513, gives zero; those two get their value
        // from an expression in the graph.
        const bool isProgressive = number >= Function::SiteConstructionFee && number <= Function::PreliminaryWorkFee;
        return isProgressive ? ProgressiveFee(number) : Currency{};
    }
}

Currency FunctionValues::RationWorks(SpecialFees special) const
{
    if (special == SpecialFees::Included)
        return m_bills.GetBillValue(FixedBill::BuildingWorks, {}, BillAmount::RationTotal);
    // The braces name the bills to leave out of the sum.
    return m_bills.GetBillValue(FixedBill::BuildingWorks, {FixedBill::SpecialFees}, BillAmount::RationTotal);
}

Currency FunctionValues::RationSum(RationFeeSum kind) const
{
    return m_project.RationData().SumRationFee(TKvRationData::kAllBills, kind);
}

Currency FunctionValues::GetRationBuildingCost() const
{
    const Currency equipment = RationSum(RationFeeSum::EquipmentRationBuildingFee);
    // With works of 1000, equipment of 101 within them and equipment tax of 10, this gives 40
    // (40.4 rounded to whole yuan) + 899 + 10 = 949.
    return RoundMoney(kEquipmentShare * equipment, 0) + (RationWorks(SpecialFees::Included) - equipment) +
           RationSum(RationFeeSum::EquipmentTax);
}

Currency FunctionValues::ReducedRationCost(SpecialFees special) const
{
    // The same figures give 1000 - 60.6 + 10 = 949.4, since the share is not rounded by itself.
    return RationWorks(special) - kEquipmentReduction * RationSum(RationFeeSum::EquipmentRationBuildingFee) +
           RationSum(RationFeeSum::EquipmentTax);
}

Currency FunctionValues::RationCostByFileRule(SpecialFees special) const
{
    if (m_project.Property().GetIs10_1_3_955())
        return ReducedRationCost(special);
    // Here the equipment goes entirely and its tax is not added: 1000 - 101 = 899.
    return RationWorks(special) - RationSum(RationFeeSum::EquipmentRationBuildingFee);
}

/// The safety fee lies within the works, whose sum then has no formula bills; the site fee is added back.
Currency FunctionValues::SafetyFeeBase() const
{
    Currency base = m_bills.GetBillValue(FixedBill::BuildingWorks, {FixedBill::SafetyFee});
    const TKvBillsItem* site = m_project.BillsTree().FindItem(FixedBill::SiteConstruction);
    if (!site)
        return base;
    // A formula on the site bill itself already stands for all below it, so the descendants are
    // searched only when it has none. Of those, only formula bills are added, because the others
    // are still in the sum of the works.
    if (site->HasFormula())
        return base + m_bills.GetBillValue(site->ID());
    for (const TKvBillsItem* item : site->Descendants()) {
        if (item->HasFormula())
            base += m_bills.GetBillValue(item->ID());
    }
    return base;
}

Currency FunctionValues::PriceRiseReserve() const
{
    const TKvProjProperty& property = m_project.Property();
    const Extended years = property.GetRaiseYear();
    // Also keeps the exponent below from turning negative.
    if (years < 1)
        return {};
    // Compound growth over one year less than the period; the rate is a fraction, not a
    // percentage. Five years at 0.05 give 1.05^4 - 1 = 0.21550625, so works of 1,000,000 yield
    // about 215,506. A single year yields nothing.
    const Extended rise = std::pow(1 + Extended(property.GetRaiseRateByYear()), years - 1) - 1;
    return Times(m_bills.GetBillValue(FixedBill::BuildingWorks), rise);
}

Currency FunctionValues::LoanInterest() const
{
    TKvBillsData& bills = m_project.BillsData();
    // The loan base may itself lead to this function. Zero breaks the circle while
    // GetBuildLoanBase is running.
    if (bills.Values().IsLoanBaseBusy())
        return {};
    // Mode 0 calculates the interest from the loan, mode 1 takes what the interest bill holds, and
    // any other mode counts none.
    switch (m_project.Property().GetBuildLoanCalcMode()) {
    case 0:
        return bills.BuildLoan().CalcTotalInterest();
    case 1:
        return m_bills.GetBillValue(FixedBill::LoanInterest);
    default:
        return {};
    }
}

Currency FunctionValues::FeeByRate(int number) const
{
    // Only the equipment fee changes its base with the file's rule, and then it also leaves out
    // the special fees. The other two fees keep the full ration building cost.
    const bool isReduced = number == Function::EquipmentFee && m_project.Property().GetIs10_1_3_955();
    const Currency base = isReduced ? ReducedRationCost(SpecialFees::Excluded) : GetRationBuildingCost();
    const EstimateRates rates = m_project.FeeRates().GetEstimateRates();
    // The last branch stands for 518, as Amount passes only the three fee numbers. The rates are
    // percentages: 2 on a base of 1,000,000 gives 20,000.
    const Extended percent = number == Function::EquipmentFee    ? rates.equipmentFeeRate
                             : number == Function::DemolitionFee ? rates.removeFeeRate
                                                                 : rates.specialAssessFeeRate;
    return Rounded(Times(base, percent / 100));
}

Currency FunctionValues::ProgressiveFee(int number) const
{
    const TKvProjProperty& property = m_project.Property();
    const int scale =
        property.GetIsNewProgressiveFee() ? m_project.GetBuildProjectFeeFileID() : property.GetBuildManageFeeFileID();
    Currency base;
    Currency wholeBase;
    // The site fee has its own base, and its own mode and setting for the whole base. If the mode
    // that applies is not 1, wholeBase stays zero.
    if (number == Function::SiteConstructionFee) {
        base = RationCostByFileRule(SpecialFees::Excluded);
        if (m_project.GetBuildProjectFeeMode2() == 1)
            wholeBase = m_project.GetBuildProjectBase2();
    } else {
        base = GetRationBuildingCost();
        if (m_project.GetBuildProjectFeeMode() == 1)
            wholeBase = m_project.GetBuildProjectBase();
    }
    // The coefficient applies to the owner's management fee alone; the other kinds are multiplied
    // by 1.
    const Currency factor =
        number == Function::OwnerManagementFee ? Currency::FromFloat(m_project.GetBuildManageFeeCoe()) : 1_yuan;
    // Turns 581 to 586 into kinds 1 to 6, so the supervision fee, 584, is kind 4. Renumbering the
    // functions would select another fee.
    const int kind = number - Function::SiteConstructionFee + 1;
    // The base is rounded before the calculation and the fee after it, both to the digits of a
    // total price.
    return Rounded(GetCommonFeesDM().CalcProgressiveFee(scale, kind, Rounded(base), wholeBase, factor));
}

Currency FunctionValues::SpecialInterimBills() const
{
    Currency sum;
    // Adds the prices stored in the records for this side, without going through m_bills, so the
    // chain has no say in this sum.
    for (const TKvBillsRecord& bill : m_project.BillsModule().SpecialInterimIndex().Range(true))
        sum += bill.TotalPrice(m_evaluation.GetSide());
    return sum;
}

Currency FunctionValues::OutsideChapter100() const
{
    // The children of the first node are taken as the chapters. An empty tree gives zero.
    const TKvBillsItem* chapters = m_project.BillsTree().FirstNode();
    if (!chapters)
        return {};
    // Either the codes say what chapter 100 is, or it is simply the first one.
    const bool goesByCodes = m_project.Property().GetExpressMode() != 0;
    Currency sum;
    for (const TKvBillsItem* chapter : chapters->Children()) {
        // By codes, every chapter is asked for its part outside chapter 100, the first one
        // included. Otherwise the first child is skipped whole and the others give their total
        // price.
        if (goesByCodes)
            sum += m_bills.GetBillValueOutside100(chapter->ID());
        else if (chapter != chapters->FirstChild())
            sum += chapter->GetTotalPriceValue(m_evaluation.GetSide());
    }
    return sum;
}

Currency FunctionValues::CodedBills(BillValues::Codes codes) const
{
    using namespace FixedBill;
    constexpr int kUncountedWorks = 14;
    // The works come from bill values, less the uncounted bill, while the four other parts count
    // only through GetCodedValue. The same choice of codes must reach both, or the sum would mix
    // two scopes.
    Currency sum = codes == BillValues::Codes::All ? m_bills.GetBillValue(BuildingWorks, {kUncountedWorks})
                                                   : m_bills.GetBillValueOutside100(BuildingWorks, {kUncountedWorks});
    for (const int part : {Land, OtherCosts, Reserve, AddedCosts})
        sum += m_bills.GetCodedValue(part, codes);
    return sum;
}

double FunctionValues::GreeningSubsidy(int ownerId) const
{
    // Must come before the value is kept: without it, FormulaEvaluation could hand one owner's
    // subsidy to another. It precedes the lookup, so the zero for a missing owner is tied to that
    // owner as well.
    m_evaluation.NoteOwnerUsed();
    const TKvBillsItem* owner = m_project.BillsTree().FindItem(ownerId);
    return owner ? owner->Record().DesignQuantity() * m_project.Property().GetLvHuaBuZhuFeeRate() : 0;
}

Currency FunctionValues::Rounded(Currency amount) const
{
    return RoundMoney(amount, m_project.Digits().GetTotalPriceDigit());
}

} // namespace kovalt
