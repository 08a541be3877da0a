/*
 * Checks how a bid is worked out from tender coefficients and how coefficients are found for a
 * target amount. The fixture strips all fees, so that an amount is labour times 200 and can be
 * followed by hand. A test builds a group of leaves, types a target or a coefficient, runs
 * ReverseAdjust or ForwardAdjust and reads the bid from the bill records, next to a budget that
 * must not move. The last test takes the choice of the correcting step alone, without a project.
 */
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "model/tender/tender_data.h"
#include "model/tender/tender_steps.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

/// Without fees, a bill's amount is its labour: leaves of quantity 1, each with one ration of quantity 1 whose one
/// labour line is at 200.
class TenderProject : public RationProject
{
protected:
    // Adds three rations to the base library, joined to their labour lines by the number in the
    // first column. 300, 150 and 50 units of labour at 200 make leaves of 60000, 30000 and 10000.
    std::map<QString, QString> LibraryTables() const override
    {
        auto tables = RationProject::LibraryTables();
        tables[u"RationItems.csv"_s] += u"7,10201001,1-2-1-1,三百工日,三百工日,m3,30000,1,1\n"
                                        u"8,10201002,1-2-1-2,一百五十工日,一百五十工日,m3,15000,1,1\n"
                                        u"9,10201003,1-2-1-3,五十工日,五十工日,m3,5000,1,1\n"_s;
        tables[u"Ration_GLJ.csv"_s] += u"7,1,1,300,0\n8,1,1,150,0\n9,1,1,50,0\n"_s;
        return tables;
    }

    void SetUp() override
    {
        RationProject::SetUp();
        TKvFeeRates& rates = Project().FeeRates();
        for (ProjectFeeRecord& kind : rates.FeeKinds()) {
            const RecordEdit edit(kind);
            // The rates are found by the start of their field names, so each kind is cleared
            // whatever number of values it has.
            for (int field = 0; field < kind.ValueCount(); ++field) {
                if (const QString name = kind.GetValue(field).GetFieldName();
                    name.startsWith(u"Value") || name.startsWith(u"Sum"))
                    kind.GetValue(field).SetAsFloat(0);
            }
        }
        rates.SetOtherRate(RateType::Profit, {});
        rates.SetOtherRate(RateType::Tax, {});
        // Comes after the edits, so that the calculations use the cleared rates.
        rates.ReloadRates();
        Project().ProjectGLJ().SetBudgetPrice(Resource(kLabour).ID(), 200_yuan);
    }

    TKvTenderData& Tender() const { return Project().Tender(); }

    /// A parent under the first chapter with a leaf for each ration.
    std::vector<TKvBillsItem*> AddGroup(std::initializer_list<QString> rationCodes)
    {
        const int group = AddBill({.code = u"101"_s, .name = u"调价组"_s}).ID();
        // Element 0 is the parent; the leaves follow from 1 in the order of the codes. A new bill
        // is current at once, which puts the ration under it.
        std::vector<TKvBillsItem*> leaves{&Bill(group)};
        for (const QString& code : rationCodes) {
            leaves.push_back(&AddBill({.units = u"m3"_s, .quantity = u"1"_s, .parentId = group}));
            Type(ApplyRation(code), u"Quantity", u"1"_s);
        }
        Calculate();
        return leaves;
    }

    // Typed through the tender view like a user's entry, so the view's own checks apply.
    void Target(TKvBillsItem& bill, const QString& amount)
    {
        Type(Tender().lmvTender(), bill.Record(), u"TenderTargetPrice", amount);
    }

    static Currency BidOf(const TKvBillsItem* bill) { return bill->Record().TenderTotalPrice(); }
    static double LabourCoefficient(const TKvBillsItem* bill) { return bill->Record().XS_Labour(); }
};

