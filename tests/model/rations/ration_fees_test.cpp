/*
 * Checks how a ration's amounts arise, first on FeeChain alone with prices passed in, then on a
 * whole project where a typed code loads resource lines and prices the bill. Most project tests
 * start from ApplyRation, whose default ration yields 100 units under a bill of 1000 and a total
 * of 236690. From there they change a line, a price or a setting, recalculate and compare with
 * figures that can be worked out by hand. Budget and tender amounts sit side by side in the same
 * row but are calculated by separate calls.
 */
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/ration_fixture.h"
#include "model/rations/calculation/fee_chain.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using RationFees = RationProject;
using Col = TKvRationRecord::Col;

// Rates are fractions here, so 0.09 means 9 %, while the equipment rates further down are given in
// percent.
constexpr RowRates kRates{.otherFee1 = 0.02,
                          .otherFee2 = 0.01,
                          .statutory = 0.3,
                          .management = 0.04,
                          .fee109 = 0.05,
                          .profit = 0.1,
                          .tax = 0.09};

TEST(FeeChain, BasePricesAreRoundedBeforeAndAfterTheCoefficient)
{
    // 10.5 is rounded to 11 before the coefficient, and 16.5 to 17 after it; without the first
    // rounding 15.75 would give 16. The purchased part is taken off unrounded, 10.4 × 1.5 = 15.6,
    // and 47 less 15.6 is rounded to 31.
    const DirectCost cost = FeeChain(0, 1.5).RationCost(
        {.LabourBase = 10.5_yuan, .MaterialBase = 20.4_yuan, .PurchasedBase = 10.4_yuan}, 1);
    EXPECT_EQ(cost.base.labour, 17_yuan);   // 11 × 1.5
    EXPECT_EQ(cost.base.material, 30_yuan); // 20 × 1.5
    EXPECT_EQ(cost.leviedBase, 31_yuan);    // 47 less 15.6
}

TEST(FeeChain, ItemWithoutAKindIsTaxedButFeedsNoDirectFee)
{
    const FeeChain chain(2, 2);
    // The coefficient of 2 does not touch an item: its base is 80 × 10 = 800. Tax is 9 % of the
    // 1000 at budget price, and the same 90 is added on the base side, giving 1090 and 890. The 50
    // of fee109 is worked out but enters neither total.
    const RowFees fees = chain.Levy(chain.ItemCost({.price = 100_yuan, .basePrice = 80_yuan}, 10), kRates,
                                    {.otherFees = false, .profit = false});
    EXPECT_EQ(fees.direct.priced.material, 0_yuan);
    EXPECT_EQ(fees.direct.base.total, 800_yuan);
    EXPECT_EQ(fees.fee109, 50_yuan);
    EXPECT_EQ(fees.buildingFee, 1090_yuan);
    EXPECT_EQ(fees.baseBuildingFee, 890_yuan);
}

TEST(FeeChain, OnlyTheBudgetRoundsTheDeliveredPriceOfEquipment)
{
    const EquipmentPrices prices{.price = 1.01_yuan, .freightRate = 1.234}; // 1.0224634 delivered
    // The budget multiplies a delivered price of 1.0225, the tender the full 1.0224634. A quantity
    // of 10000 makes the difference visible.
    EXPECT_EQ(FeeChain(2, 1).EquipmentFees(prices, 10000, 0, Side::Budget).equipment, 10225_yuan);
    EXPECT_EQ(FeeChain(2, 1).EquipmentFees(prices, 10000, 0, Side::Tender).equipment, 10224.63_yuan);
}

