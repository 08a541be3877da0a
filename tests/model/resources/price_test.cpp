/*
 * Follows a changed resource price into machine shifts, ration lines and items, and from there
 * into fees and bill totals. TypePrice and TypeResource edit through the resource page as a user
 * would, while SetBudgetPrice changes the resource directly, and several tests rest on that
 * difference. A typed price reaches the lines at once but the fees only at a later recalculation;
 * SetBudgetPrice carries the fees along too while real-time calculation is on. An expected message
 * has to be registered before the call that raises it.
 */
#include "model/bills/bills_data.h"
#include "model/project/project_properties.h"
#include "model/resources/resource_fixture.h"

namespace kovalt {
namespace {

using ResourcePrices = ResourceProject;

TEST_F(ResourcePrices, DieselReachesTheRationThroughTheShiftPrice)
{
    const auto& ration = ApplyRation();
    // The shift is 250 of fixed costs, two operators at 110 and 50 kg of diesel at 7: 250 + 220 +
    // 350 = 820. One yuan more for diesel therefore adds 50.
    ASSERT_EQ(Resource(kBulldozer).BudgetPrice(), 820_yuan);

    TypePrice(kDiesel, u"8"_s);
    EXPECT_EQ(Resource(kBulldozer).BudgetPrice(), 870_yuan);
    EXPECT_EQ(Line(ration, kBulldozer).BudgetPrice(), 870_yuan);
    // The shift and the line are already settled, so no machine is dirty, but the fee waits for
    // RecalcBillsIfChanged.
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);
    EXPECT_FALSE(Resources().MachinesDirty());

    Resources().RecalcBillsIfChanged();
    EXPECT_EQ(ration.BuildingFee(), 239415_yuan);

    // One undo takes back the typed price and what followed from it, including the fee that a
    // separate call recalculated.
    Undo();
    EXPECT_EQ(Resource(kDiesel).BudgetPrice(), 7_yuan);
    EXPECT_EQ(Line(ration, kBulldozer).BudgetPrice(), 820_yuan);
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);

    // Set from a ration's line, it is carried through at once.
    Resources().SetBudgetPrice(Resource(kDiesel).ID(), 8_yuan);
    EXPECT_EQ(ration.BuildingFee(), 239415_yuan);
}

TEST_F(ResourcePrices, APriceThatEveryRationUsesIsCarriedInOnePass)
{
    const int chapter = Bill(1).FirstChild()->NextSibling()->ID();
    for (int bill = 0; bill < 20; ++bill) {
        AddBill({.units = u"m3"_s, .quantity = u"100"_s, .parentId = chapter});
        ApplyRation();
        ApplyRation(u"1-1-1-2"_s);
    }
    // This amount is 1% of a sum over other bills, so it comes out right only if it is computed
    // after their new totals are known.
    const auto& insurance = AddBill({.amount = u"={100章以外清单合计}*0.01"_s});
    const Currency before = insurance.GetRecord()->TotalPrice();

    int totals = 0;
    // Forty added rations share the labour price; recalculating the project for each ration or
    // bill would raise the signal again and again.
    const auto counting = QObject::connect(&Project().BillsData(), &TKvBillsData::TotalChanged, [&] { ++totals; });
    Resources().SetBudgetPrice(Resource(kLabour).ID(), 150_yuan);
    QObject::disconnect(counting);
    EXPECT_EQ(totals, 1);
    EXPECT_GT(insurance.GetRecord()->TotalPrice(), before);

    const Currency total = GrandTotal();
    // A full calculation finds nothing left to change, which shows that the single pass was
    // complete.
    Calculate();
    EXPECT_EQ(GrandTotal(), total);
}

TEST_F(ResourcePrices, WithoutRealTimeCalculationOnlyLinesFollow)
{
    const auto& ration = ApplyRation();
    Project().SetRealTimeCalc(false);
    Resources().SetBudgetPrice(Resource(kCement).ID(), 500_yuan);
    // With real-time calculation off, even this call leaves the fee at the old price, although the
    // line already has the new one.
    Resources().RecalcBillsIfChanged();
    EXPECT_EQ(Line(ration, kCement).BudgetPrice(), 500_yuan);
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);

    ExpectError(u"无法找到工料机[9999]！"_s);
    Resources().SetBudgetPrice(9999, 1_yuan);
}

