/*
 * Follows materials that are won or hauled by rations of their own, whose labour, machines and
 * other materials then make the price. Changes of wage, distance, coefficient or altitude fee must
 * run through that chain, including from one calculated material to the next. Other tests cover
 * what has to be refused, circles that must come to an end, and which rows go when a material is
 * deleted. The library's rations are for 100m3, so a ration enters the price of one m3 with a
 * quantity of 0.01.
 */
#include "model/fees/fee_rates.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/material_fixture.h"

namespace kovalt {
namespace {

using MaterialRations = MaterialProject;
constexpr MaterialSide kOrigin = MaterialSide::Origin;
constexpr MaterialSide kTransport = MaterialSide::Transport;

TEST_F(MaterialRations, QuarryingPricesTheSourceAndFollowsTheWage)
{
    // 0.3 days at 120, and 5 % of 0.3 days at 100.
    const TKvMaterialRationsRecord& ration = AddRation(kRubble, kOrigin, u"80101001");
    // The code was typed without dashes and is kept in the library's own form.
    EXPECT_EQ(ration.Code(), u"8-1-1-1"_s);
    EXPECT_EQ(ration.RationProjName(), u"路基"_s);
    EXPECT_EQ(ration.Quantity(), 0.01);
    EXPECT_EQ(PriceOf(kRubble), 37.5_yuan);

    // 12 + 0.5 + 1.1 × 37.5
    AddRation(kStone, kOrigin, u"8-1-1-2");
    EXPECT_EQ(PriceOf(kStone), 53.75_yuan);
    TypePrice(kLabour, u"200"_s);
    // The wage counts at 200 but the 5 % stays on the base price of 100: 0.3 × 200 + 1.5 = 61.5.
    // The stone follows through its rubble: 20 + 0.5 + 1.1 × 61.5 = 88.15.
    EXPECT_EQ(PriceOf(kRubble), 61.5_yuan);
    EXPECT_EQ(PriceOf(kStone), 88.15_yuan);

    Material(kRubble);
    TypeCells(Materials().lmvMtOrgRations(), {{u"Quantity", u"2"}});
    // A typed 2 means 2 m3 and is stored as 0.02 of the ration's 100m3, which doubles the 61.5.
    EXPECT_EQ(ration.Quantity(), 0.02);
    EXPECT_EQ(PriceOf(kRubble), 123_yuan);
    Delete(Materials().lmvMtOrgRations());
    EXPECT_EQ(Material(kRubble).OrgPrice(), 0_yuan);
    Undo();
    Calculate();
    EXPECT_EQ(PriceOf(kRubble), 123_yuan);
}

TEST_F(MaterialRations, UndoingAHaulByANewLorryTakesItsFreightOffThePrice)
{
    Material(kStone);
    TypeRow(Materials().lmvMtOrgPrice(), {{u"Location", u"料场"}, {u"Price", u"10"}});
    AddRation(kStone, kTransport, u"9-1-1-1");
    // The source's 10 and 0.01 shifts at 490. Undo must take off the 4.9 together with the row,
    // without a call to Calculate.
    EXPECT_EQ(PriceOf(kStone), 14.9_yuan);
    Undo();
    EXPECT_EQ(PriceOf(kStone), 10_yuan);
    Redo();
    EXPECT_EQ(PriceOf(kStone), 14.9_yuan);
}

TEST_F(MaterialRations, HighAltitudeIsChargedOnBasePrices)
{
    Project().Property().SetIsCalcGYFeeRate(true);
    Project().FeeRates().FindFeeKind(2)->ValueByName(u"Value104").SetAsFloat(10);
    // The rate was written straight into the fee table, so the rates are loaded again before a
    // ration uses them.
    Project().FeeRates().ReloadRates();
    AddRation(kRubble, kTransport, u"8-1-1-1");
    auto& rations = Materials().lmvMtTransRations();
    TypeCells(rations, {{u"GYFeeKind", Project().FeeRates().GetFeeKindText(2)}});
    // The second ration joins the same haul, so both appear in one expression. The 5 % for
    // auxiliary production is charged on the labour only; the lorry's part has no such term.
    TypeRow(rations, {{u"Code", u"9-1-1-1"}});
    // 37.5 + 3, and 4.9 + 0.45 of the lorry, which takes over the fee kind.
    EXPECT_EQ(PriceOf(kRubble), 45.85_yuan);
    EXPECT_EQ(Materials().lmvMtTransPrice().CurrentRecord()->Exprs(),
              u"(30×120×0.01+30×10%+30×100×0.01×5%+490×0.01+4.5×10%)"_s);
}

TEST_F(MaterialRations, DistanceAndCoefficientsAdjustTheHaul)
{
    const TKvMaterialRationsRecord& ration = AddRation(kStone, kTransport, u"9-1-1-1");
    EXPECT_EQ(ration.Name(), u"汽车运1km"_s);
    EXPECT_EQ(PriceOf(kStone), 4.9_yuan);

    // Two and a half steps.
    Materials().SetRationParam(1, kTransport, 2.25);
    EXPECT_EQ(ration.Name(), u"汽车运2.25km"_s);
    // (2.25 − 1) / 0.5 is 2.5 steps of 0.2 shifts, so 1.5 shifts per 100m3 at 490.
    EXPECT_EQ(PriceOf(kStone), 7.35_yuan);

    // (0.8 + 0.5) × 1.1 shifts
    const MaterialRationCoef main = Materials().GetRationCoefs(kTransport)->mainRation;
    EXPECT_TRUE(main.offered && !main.selected);
    // The main ration's 0.8 leaves the added distance alone, whereas the factors for the whole
    // ration apply to the sum of both.
    Materials().SetRationCoef(MaterialCoef::MainRation, true, kTransport, main.factors);
    Materials().SetRationCoef(MaterialCoef::WholeRation, true, kTransport, {.lines = {.labour = 0.9, .machine = 1.1}});
    EXPECT_EQ(ration.AdjustState(), u"定额×0.8, 人工×0.9, 机械×1.1"_s);
    EXPECT_EQ(PriceOf(kStone), 7.007_yuan);

    // A step of 0 means no addition for distance, leaving 0.8 × 1.1 = 0.88 shifts. The parameter
    // is changed directly in its table, so the ration has to be readjusted by a call.
    Materials().Tables().FindParam(ration.ID(), 1)->SetIncStep(0);
    Materials().ReadjustRation(ration.ID());
    EXPECT_EQ(PriceOf(kStone), 4.312_yuan);

    TypeCells(Materials().lmvMtTransPrice(), {{u"Conveyance", u"火车"}});
    // Another conveyance drops the haul's rations and all rows below them; the first three tables
    // hold the materials, their hauls and their sources. The tables are kept in a variable because
    // a span does not own what it looks at.
    const auto tables = Materials().Tables().Edited();
    for (const TlmDataSet* table : std::span(tables).subspan(3))
        EXPECT_EQ(table->RecordCount(), 0) << table->Name().toStdString();
}

TEST_F(MaterialRations, AHaulThatWouldTakeTheLorryBelowNothingIsRefused)
{
    // 1 shift, and 0.2 more for each 0.5 km beyond 1 km.
    const TKvMaterialRationsRecord& ration = AddRation(kStone, kTransport, u"9-1-1-1");
    // −3 is eight steps below 1 km: 1 − 8 × 0.2 = −0.6. After the refusal the name and the price
    // must be those from before the attempt.
    ExpectWarning(u"将辅助定额“运距km”改为-3会使[试验汽车]的消耗量成为-0.6，消耗量不能为负数，已恢复原值。"_s);
    EXPECT_THROW(TypeRationParam(Materials(), kTransport, 1, -3), Abort);
    EXPECT_EQ(ration.Name(), u"汽车运1km"_s);
    EXPECT_EQ(PriceOf(kStone), 4.9_yuan);
    ExpectWarning(u"将定额系数改为“机械×-1”会使[试验汽车]的消耗量成为-1"_s);
    EXPECT_THROW(
        SetRationCoefs(Materials(), kTransport,
                       {.wholeRation = {.offered = true, .selected = true, .factors = {.lines = {.machine = -1}}}}),
        Abort);
    EXPECT_EQ(PriceOf(kStone), 4.9_yuan);

    TypeRationParam(Materials(), kTransport, 1, 0.5); // a shorter haul: 0.8 shifts
    EXPECT_EQ(PriceOf(kStone), 3.92_yuan);
}

TEST_F(MaterialRations, RefusedCodesChangeNothing)
{
    auto& view = Materials().lmvMtOrgRations();
    Material(kRubble);
    ExpectWarning(u"请先添加原价计算项，再套用定额。"_s);
    EXPECT_EQ(TypeRow(view, {}), nullptr);

    // The stone has to be made of rubble before the refusals are tried: 8-1-1-3 uses crushed
    // stone, and only through this ration does that lead back to rubble.
    AddRation(kStone, kOrigin, u"8-1-1-2");
    const TKvMaterialRationsRecord& ration = AddRation(kRubble, kOrigin, u"8-1-1-1");
    const std::pair<QStringView, QString> refusals[] = {
        {u"7-7-7-7", u"找不到指定的定额7-7-7-7!"_s},
        {u"8-1-1-2", u"本定额中包含工料机[5505005]试验片石"_s},
        {u"8-1-1-3", u"不能进行循环计算"_s},
    };
    // Each code is tried both as a new row and typed over the ration that is there, and the
    // warning is expected anew for each attempt.
    for (const auto& [code, warning] : refusals) {
        ExpectWarning(warning);
        EXPECT_EQ(TypeRow(view, {{u"Code", code}}), nullptr);
        ExpectWarning(warning);
        Type(view, *view.GetRecord(0), u"Code", code.toString());
    }
    ExpectWarning(u"请先输入定额号套定额。"_s);
    EXPECT_EQ(TypeRow(view, {{u"Name", u"开采"}}), nullptr);
    EXPECT_EQ(view.RecordCount(), 1);
    EXPECT_EQ(ration.Code(), u"8-1-1-1"_s);
    // Two resource lines of the stone's ration and one of the rubble's; the refused attempts have
    // left none behind.
    EXPECT_EQ(Materials().lmsMtGLJList().RecordCount(), 3);
    EXPECT_EQ(PriceOf(kRubble), 37.5_yuan);
}

TEST_F(MaterialRations, CirclesEndAndStayPut)
{
    // Diesel is hauled by a lorry that burns it.
    Material(kDiesel);
    TypeCells(Materials().lmvMtPrice(), {{u"OrgPrice", u"7"}});
    AddRation(kDiesel, kTransport, u"9-1-1-1");
    // Diesel is priced once with the lorry at 490, giving 7 + 4.9. The lorry then takes 40 × 11.9
    // and becomes 686, and this does not go round to diesel again.
    EXPECT_EQ(PriceOf(kDiesel), 11.9_yuan);
    EXPECT_EQ(PriceOf(kLorry), 686_yuan);

    // Two materials made of each other, as a file from elsewhere may have them.
    const int quarrying = AddRation(kRubble, kOrigin, u"8-1-1-1").ID();
    AddRation(kStone, kOrigin, u"8-1-1-2");
    // Writing the resource into the line directly gets past the check that refuses circles on
    // typing. No particular price is asserted below, only that further calculations and reopening
    // leave the prices as they are.
    Materials().Tables().LinesOfRation(quarrying).front().SetGLJID(Resource(kStone).ID());
    TypePrice(kLabour, u"130"_s);

    const auto prices = [&] {
        return std::array{PriceOf(kDiesel), PriceOf(kLorry), PriceOf(kRubble), PriceOf(kStone)};
    };
    Calculate();
    const auto settled = prices();
    Calculate();
    EXPECT_EQ(prices(), settled);
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(prices(), settled);
}

TEST_F(MaterialRations, NewResourcesAndCalculationsDoNotMoveTheCursor)
{
    Material(kStone);
    Material(kCement);
    // The ration brings in the lorry, but the cursor has to stay on the rubble. Typing a price in
    // the resource grid, in contrast, moves it to the row typed in.
    const int rubble = AddRation(kRubble, kTransport, u"9-1-1-1").OwnerID();
    EXPECT_EQ(Materials().CurrentMaterialID(), rubble);
    EXPECT_EQ(Project().ProjectGLJ().CurrentID(), rubble);
    Calculate();
    EXPECT_EQ(Project().ProjectGLJ().CurrentID(), rubble);
    TypePrice(kDiesel, u"8"_s);
    EXPECT_EQ(Project().ProjectGLJ().CurrentID(), Resource(kDiesel).ID());
}

TEST_F(MaterialRations, DeletingAMaterialTakesOnlyItsOwnRows)
{
    AddRation(kRubble, kOrigin, u"8-1-1-1");
    AddRation(kStone, kTransport, u"9-1-1-1");
    AddRation(kStone, kOrigin, u"8-1-1-2");
    const auto counts = [&] {
        std::vector<int> rows;
        for (const TlmDataSet* table : Materials().Tables().Edited())
            rows.push_back(table->RecordCount());
        return rows;
    };
    // The stone is current, having been given the last ration. With it go its haul, its source,
    // two rations, their three resource lines and the distance parameter, while every row of the
    // rubble remains.
    Delete(Materials().lmvMtPrice());
    EXPECT_EQ(counts(), (std::vector{1, 0, 1, 1, 1, 0, 1}));
    Undo();
    SaveAndReopen();
    EXPECT_EQ(counts(), (std::vector{2, 1, 2, 3, 4, 1, 4}));
}

} // namespace
} // namespace kovalt