TEST_F(RationFees, TypedCodePricesTheBill)
{
    const TKvRationRecord& ration = ApplyRation();
    EXPECT_EQ(ration.Quantity(), 100);
    // Direct cost at budget prices is 24000 + 120000 + 41000 = 185000. OtherFee2 and ManageFee are
    // 1 % and 4 % of the 160000 at base prices, while LocaleFee is 30 % of 24000 plus 11000 of
    // operator wages. With the fees and profit the sum is 217147, and 9 % tax brings it to 236690.
    // BuildingUnitPrice divides that by the ration's 100 units, UnitPrice by the bill's 1000.
    const std::pair<MoneyColumn, Currency> expected[] = {
        {Col::LabourFee, 24000_yuan},
        {Col::MaterialFee, 120000_yuan},
        {Col::MachineFee, 41000_yuan},
        {Col::RationDirectFee, 160000_yuan},
        {Col::OtherFee1, 1100_yuan},
        {Col::OtherFee2, 1600_yuan},
        {Col::LocaleFee, 10500_yuan},
        {Col::ManageFee, 6400_yuan},
        {Col::Profit, 12547_yuan},
        {Col::Tax, 19543_yuan},
        {Col::BuildingFee, 236690_yuan},
        {Col::RationBuildingFee, 211690_yuan},
        {Col::BuildingUnitPrice, 2366.9_yuan},
        {Col::UnitPrice, 236.69_yuan},
    };
    for (const auto& [column, amount] : expected)
        EXPECT_EQ(ration.Get(column), amount) << ration.GetValue(column).GetFieldName().toStdString();
    EXPECT_EQ(GrandTotal(), 236690_yuan);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"套定额1-1-1-1"_s);

    // The row and its lines go in a single undo step.
    Undo();
    EXPECT_EQ(Project().GLJData().LineCount(), 0);
    EXPECT_EQ(GrandTotal(), 0_yuan);
    Redo();
    SaveAndReopen();
    // Recalculating after a reload must find the stored amounts unchanged, otherwise just opening
    // a project would mark it as modified.
    Rations().CalculateAll();
    EXPECT_FALSE(Rations().IsModified());
    Calculate();
    EXPECT_EQ(GrandTotal(), 236690_yuan);
}

TEST_F(RationFees, ColumnsThatLeaveTheTotalAloneAreStillRecalculated)
{
    TKvRationRecord& ration = ApplyRation();
    // Neither column feeds the total, so a calculation that compared totals alone would leave both
    // wrong values standing.
    ration.SetFee109(7_yuan);
    ration.SetRationLabourFee(7_yuan);
    Rations().CalculateAll();
    EXPECT_EQ(ration.Fee109(), 0_yuan);
    EXPECT_EQ(ration.RationLabourFee(), 20000_yuan);
}

TEST_F(RationFees, TenderSideHasItsOwnLinesButTheBudgetsOperatorWage)
{
    const TKvRationRecord& ration = ApplyRation();
    // With the budget's prices and quantities copied to the tender side, both sides must reach the
    // same total.
    for (TKvGLJRecord& line : Project().GLJData().GetLinesOfRation(ration.ID())) {
        line.SetTenderPrice(line.BudgetPrice());
        line.SetTenderQuantity(line.Quantity());
    }
    Rations().CalculateAllTender();
    EXPECT_EQ(ration.TenderBuildingFee(), 236690_yuan);
    EXPECT_EQ(ration.TenderUnitPrice(), 236.69_yuan);

    // Labour falls from 200 days to 100, so its fee is 12000, while the 11000 of operator wages
    // still comes from the budget. The budget's own LocaleFee must not move.
    Line(ration, kLabour).SetTenderQuantity(1);
    Rations().CalculateNodeRations(Earthwork(), Side::Tender);
    EXPECT_EQ(ration.TenderLocaleFee(), 6900_yuan); // 30 % of 12000 + 11000
    EXPECT_EQ(ration.TenderRationLabourFee(), 10000_yuan);
    EXPECT_EQ(ration.LocaleFee(), 10500_yuan);
}

TEST_F(RationFees, ReadyMadeMaterialsBearNoOtherFeesAndMixesCostNothing)
{
    const TKvRationRecord& ration = ApplyRation(u"1-1-1-4"_s);
    // Of the 305000, 300000 is ready-made material that carries no such fees. ManageFee is
    // therefore 4 % of the remaining 5000.
    EXPECT_EQ(ration.RationMaterialFee(), 305000_yuan);
    EXPECT_EQ(ration.RationDirectFee2(), 5000_yuan);
    EXPECT_EQ(ration.ManageFee(), 200_yuan);
    EXPECT_EQ(Project().GLJData().SumRationBasePrice(ration.ID()), 3000); // without the pump
    EXPECT_EQ(Project().GLJData().GetBillConcreteQuantity(Earthwork().ID()), 400_yuan);
}