TEST_F(ResourcePrices, ItemsTakeBothPricesEachInItsOwnColumn)
{
    auto& item = AddItem(kCement, 2);
    auto& equipment = AddItem(kPump, 1);
    equipment.SetIsMECalc(true);
    auto& bare = AddItem(kCement, 1);
    auto& withUnit = AddItem(kCement, 1);
    // Both rows lose their binding, but only this one loses its unit as well. The price change
    // binds it to the cement again and reprices it, while the row that keeps its unit stays at
    // 400.
    bare.SetUnit({});
    bare.SetGLJID(kNoPriceBackResource);
    withUnit.SetGLJID(kNoPriceBackResource);

    // An item's UnitPrice is a result, and may happen to be the new base price.
    item.SetUnitPrice(360_yuan);
    Resources().SetBasePrice(Resource(kCement).ID(), 360_yuan);
    Resources().SetBudgetPrice(Resource(kCement).ID(), 410_yuan);
    Resources().SetBasePrice(Resource(kPump).ID(), 55_yuan);
    for (const auto* row : {&item, &bare}) {
        EXPECT_EQ(row->GLJID(), Resource(kCement).ID());
        EXPECT_EQ(row->RationUnitDirectFee(), 360_yuan);
        EXPECT_EQ(row->UnitDirectFee(), 410_yuan);
    }
    EXPECT_EQ(item.DirectFee(), 820_yuan);
    EXPECT_EQ(withUnit.UnitDirectFee(), 400_yuan);
    // The pump's budget price is not touched here, so with IsMECalc set it is the base price that
    // sets UnitPrice.
    EXPECT_EQ(equipment.UnitPrice(), 55_yuan);
}

TEST_F(ResourcePrices, TypedValuesAreRoundedCarriedOnOrRefused)
{
    const auto& ration = ApplyRation();
    Resource(kCement).SetIsPriceMinusTax(true);
    // A typed price is rounded to three decimals, 410.1236 to 410.124, before it is carried to the
    // line.
    TypePrice(kCement, u"410.1236"_s);
    TypeResource(kCement, u"BasePrice", u"351"_s);
    TypeResource(kCement, u"CalculateType", u"路基填料"_s);
    EXPECT_EQ(Line(ration, kCement).BudgetPrice(), 410.124_yuan);
    EXPECT_EQ(Line(ration, kCement).RationPrice(), 351_yuan);
    EXPECT_EQ(Line(ration, kCement).CalculateType(), 4);
    EXPECT_FALSE(Resource(kCement).IsPriceMinusTax());

    TypeResource(kLabour, u"IsEvaluate", u"True"_s);
    TypeResource(kCement, u"IsEvaluate", u"True"_s);
    EXPECT_FALSE(Resource(kLabour).IsEvaluate());
    EXPECT_TRUE(Resource(kCement).IsEvaluate());

    // A typed price is refused, with a hint, for a machine whose shift is composed of costs and
    // for a material under calculation. The cement took typed prices until CalculateMaterial.
    ExpectHint(u"当前机械有费用组成"_s);
    TypePrice(kBulldozer, u"1"_s);
    EXPECT_EQ(Resource(kBulldozer).BudgetPrice(), 820_yuan);
    CalculateMaterial(kCement);
    ExpectHint(u"当前材料单价已进行计算"_s);
    TypePrice(kCement, u"1"_s);
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 410.124_yuan);
}

TEST_F(ResourcePrices, LabourAndOperatorsGetTheirOwnTypedPricesBack)
{
    const auto& ration = ApplyRation();
    TypePrice(kLabour, u"130"_s);
    TypePrice(kOperator, u"115"_s);
    // SetBudgetPrice does not replace the typed prices that the project remembers, so
    // ApplyLabourPriceProperty brings back 130 and 115 instead of 200.
    Resources().SetBudgetPrice(Resource(kLabour).ID(), 200_yuan);
    Resources().SetBudgetPrice(Resource(kOperator).ID(), 200_yuan);
    ASSERT_EQ(Resource(kBulldozer).BudgetPrice(), 1000_yuan);

    Resources().ApplyLabourPriceProperty();
    Calculate();
    EXPECT_EQ(Line(ration, kLabour).BudgetPrice(), 130_yuan);
    EXPECT_EQ(Resource(kOperator).BudgetPrice(), 115_yuan);
    // The shift follows the operators: 250 + 2 × 115 + 350 = 830.
    EXPECT_EQ(Resource(kBulldozer).BudgetPrice(), 830_yuan);
}

