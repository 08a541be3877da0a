/*
 * Works out a row's fees from unit costs, a quantity and rates, with no access to the project. A
 * ration or an item is first costed as a DirectCost, which Levy then takes through the fees to the
 * building fee; equipment goes by a shorter path of its own. Products are rounded to the fee
 * digits before they are added, so a total agrees with the rounded parts beside it.
 */
#include "model/rations/calculation/fee_chain.h"

#include "foundation/numbers/rounding.h"
#include "model/rations/ration_record.h"
#include "platform/number_format.h"

namespace kovalt {
namespace {

// Without a kind only the total is filled, so the three parts need not add up to it.
CostSplit AllOfKind(Currency amount, std::optional<int> kind)
{
    return {.labour = kind == ItemKind::Labour ? amount : Currency{},
            .material = kind == ItemKind::Material ? amount : Currency{},
            .machine = kind == ItemKind::Machine ? amount : Currency{},
            .total = amount};
}

} // namespace

Currency PricePerUnit(Currency amount, Extended quantity, int digits)
{
    return quantity == 0 ? Currency{} : RoundMoney(Over(amount, quantity), digits);
}

DirectCost FeeChain::RationCost(const TKvRationResourceSums& unit, double quantity) const
{
    DirectCost cost;
    CostSplit& priced = cost.priced;
    priced.labour = Fee(unit.Labour, quantity);
    priced.material = Fee(unit.Material, quantity);
    priced.machine = Fee(unit.Machine, quantity);
    priced.total = priced.labour + priced.material + priced.machine;

    CostSplit& base = cost.base;
    // Rounded before and after the coefficient: 10.4 for a quantity of 1 at 0 digits and a
    // coefficient of 1.5 gives 10, then 15, where a single step would give 16.
    base.labour = Fee(Fee(unit.LabourBase, quantity), m_coefficient);
    base.material = Fee(Fee(unit.MaterialBase, quantity), m_coefficient);
    base.machine = Fee(Fee(unit.MachineBase, quantity), m_coefficient);
    base.total = base.labour + base.material + base.machine;

    cost.leviedBase = base.total - Fee(unit.PurchasedBase, Extended(quantity) * m_coefficient);
    cost.operatorLabour = Fee(unit.MachineLabour, quantity);
    return cost;
}

DirectCost FeeChain::ItemCost(const ItemPrices& unit, double quantity) const
{
    Currency base = Fee(unit.basePrice, quantity);
    // The coefficient scales only items that have a kind.
    if (unit.kind)
        base = Fee(base, m_coefficient);
    return {.priced = AllOfKind(Fee(unit.price, quantity), unit.kind),
            .base = AllOfKind(base, unit.kind),
            .leviedBase = base,
            .operatorLabour = Fee(unit.operatorLabour, quantity)};
}

// The order counts, as profit is taken on earlier fees and tax on all that are levied. With both
// totals and leviedBase at 1000, labour 200, no operators, two digits and rates of 2% (otherFee2),
// 5% (management), 30% (statutory), 7% (profit) and 9% (tax), the fees are 20, 50, 60, 74.90 and
// 108.44, and buildingFee is 1313.34. fee109 enters no other sum.
RowFees FeeChain::Levy(const DirectCost& cost, const RowRates& rates, FeeLiability liable) const
{
    RowFees fees{.direct = cost};
    fees.fee109 = Fee(cost.priced.total, rates.fee109);
    if (liable.otherFees) {
        fees.otherFee1 = Fee(cost.base.labour + cost.base.machine, rates.otherFee1);
        fees.otherFee2 = Fee(cost.leviedBase, rates.otherFee2);
        fees.management = Fee(cost.leviedBase, rates.management);
    }
    // Statutory fees are levied on wages, which include the machine operators'.
    fees.statutory = Fee(cost.priced.labour + cost.operatorLabour, rates.statutory);
    if (liable.profit)
        fees.profit = Fee(cost.base.total + fees.OtherFees() + fees.management, rates.profit);

    const Currency levied = fees.OtherFees() + fees.management + fees.statutory + fees.profit;
    if (liable.tax)
        fees.tax = Fee(cost.priced.total + levied, rates.tax);
    fees.buildingFee = cost.priced.total + levied + fees.tax;
    fees.baseBuildingFee = cost.base.total + levied + fees.tax;
    return fees;
}

RowFees FeeChain::EquipmentFees(const EquipmentPrices& unit, double quantity, double taxRate, Side side) const
{
    // Rates of 2, 1 and 0.5 per cent give a factor of 1.035.
    const Extended markUp = 1 + unit.freightRate / 100.0L + unit.insuranceRate / 100.0L + unit.storageRate / 100.0L;
    RowFees fees;
    // Only the budget takes the delivered price of one piece to four decimals first.
    fees.equipment =
        side == Side::Budget ? Fee(Times(unit.price, markUp), quantity) : Fee(unit.price, markUp * quantity);
    fees.tax = Fee(fees.equipment, taxRate);
    fees.baseBuildingFee = Fee(unit.basePrice, quantity);
    fees.buildingFee = fees.equipment + fees.tax;
    return fees;
}

} // namespace kovalt
