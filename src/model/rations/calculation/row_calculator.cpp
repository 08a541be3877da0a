/*
 * Recalculates one row on one side: rounds its quantity, picks the way its fees are worked out by
 * the kind of row, derives the unit prices and stores what has changed. ResourceSummer supplies
 * the unit costs of a ration, FeeChain does the arithmetic, and ChangeWriter holds the results
 * back until the end, so the row keeps its old figures while they are worked out. Rates are
 * remembered by fee kind, and one calculator can serve many rows as long as rates and digits stay
 * put.
 */
#include "model/rations/calculation/row_calculator.h"

#include "foundation/numbers/rounding.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/quantities.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;

// Collects the results that differ from the row's, so that an unchanged row is not edited at all.
class ChangeWriter
{
public:
    explicit ChangeWriter(TKvRationRecord& row)
        : m_row(row)
    {
    }

    void Set(MoneyColumn column, Currency value) { Note(m_amounts, column, value); }
    void Set(DecimalColumn column, double value) { Note(m_quantities, column, value); }

    // Has to be called last, since nothing reaches the row without it.
    void Finish()
    {
        if (m_amounts.isEmpty() && m_quantities.isEmpty())
            return;
        // One edit spans all the columns, and it is opened only when there is something to write.
        const RecordEdit edit(m_row);
        for (const auto& [column, value] : m_amounts)
            m_row.Set(column, value);
        for (const auto& [column, value] : m_quantities)
            m_row.Set(column, value);
    }

private:
    void Note(auto& changes, auto column, auto value)
    {
        // A null column is written even if it compares equal to the result, so a computed 0
        // replaces a null.
        if (m_row.Get(column) != value || m_row.IsNull(column))
            changes.emplace_back(column, value);
    }

    TKvRationRecord& m_row;
    // Room for the twenty fees and two unit prices of a row without a heap allocation.
    QVarLengthArray<std::pair<MoneyColumn, Currency>, 24> m_amounts;
    QVarLengthArray<std::pair<DecimalColumn, double>, 2> m_quantities;
};

// Writes every fee column whatever the kind of row. Fees that do not apply arrive as 0 and so
// clear what an earlier calculation left, for instance after the quantity has dropped to 0.
void WriteFees(ChangeWriter& writer, const RowFees& fees, Side side)
{
    writer.Set(Col::LabourFee[side], fees.direct.priced.labour);
    writer.Set(Col::MaterialFee[side], fees.direct.priced.material);
    writer.Set(Col::MachineFee[side], fees.direct.priced.machine);
    writer.Set(Col::RationLabourFee[side], fees.direct.base.labour);
    writer.Set(Col::RationMaterialFee[side], fees.direct.base.material);
    writer.Set(Col::RationMachineFee[side], fees.direct.base.machine);
    writer.Set(Col::DirectFee[side], fees.direct.priced.total);
    writer.Set(Col::RationDirectFee[side], fees.direct.base.total);
    writer.Set(Col::RationDirectFee2[side], fees.direct.leviedBase);
    writer.Set(Col::OtherFee1[side], fees.otherFee1);
    writer.Set(Col::OtherFee2[side], fees.otherFee2);
    writer.Set(Col::OtherDirectFee[side], fees.OtherFees());
    writer.Set(Col::LocaleFee[side], fees.statutory);
    writer.Set(Col::ManageFee[side], fees.management);
    writer.Set(Col::Profit[side], fees.profit);
    writer.Set(Col::Tax[side], fees.tax);
    writer.Set(Col::EquipmentFee[side], fees.equipment);
    writer.Set(Col::RationBuildingFee[side], fees.baseBuildingFee);
    writer.Set(Col::BuildingFee[side], fees.buildingFee);
    writer.Set(Col::Fee109[side], fees.fee109);
}

} // namespace

RowCalculator::RowCalculator(TKvProject& project, Side side)
    : m_project(project)
    , m_side(side)
    , m_quantityDigits(project.Digits().GetRationQuantityDigit())
    , m_buildPriceDigits(project.Digits().GetRationBuildPriceDigit())
    , m_unitPriceDigits(project.Digits().GetUnitPriceDigit())
    , m_chain(project.Digits().GetRationFeesDigit(), project.FeeRates().GetRationPriceCoef())
    , m_summer(project, side)
{
}

void RowCalculator::Calculate(TKvRationRecord& row)
{
    // The fees are worked out from the rounded quantity on both sides, but only the budget stores
    // it back: at three digits 1.23456 counts as 1.235, and the tender leaves 1.23456 in the row.
    // A quantity that rounds to 0 has no fees at all.
    const double quantity = RoundToDigits(row.Quantity(), m_quantityDigits);
    const RowFees fees = quantity != 0 ? FeesOf(row, quantity) : RowFees();
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(row.BillsItemID());
    const bool budget = m_side == Side::Budget;
    const bool quantityRounded = budget && quantity != row.Quantity();
    // Two cases pass the quantity on to the resource lines: rounding changed it, which only the
    // budget reports, or a quantity other than 0 came to a priced total of 0, on either side. The
    // fees of this run are already worked out by then.
    if (row.IsRation() && (quantityRounded || (quantity != 0 && fees.direct.priced.total.IsZero())))
        m_project.GLJData().SetRationItemQuantity(row.ID(), quantity);

    ChangeWriter writer(row);
    WriteFees(writer, fees, m_side);
    // On the budget side an item's BuildingUnitPrice, like an equipment row's UnitPrice, is what the user typed.
    if (row.IsRation() || !budget) {
        const Currency amount = row.IsEquipment() ? Currency{} : fees.buildingFee;
        // Divides by the row's own quantity, while UnitPrice below divides by its owner's. A fee
        // of 1200 for a row quantity of 10 under a bill quantity of 4 gives 120 here and 300
        // there.
        writer.Set(Col::BuildingUnitPrice[m_side], PricePerUnit(amount, quantity, m_buildPriceDigits));
    }
    // Equipment is left out because EquipmentFees reads its UnitPrice as the base price, and a
    // result stored there would become the input of the next run.
    if (!row.IsEquipment())
        writer.Set(Col::UnitPrice[m_side], PricePerUnit(fees.buildingFee, OwnerQuantity(row, bill), m_unitPriceDigits));
    if (quantityRounded)
        writer.Set(Col::Quantity, quantity);
    // Takes the rounded quantity as an argument, since the row still holds the old one until
    // Finish.
    if (budget)
        writer.Set(Col::QuantityXS, ContentCoefficient(row, quantity, bill));
    writer.Finish();
}