TEST_F(ResourcePrices, TenderPricesSpareWhatIsNotAdjusted)
{
    Resource(kLabour).SetNotTender(true);
    Resources().SetTenderPrices(0.95);
    // 400 × 0.95 = 380, while labour, marked as not adjusted, keeps its full 120.
    EXPECT_EQ(Resource(kCement).TenderPrice(), 380_yuan);
    EXPECT_EQ(Resource(kLabour).TenderPrice(), 120_yuan);
}

TEST_F(ResourcePrices, TheCompositePriceOfElectricityReachesMachinesAndLines)
{
    ExpectHint(u"当前项目还没有用到“电”！"_s);
    EXPECT_FALSE(Electricity().CheckCanEdit());
    const auto& ration = ApplyRation(u"1-1-1-7"_s);
    EXPECT_TRUE(Electricity().CheckCanEdit());

    // The set's shift is 100 + 50 × 7, so its kW·h is 0.15 × 450 / 75 = 0.90; 0.65 × 0.8 + 0.90 × 0.2 = 0.70.
    ComposeElectricity();
    EXPECT_EQ(Resource(kElectricityCode).BudgetPrice(), 0.7_yuan);
    // The mixer's shift is 20 + 50 × 0.70 = 55.
    EXPECT_EQ(Line(ration, kMixer).BudgetPrice(), 55_yuan);
    // The set supplies 0.2 of the 1000 kW·h. Its shift yields 75 / 0.15 = 500 kW·h from 50 kg, so
    // 200 kW·h take 20 kg.
    EXPECT_DOUBLE_EQ(Electricity().DieselForElectricity(1000), 20);
    ExpectHint(u"已有综合电价计算，不允许直接编辑单价。"_s);
    TypePrice(kElectricityCode, u"1"_s);

    const int rationId = ration.ID();
    SaveAndReopen();
    TypePrice(kDiesel, u"8"_s);
    // The set's shift is now 100 + 50 × 8 = 500 and its kW·h 1.00, so the mix is 0.52 + 0.20 =
    // 0.72 and the mixer 20 + 36 = 56.
    EXPECT_EQ(Resource(kElectricityCode).BudgetPrice(), 0.72_yuan);
    EXPECT_EQ(Line(*Rations().FindRation(rationId), kMixer).BudgetPrice(), 56_yuan);
}

TEST_F(ResourcePrices, SourcesOfElectricityCountOnlyOnceTheyAreCommitted)
{
    ApplyRation(u"1-1-1-7"_s);
    ComposeElectricity();
    auto& view = Electricity().lmvRows();
    Electricity().BeginEdit();
    // Rejected are an empty name, the two sources already listed and a name that is no known
    // source.
    for (const QString& name : {u""_s, u"电网电价"_s, u"75kw以内柴油发电机组"_s, u"水轮机"_s})
        EXPECT_TRUE(Electricity().IsNameRejected(name)) << name.toStdString();

    // The set's price is computed, so the typed 9 has no effect. The grid's 0.655 is first rounded
    // to 0.66, and 0.66 × 0.8 + 0.90 × 0.2 = 0.708 gives 0.71.
    Type(view, *view.GetRecord(1), u"Price", u"9"_s);
    Type(view, *view.GetRecord(0), u"Price", u"0.655"_s);
    EXPECT_EQ(Electricity().CompositePrice(), 0.71_yuan);
    // From the national norm book: 92 + 58 × 7 = 498 a shift, 1.49 a kW·h, with a share of 1.
    Append(view, u"Name", u"50kw以内柴油发电机组"_s);
    EXPECT_EQ(Electricity().CompositePrice(), 2.2_yuan);

    // Without Commit the calculation still uses the committed mix of 0.70, whatever the open edit
    // shows.
    Calculate();
    EXPECT_EQ(Resource(kElectricityCode).BudgetPrice(), 0.7_yuan);
}

} // namespace
} // namespace kovalt
