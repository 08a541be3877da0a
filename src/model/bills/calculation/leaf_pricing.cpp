/*
 * Prices a single leaf of the bills tree, for the budget or for the tender, from the sums of its
 * ration rows or from a typed amount or price. Both sides first work out a complete set of figures
 * without touching the record, then open an edit only if something differs. The tender starts from
 * the unit price and total that the budget left on the record, so a leaf's budget has to be priced
 * first. Rounding digits and modes are fixed at construction, and quantities are rounded before
 * they price anything.
 */
#include "model/bills/calculation/leaf_pricing.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_data.h"
#include "model/bills/calculation/bills_calculator.h"
#include "model/formulas/bill_formulas.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"

namespace kovalt {

LeafPricing::LeafPricing(TKvProject& project, bool withRations)
    : m_project(project)
    , m_totalDigits(project.Digits().GetTotalPriceDigit())
    , m_priceDigits(project.Digits().GetUnitPriceDigit())
    , m_quantityDigits(project.Digits().GetBillQuantityDigit())
    , m_designMode(project.IsBudgetType())
    , m_totalFollowsPrice(project.Property().GetUnitPriceMode() == 1)
    , m_unitPriceFollowsTotal(TKvBillsItem::UnitPricesFollowTotals(project))
    , m_withRations(withRations)
{
}

void LeafPricing::CalcLeafBill(TKvBillsItem& item) const
{
    TKvBillsRecord& bill = item.Record();
    // Looked up before the test for children and formulas, because rows found here change the
    // bill's pricing and release its formula, and that test has to see the result.
    const BillRowSums rations = m_project.RationData().SumBillRows(item.ID(), Side::Budget);
    if (rations.hasRows) {
        // Rations take precedence over every other way of pricing.
        if (bill.Flag() != 0)
            bill.Clear(TKvBillsRecord::Col::Flag);
        if (bill.Pricing() != BillPricing::Derived)
            bill.SetPricing(BillPricing::Derived);
        if (item.HasFormula())
            m_project.BillsData().Formulas().Release(item.ID());
    }
    // Bills with a formula are settled by CalcFormulaBill, and parents carry the sums of their
    // children. Pricing either here would overwrite those figures.
    if (item.HasChildren() || item.HasFormula())
        return;

    // Figures that a way of pricing doesn't set stay at zero and are written as such. A bill that
    // changes from rations to a typed amount thereby loses its old indirect fee.
    const Figures figures = BudgetFigures(bill, rations);
    const BillTotals totals{figures.total, figures.rationBuilding, figures.indirectFee};
    if (item.Totals() == totals && bill.UnitPrice() == figures.unitPrice &&
        Currency::FromFloat(bill.DesignPrice()) == figures.designPrice && bill.BuildingFee() == figures.building &&
        bill.RationBuildingFee() == figures.rationBuilding)
        return;

    const RecordEdit edit(bill);
    bill.SetRationBuildingFee(figures.rationBuilding);
    bill.SetBuildingFee(figures.building);
    bill.SetUnitPrice(figures.unitPrice);
    // The summary fills in the grand total: nought meanwhile would be a change, which ends what could be redone.
    if (!BillsCalculator::IsSummedGrandTotal(m_project, item))
        bill.SetTotalPrice(totals.total);
    bill.SetRationTotalPrice(totals.rationTotal);
    if (m_unitPriceFollowsTotal)
        item.DeriveUnitPrice(Side::Budget, figures.total);
    bill.SetIndirectFee(totals.indirectFee);
}

LeafPricing::Figures LeafPricing::BudgetFigures(const TKvBillsRecord& bill, const BillRowSums& rations) const
{
    const double designQuantity = Rounded(bill.DesignQuantity());
    Figures figures;
    switch (bill.Pricing()) {
    case BillPricing::Amount:
        figures.building = figures.rationBuilding = TypedAmount(bill);
        SpreadOverQuantity(figures, bill);
        break;
    // The price is rounded before it is multiplied, so that the total agrees with the price as
    // stored. With two digits for both, 12.344 becomes 12.34, and a quantity of 10 gives 123.40
    // instead of 123.44.
    case BillPricing::UnitPrice:
        figures.unitPrice = RoundMoney(bill.UnitPrice(), m_priceDigits);
        figures.total = figures.building = figures.rationBuilding =
            AmountOf(figures.unitPrice, Rounded(bill.Quantity()));
        break;
    case BillPricing::DesignPrice:
        figures.designPrice = RoundMoney(bill.DesignPrice(), m_priceDigits);
        figures.total = figures.building = figures.rationBuilding =
            IndicatorAmount(bill.DesignPrice(), bill.DesignQuantity());
        // Returns early to keep the typed indicator: the division at the end would replace it by a
        // price worked back from the rounded total.
        return figures;
    default:
        figures.building = rations.buildingFee;
        figures.rationBuilding = rations.rationBuildingFee;
        figures.indirectFee = rations.indirectFee;
        SpreadOverQuantity(figures, bill);
    }
    // Needed above all for a typed unit price, where nothing has set the design price so far.
    // Without a design quantity, the figure from the switch stands.
    if (m_designMode && designQuantity != 0)
        figures.designPrice = PriceOfOne(figures.total, designQuantity);
    return figures;
}

// Turns an amount into a price, and the price into the total. With an amount of 100, a quantity of
// 3 and two digits, the price is 33.33. The total is then 99.99 if it follows the price and 100 if
// not, while the building fee remains 100 in both cases.
void LeafPricing::SpreadOverQuantity(Figures& figures, const TKvBillsRecord& bill) const
{
    const double quantity = Rounded(m_designMode ? bill.DesignQuantity() : bill.Quantity());
    Currency& price = m_designMode ? figures.designPrice : figures.unitPrice;
    price = PriceOfOne(figures.building, quantity);
    figures.total = m_totalFollowsPrice ? AmountOf(price, quantity) : figures.building;
}

Currency LeafPricing::TypedAmount(const TKvBillsRecord& bill) const
{
    // An expression is evaluated afresh and outranks the stored total, which may already be price
    // times quantity. An expression worth 100 thus still yields 100 after 99.99 was stored as the
    // total.
    const QString expression = m_project.ExprsData().GetExpr(AmountFormulaKey(bill.ID()));
    return RoundMoney(expression.isEmpty() ? bill.TotalPrice().ToDouble() : CalcExpression(expression), m_totalDigits);
}

void LeafPricing::CalcLeafBillTender(TKvBillsItem& item) const
{
    if (item.HasChildren() || item.HasFormula())
        return;
    TKvBillsRecord& bill = item.Record();
    const Figures figures = TenderFigures(bill, m_project.RationData().SumBillRows(item.ID(), Side::Tender));
    if (bill.TenderUnitPrice() == figures.unitPrice && bill.TenderDesignPrice() == bill.DesignPrice() &&
        bill.TenderTotalPrice() == figures.total && bill.TenderRationBuildingFee() == figures.rationBuilding &&
        bill.TenderBuildingFee() == figures.building && bill.TenderRationTotalPrice() == figures.rationBuilding)
        return;

    const RecordEdit edit(bill);
    bill.SetTenderRationBuildingFee(figures.rationBuilding);
    bill.SetTenderBuildingFee(figures.building);
    bill.SetTenderUnitPrice(figures.unitPrice);
    if (!BillsCalculator::IsSummedGrandTotal(m_project, item))
        bill.SetTenderTotalPrice(figures.total);
    bill.SetTenderRationTotalPrice(figures.rationBuilding);
    // The tender has no design price of its own and mirrors the budget's.
    bill.SetTenderDesignPrice(bill.DesignPrice());
}

LeafPricing::Figures LeafPricing::TenderFigures(const TKvBillsRecord& bill, const BillRowSums& rations) const
{
    const double quantity = Rounded(bill.Quantity());
    const BillPricing pricing = bill.Pricing();
    // Unit price and total begin as the budget's, and remain so wherever none of the steps below
    // replaces them.
    Figures figures{.building = rations.buildingFee,
                    .rationBuilding = rations.rationBuildingFee,
                    .unitPrice = bill.UnitPrice(),
                    .total = bill.TotalPrice()};
    if (!rations.hasRows && (!m_withRations || pricing == BillPricing::Amount)) {
        figures.building = figures.rationBuilding = figures.total;
    } else if (!rations.hasRows && pricing == BillPricing::UnitPrice) {
        figures.total = figures.building = figures.rationBuilding =
            RoundMoneyExtended(Times(figures.unitPrice, quantity).ToExtended(), m_totalDigits);
    }
    // A typed price is an input, so it must not be derived again from the building fee.
    if (pricing == BillPricing::UnitPrice || pricing == BillPricing::DesignPrice)
        return figures;

    figures.unitPrice = PriceOfOne(figures.building, quantity);
    // With a quantity of zero, the total taken from the budget is kept, since multiplying would
    // wipe it out.
    if (!m_totalFollowsPrice)
        figures.total = figures.building;
    else if (quantity != 0)
        figures.total = AmountOf(figures.unitPrice, quantity);
    return figures;
}

/// Without a quantity, the price is the amount.
Currency LeafPricing::PriceOfOne(Currency amount, double quantity) const
{
    // Callers pass a quantity that is already rounded, so 0.0004 at three digits counts as none
    // and is never divided by.
    return RoundMoney(quantity == 0 ? amount : Over(amount, quantity), m_priceDigits);
}

Currency LeafPricing::IndicatorAmount(double designPrice, double designQuantity) const
{
    // Rounds both inputs itself, so callers can pass them as they are stored.
    return AmountOf(RoundMoney(designPrice, m_priceDigits), Rounded(designQuantity));
}

Currency LeafPricing::AmountOf(Currency price, double quantity) const
{
    return RoundMoney(Times(price, quantity), m_totalDigits);
}

double LeafPricing::Rounded(double quantity) const
{
    return RoundToDigits(quantity, m_quantityDigits);
}

} // namespace kovalt