// The reference points into the hash and holds only until another fee kind is inserted, so use it
// before asking for the next.
const RowRates& RowCalculator::RatesOf(int feeKind)
{
    if (const auto known = m_rates.constFind(feeKind); known != m_rates.cend())
        return *known;
    const auto rate = [&](RateType type) { return m_project.FeeRates().GetRate(type, feeKind, m_side); };
    return *m_rates.insert(feeKind, {.otherFee1 = rate(RateType::Measures1),
                                     .otherFee2 = rate(RateType::Measures2),
                                     .statutory = rate(RateType::Statutory),
                                     .management = rate(RateType::Management),
                                     .fee109 = rate(RateType::Item109),
                                     .profit = rate(RateType::Profit),
                                     .tax = rate(RateType::Tax)});
}

// A ration is liable for every fee, whereas an item's own flags decide on its profit and tax. A
// row that is none of the three kinds gets zeros.
RowFees RowCalculator::FeesOf(const TKvRationRecord& row, double quantity)
{
    const RowRates& rates = RatesOf(row.GetFeeKind());
    if (row.IsEquipment())
        return EquipmentFees(row, quantity, rates);
    if (row.IsRation())
        return m_chain.Levy(m_chain.RationCost(m_summer.Sum(row.ID()), quantity), rates, {});
    return row.IsItem() ? ItemFees(row, quantity, rates) : RowFees();
}

RowFees RowCalculator::ItemFees(const TKvRationRecord& row, double quantity, const RowRates& rates) const
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    const TKvProjectGLJRecord* resource = row.IsBound() ? resources.FindByID(row.GLJID()) : nullptr;
    ItemPrices unit{.price = row.UnitDirectFee(), .basePrice = row.RationUnitDirectFee()};
    // A null kind stays empty and does not become a number: the cost then goes into the total
    // alone, and the base price coefficient is not applied.
    if (!row.IsNull(Col::CountPriceType))
        unit.kind = row.CountPriceType();
    // On the tender side the operators' wages stay out, so a machine item there has no statutory
    // fee.
    if (unit.kind == ItemKind::Machine && row.IsBound() && m_side == Side::Budget)
        unit.operatorLabour = resources.MachineData().GetLabourCost(row.GLJID());

    // A ready-made resource bears no other fees and no management fee, and its profit is then
    // taken on the base cost alone. An unbound item has no resource to ask and so counts as not
    // ready-made.
    const bool readyMade = resource && resource->CalculateType() != 0;
    return m_chain.Levy(m_chain.ItemCost(unit, quantity), rates,
                        {.otherFees = !readyMade, .profit = row.TakesProfit(), .tax = row.TakesTax()});
}

RowFees RowCalculator::EquipmentFees(const TKvRationRecord& row, double quantity, const RowRates& rates) const
{
    const EquipmentPrices unit{.price = RoundMoney(row.UnitDirectFee(), m_buildPriceDigits),
                               .basePrice = row.UnitPrice(),
                               .freightRate = row.YZFeeRate(),
                               .insuranceRate = row.YBFeeRate(),
                               .storageRate = row.CBFeeRate()};
    // Each side has its own tax flag. An untaxed row goes through the same arithmetic with a rate
    // of 0.
    const bool taxed = m_side == Side::Budget ? row.TakesTax() : row.IsCalcTax();
    return m_chain.EquipmentFees(unit, quantity, taxed ? rates.tax : 0, m_side);
}

// Single precision is on purpose: stored unit prices were divided by it.
float RowCalculator::OwnerQuantity(const TKvRationRecord& row, const TKvBillsItem* bill) const
{
    double quantity = 0;
    // An apportioned row belongs to an apportionment bill, so its quantity comes from there and
    // the bill passed in is ignored.
    if (!row.IsApportioned())
        quantity = bill ? bill->GetCalcQuantity() : 0;
    else if (const auto* owner = m_project.FTBillsData().FindFTBill(row.FTBillsItemID()))
        quantity = owner->Quantity();
    // Narrowing changes large quantities: 1234567.89 becomes 1234567.875. The test for 0 comes
    // after it, so a quantity too small for a float also counts as 0.
    const auto single = static_cast<float>(quantity);
    // With no owner, or an owner's quantity of 0, the divisor is 1 and the unit price equals the
    // whole fee.
    return single == 0 ? 1 : single;
}

} // namespace kovalt