TEST_F(TenderProject, ReverseTargetIsSpreadOverTheLeaves)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-2"_s, u"1-2-1-3"_s});
    const Currency budgetTotal = Project().BillsData().GetProjectTotal();
    Target(*bills[0], u"93330"_s);

    // Counts the calculation passes: one before the targets and one for the group. The target is
    // met exactly, so no correcting pass follows.
    EXPECT_EQ(Tender().ReverseAdjust(), 2);

    // 93330 / 100000, then (93330 − 55980) / 40000 = 0.93375, then 9330 / 10000.
    EXPECT_EQ(LabourCoefficient(bills[1]), 0.933);
    EXPECT_EQ(LabourCoefficient(bills[2]), 0.934);
    EXPECT_EQ(LabourCoefficient(bills[3]), 0.933);
    // The other coefficients are set along with labour, though these leaves hold no machines.
    EXPECT_EQ(bills[2]->Record().XS_Machine(), 0.934);
    EXPECT_EQ(BidOf(bills[1]), 55980_yuan);
    EXPECT_EQ(BidOf(bills[2]), 28020_yuan);
    EXPECT_EQ(BidOf(bills[3]), 9330_yuan);
    EXPECT_EQ(BidOf(bills[0]), 93330_yuan);
    EXPECT_EQ(bills[1]->Record().TotalPrice(), 60000_yuan);
    EXPECT_EQ(Project().BillsData().GetProjectTotal(), budgetTotal);
    // The group's bid is 6670 below its 100000; the rest of the project bids its budget.
    EXPECT_EQ(Project().BillsData().GetProjectTenderTotal(), budgetTotal - 6670_yuan);

    Undo();
    EXPECT_EQ(BidOf(bills[0]), Currency{});
    EXPECT_EQ(Project().BillsData().GetProjectTenderTotal(), Currency{});
    // One undo takes back the whole adjustment, and the coefficient is null again, not 1.
    EXPECT_TRUE(bills[1]->Record().IsNull(Col::XS_Labour));
    EXPECT_EQ(Project().BillsData().GetProjectTotal(), budgetTotal);
}

TEST_F(TenderProject, BidSurvivesTheFullCalculationAndTheFile)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-2"_s, u"1-2-1-3"_s});
    Target(*bills[0], u"93330"_s);
    Tender().ReverseAdjust();
    const Currency bid = Project().BillsData().GetProjectTenderTotal();
    // Kept as an ID, because the item pointers do not outlast the reopening.
    const int second = bills[2]->ID();

    Calculate();
    EXPECT_EQ(BidOf(bills[2]), 28020_yuan);
    SaveAndReopen();
    EXPECT_EQ(Project().BillsData().GetProjectTenderTotal(), bid);
    EXPECT_EQ(Bill(second).Record().TenderTotalPrice(), 28020_yuan);
    EXPECT_EQ(Bill(second).Record().XS_Labour(), 0.934);
}

// The last leaf cannot take its rounding up: 10000 × 0.9333 bids 9330, three short of the target, and the smallest
// step is 10.
TEST_F(TenderProject, CorrectionEndsWhenNoStepFits)
{
    AddGroup({u"1-2-1-1"_s, u"1-2-1-2"_s, u"1-2-1-3"_s});
    // The target stands on bill 1, above the group, and still reaches the leaves.
    Target(Bill(1), u"93333"_s);

    // Before the targets, for bill 1 and at the end: a pass that takes no step would change nothing.
    EXPECT_EQ(Tender().ReverseAdjust(), 3);
    EXPECT_EQ(Bill(1).Record().TenderTotalPrice(), 93330_yuan);
}

// 0.934 for 60000 and 10000, and 28032 / 30000 = 0.9344 rounds down to leave 12: one thousandth more on the leaf of
// 10000 takes 10 of it.
TEST_F(TenderProject, FineAdjustmentTakesTheLargestStepThatFits)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-3"_s, u"1-2-1-2"_s});
    Target(*bills[0], u"93412"_s);

    // The leaves first bid 56040, 9340 and 28020, together 93400. One thousandth is worth 60, 10
    // and 30 on them, so only the 10 fits into the missing 12.
    Tender().ReverseAdjust();

    EXPECT_EQ(LabourCoefficient(bills[1]), 0.934);
    EXPECT_EQ(LabourCoefficient(bills[2]), 0.935);
    EXPECT_EQ(LabourCoefficient(bills[3]), 0.934);
    EXPECT_EQ(BidOf(bills[0]), 93410_yuan);
}

// Every leaf starts at 0.001 and bids 100 for a target of 86; taking the leaf of 10000 down to 0 would save 10.
TEST_F(TenderProject, FineAdjustmentLeavesNoCoefficientAtZero)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-3"_s, u"1-2-1-2"_s});
    Target(*bills[0], u"86"_s);

    Tender().ReverseAdjust();

    // The bid is 14 too high and a step of 10 would fit, but it would take this coefficient from
    // 0.001 to 0.
    EXPECT_EQ(LabourCoefficient(bills[2]), 0.001);
    EXPECT_EQ(BidOf(bills[0]), 100_yuan);
}

TEST_F(TenderProject, ForwardAdjustmentUsesTheBillsCoefficients)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-2"_s});
    // The bill's coefficient acts on the quantity of labour, 300 to 330, and the price coefficient
    // on its price, 200 to 190.
    Type(Tender().lmvTender(), bills[1]->Record(), u"XS_Labour", u"1.1"_s);
    ASSERT_TRUE(Tender().SetRateCoefficients({.feeCoefficient = u"1"_s, .priceCoefficient = u"0.95"_s}));

    EXPECT_EQ(Tender().ForwardAdjust(), 1);
    EXPECT_EQ(BidOf(bills[1]), 62700_yuan); // 330 × 190
    EXPECT_EQ(BidOf(bills[2]), 28500_yuan);
    EXPECT_EQ(Resource(kLabour).TenderPrice(), 190_yuan);

    // Taken out of the tender, labour ignores both coefficients: 300 × 200.
    Resource(kLabour).SetNotTender(true);
    Tender().ForwardAdjust();
    EXPECT_EQ(BidOf(bills[1]), 60000_yuan);
    EXPECT_EQ(Resource(kLabour).TenderPrice(), 200_yuan);
}