TEST_F(RationFees, UnitPriceDividesBySinglePrecision)
{
    Project().Digits().SetIsAlone(true);
    Project().Digits().SetDigit(Digit::UnitPrice, 4);
    Project().Digits().SetDigit(Digit::BillQuantity, 3);
    // Dividing 1000000 by an exact 0.1 would give 10000000. The expected value holds only while
    // the quantity passes through a float, so a change to double would show here.
    Type(Earthwork(), u"Quantity", u"0.1"_s);
    TKvRationRecord& item = *TypeNewRow(Rations().lmvRations(), u"Quantity", u"1"_s);
    item.SetUnitDirectFee(1000000_yuan);
    Rations().CalculateRation(item, WithBill::No);
    EXPECT_EQ(item.UnitPrice(), 9999999.851_yuan); // 0.1f is 0.100000001490116
}

TEST_F(RationFees, TotalsOverAllLines)
{
    const TKvRationRecord& ration = ApplyRation();
    TKvGLJData& lines = Project().GLJData();
    EXPECT_EQ(lines.TotalLabourDays(), 300); // 200, and 2 operators for each of 50 shifts
    EXPECT_EQ(lines.TotalElectricity(), 0);
    EXPECT_EQ(Rations().SumRationFee(TKvRationData::kAllBills, RationFeeSum::DirectFee), 185000_yuan);
    EXPECT_EQ(Rations().SumRationFee(TKvRationData::kAllBills, RationFeeSum::BuildingFee), 0_yuan);
    EXPECT_EQ(Rations().SumRationFee(12345, RationFeeSum::Tax), 19543_yuan);

    Line(ration, kCement).SetRationPrice(300.2_yuan);
    // One unit's base cost is 2 × 100 of labour, 3 × 300.2 of cement and 350 of machine, 1450.6 in
    // total. This line takes the rounded sum as its quantity.
    lines.RecalcBasePriceLines();
    EXPECT_EQ(Line(ration, u"9999001"_s).Quantity(), 1451); // 200 + 900.6 + 350
}

template <typename Record>
void AppendCells(QStringList& cells, const RecordTable<Record>& table)
{
    // Cells are joined in record and field order, so two snapshots are equal only if rows, their
    // order and their values agree.
    for (const Record& record : table.Records()) {
        for (int index = 0; index < record.ValueCount(); ++index)
            cells.append(record.GetValue(index).GetAsString());
    }
}

QStringList BillAndRationCells(TKvProject& project)
{
    QStringList cells;
    AppendCells(cells, project.BillsModule().lmsBills());
    AppendCells(cells, project.RationData().lmsRations());
    return cells;
}

TEST_F(RationFees, UndoingANewPriceAndTheFullCalculationGivesEveryCellBack)
{
    ApplyRation();
    // Calculating first settles the cells, so the snapshot differs from the later state by the
    // price change alone.
    Calculate();
    const QStringList before = BillAndRationCells(Project());
    const Currency total = GrandTotal();

    {
        // The step must close before Undo is called, and it holds both the price and the
        // recalculation.
        const UndoStep step(Project().OpManager(), u"修改预算价"_s);
        Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 450_yuan);
        Project().Calculate();
    }
    // If the new price had no effect, the comparison after the undo would prove nothing, so the
    // test stops here.
    ASSERT_NE(GrandTotal(), total);
    Undo();
    EXPECT_EQ(BillAndRationCells(Project()), before);
    EXPECT_EQ(GrandTotal(), total);
}

TEST_F(RationFees, LinesKeepTheirKeyAndCanGoBackToTheLibrary)
{
    const TKvRationRecord& ration = ApplyRation();
    TKvGLJData& lines = Project().GLJData();
    TKvGLJRecord& cement = Line(ration, kCement);
    // Pointing the line at diesel changes its resource but not the key it was loaded under. The
    // cement still counts as used, and the line is still found by the cement's code.
    cement.SetGLJID(Resource(kDiesel).ID());
    cement.SetCustomQuantity(9);
    EXPECT_TRUE(lines.IsGLJUsed(Resource(kCement).ID()));
    EXPECT_EQ(lines.FindLineByOrgCode(ration.ID(), kCement), &cement);

    // The reset drops the foreign resource and the typed quantity together.
    lines.ResetLineToLibrary(cement);
    EXPECT_FALSE(lines.IsGLJUsed(Resource(kDiesel).ID()));
    EXPECT_FALSE(cement.HasCustomQuantity());
    EXPECT_THROW(cement.SetRGLJID(Resource(kLabour).ID()), EKvGLJData);
}

} // namespace
} // namespace kovalt