TEST_F(TenderProject, CoefficientThatIsNoNumberIsRefusedAndAGoodOneIsUndone)
{
    ExpectWarning(u"费率调整系数不是有效的数值，请重新输入。"_s);
    EXPECT_FALSE(Tender().SetRateCoefficients({.feeCoefficient = u"abc"_s, .priceCoefficient = u"0.9"_s}));
    EXPECT_EQ(Project().Property().GetFeeTenderXS(), 1);
    // The price coefficient was valid but is not set either: one bad value refuses the whole
    // entry.
    EXPECT_EQ(Project().Property().GetGLJPriceXS(), 1);

    ASSERT_TRUE(
        Tender().SetRateCoefficients({.feeCoefficient = u" 0.9"_s, .priceCoefficient = u"1.05"_s, .tax = true}));
    EXPECT_EQ(Project().Property().GetFeeTenderXS(), 0.9);
    EXPECT_TRUE(Project().Property().GetIsTenderTax());

    int shown = 0;
    // Set after the coefficients, so it counts just the undo and the redo.
    Tender().OnRatesChanged = [&shown] { ++shown; };
    Undo();
    EXPECT_EQ(Project().Property().GetFeeTenderXS(), 1);
    EXPECT_EQ(Project().Property().GetGLJPriceXS(), 1);
    EXPECT_FALSE(Project().Property().GetIsTenderTax());
    Redo();
    EXPECT_EQ(Project().Property().GetGLJPriceXS(), 1.05);
    EXPECT_TRUE(Project().Property().GetIsTenderTax());
    EXPECT_EQ(shown, 2);
}

TEST_F(TenderProject, BatchCoefficientsReachOnlyTheChosenBills)
{
    const auto bills = AddGroup({u"1-2-1-1"_s, u"1-2-1-2"_s});
    bills[1]->Record().SetXS_Material(1.2);
    const int chosen[] = {bills[1]->ID()};

    Tender().SetCoefficientsInBatches({.labour = 1.05, .machine = 0.9}, chosen);

    const TKvBillsRecord& bill = bills[1]->Record();
    EXPECT_EQ(bill.XS_Labour(), 1.05);
    EXPECT_TRUE(bill.IsTender_Machine());
    // A coefficient left out switches its kind off for the chosen bill but leaves the stored 1.2
    // alone.
    EXPECT_FALSE(bill.IsTender_Material());
    EXPECT_EQ(bill.XS_Material(), 1.2);
    EXPECT_TRUE(bills[2]->Record().IsNull(Col::XS_Labour));
    EXPECT_TRUE(bills[2]->Record().IsTender_Material());

    // Without a list of bills it reaches the others as well.
    Tender().SetCoefficientsInBatches({.labour = 1.1});
    EXPECT_EQ(bills[2]->Record().XS_Labour(), 1.1);
    Tender().ClearCoefficients();
    EXPECT_TRUE(bill.IsNull(Col::XS_Labour));
    Undo();
    EXPECT_EQ(bill.XS_Labour(), 1.1);
}

TEST(TenderSteps, TakeTheLargestThatFitsAndKeepEveryCoefficientAboveZero)
{
    // An entry is a bill, the amount that one step moves, and the present coefficient. A negative
    // difference means that the bid has to come down.
    TMinTenderPriceList steps;
    steps.Add(1, 30, 0.95);
    steps.Add(2, 0, 0.95); // moves nothing
    steps.Add(3, 10, 0.001);
    steps.Add(4, 10, 0.002);
    steps.Add(5, 20, 0);
    steps.Add(6, 60, 0.9);

    const auto best = [&steps](double difference) {
        const TMinTenderPrice* found = steps.FindBest(difference);
        return found ? found->billId : 0;
    };
    // Going down, only from 0.002; going up, not from 0.
    EXPECT_EQ(best(-60), 1);
    EXPECT_EQ(best(-25), 4);
    EXPECT_EQ(best(-10), 0);

    TMinTenderPriceList up;
    up.Add(5, 20, 0);
    up.Add(3, 10, 0.001);
    up.Add(4, 10, 0.002);
    // The 20 starts from coefficient 0 and is out. Of the two equal steps of 10, the first added
    // is taken.
    EXPECT_EQ(up.FindBest(25)->billId, 3);
}

} // namespace
} // namespace kovalt
