/*
 * Pins down how the price of a machine shift is put together from fixed costs, operators, fuels
 * and vehicle tax, and how it travels on to the rations that use the machine. The tests type into
 * the grids as a user would and compare the outcome with sums worked out by hand. With the
 * fixture's library an operator costs 110 and diesel 7, so the lorry starts at 100 + 110 + 40 × 7
 * = 490. The last two tests also write tax standards to disk and follow them through shared
 * changes, undo and reopening.
 */
#include "data/archive/database_archivers.h"
#include "libraries/prices/fee_tax_file.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/material_fixture.h"
#include "model/project/project_base_data.h"
#include "tools/data/data_builder.h"

namespace kovalt {
namespace {

class MachinePrices : public MaterialProject
{
protected:
    // Makes the machine current as well as returning it, because TypeCells writes into whichever
    // row is current. The code has to name a machine, since the result of FindMachine is
    // dereferenced as it comes. The reference is to the live record, so the tests can read new
    // prices through it after edits and undo.
    TKvMachinePriceRecord& Machine(const QString& code) const
    {
        const int id = Resource(code).ID();
        Machines().GotoMachine(id);
        return *Machines().FindMachine(id);
    }
};

TEST_F(MachinePrices, DearerDieselReachesTheRation)
{
    const TKvRationRecord& ration = ApplyRation();
    const TKvMachinePriceRecord& bulldozer = Machine(kBulldozer);
    // Fixed costs are 150 + 50 + 40 + 10 = 250. Two operators at 110 and 50 diesel at 7 make the
    // other 570, of which 350 is fuel.
    EXPECT_EQ(bulldozer.BBFee(), 250_yuan);
    EXPECT_EQ(bulldozer.DLRL(), 350_yuan);
    EXPECT_EQ(bulldozer.KBFee(), 570_yuan);
    EXPECT_EQ(PriceOf(kBulldozer), 820_yuan);

    TypePrice(kDiesel, u"8"_s);
    EXPECT_EQ(PriceOf(kBulldozer), 870_yuan);
    Project().ProjectGLJ().RecalcBillsIfChanged();
    EXPECT_EQ(ration.BuildingFee(), 239415_yuan);

    // Undo has to bring back both the machine's price and the ration's fee, with no recalculation
    // asked for in between.
    Undo();
    EXPECT_EQ(bulldozer.Price(), 820_yuan);
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);
}

TEST_F(MachinePrices, TypedCostsAndTheFixedCostRate)
{
    const TKvMachinePriceRecord& lorry = Machine(kLorry);
    TypeCells(Machines().lmvMachinePrice(), {{u"ZJ", u"200"}, {u"YLCC", u"2.5"}});
    EXPECT_EQ(PriceOf(kLorry), 592.5_yuan);

    // The rate lifts only the fixed costs within the price, 240 for 200, so the shift gains 40.
    // BBFee goes on giving the 200 without the rate.
    Project().Property().SetMachineBBFeeRate(1.2);
    Machines().CalcAllPrices();
    EXPECT_EQ(lorry.BBFee(), 200_yuan);
    EXPECT_EQ(PriceOf(kLorry), 632.5_yuan);

    // Without any costs the resource keeps its price, which can then be typed.
    TypeCells(Machines().lmvMachinePrice(), {{u"YLCC", u"0"}, {u"RG", u"0"}, {u"CY", u"0"}, {u"ZJ", u"0"}});
    // The cells are cleared in the order listed, so the price falls from 630 over 520 to 240,
    // which is 200 × 1.2 alone. Clearing ZJ then leaves no costs to add up, and the last 240
    // stays.
    EXPECT_EQ(PriceOf(kLorry), 240_yuan);
    EXPECT_FALSE(Machines().HasShiftCosts(lorry.ID()));
}

TEST_F(MachinePrices, OperatorsPaidAlikeFollowTheMachineOperator)
{
    Machine(kLorry);
    auto& labours = Machines().lmvMachineLabours();
    // A price typed here takes this kind of labour out of step with the operator: raising the
    // operator to 130 moves kind 1 and leaves kind 2 at 280.
    Type(labours, *labours.GetRecord(2), u"Price", u"280"_s);
    TypePrice(kOperator, u"130"_s);
    EXPECT_EQ(Machines().GetLabourPrice(1), 130_yuan);
    EXPECT_EQ(Machines().GetLabourPrice(2), 280_yuan);
    EXPECT_EQ(PriceOf(kLorry), 510_yuan);

    // The lorry's one operator becomes the kind paid 280, then 300 after the next edit: 100 + 300
    // + 280 = 680.
    Type(Machines().lmvMachinePrice(), Machine(kLorry), u"RGType", u"潜水工"_s);
    EXPECT_EQ(Machines().GetLabourCost(Resource(kLorry).ID()), 280_yuan);
    Type(labours, *labours.GetRecord(2), u"Price", u"300"_s);
    EXPECT_EQ(PriceOf(kLorry), 680_yuan);
}

TEST_F(MachinePrices, CompositionReplacesTheGasColumnAndRoundsHalvesToEven)
{
    const int paver = Machine(kPaver).ID();
    // 100 + 0.125 × 0.5 + 3 × 2 is 106.0625, and the half goes to the even digit. Counting the 7
    // of the gas column as well would add 14.
    EXPECT_EQ(PriceOf(kPaver), 106.062_yuan);
    // Gas keeps its own column, while grease has none and is given Fuel1, through which its
    // quantity in the composition can be typed.
    const std::vector<FuelColumn> fuels{{u"天然气"_s, u"TRQ"_s}, {u"润滑脂"_s, u"Fuel1"_s}};
    EXPECT_EQ(Machines().ViewFuelColumns(), fuels);

    TypeCells(Machines().lmvMachinePrice(), {{u"Fuel1", u"4"}});
    EXPECT_EQ(PriceOf(kPaver), 108_yuan);
    Undo();
    EXPECT_EQ(Machines().GetCompositionQuantity(paver, u"润滑脂"_s), 0.125);
    TypePrice(u"3009002"_s, u"3"_s);
    EXPECT_EQ(PriceOf(kPaver), 109.062_yuan);

    // Two saves must leave the note in the archive's header once, not once for each save.
    Save();
    Save();
    EXPECT_EQ(Project().BaseData().Archiver().Header().Notes().count(u"当前版本不支持试验定额"_s), 1);
    Reopen();
    Calculate();
    EXPECT_EQ(PriceOf(kPaver), 109.062_yuan);
}

TEST_F(MachinePrices, UndoingARationLeavesItsMachinePriced)
{
    ApplyRation();
    Undo();
    EXPECT_EQ(ApplyRation().BuildingFee(), 236690_yuan);
}

TEST_F(MachinePrices, UnusedMachinesAreHidden)
{
    ApplyRation();
    // No ration uses the paver, so hiding must drop it once the amounts are gathered. Its fuel
    // columns go with it, as they come from its composition.
    Machine(kPaver);
    Project().ProjectGLJ().GatherAmounts();
    Project().ProjectGLJ().SetHideUnused(true);
    ASSERT_EQ(Machines().lmvMachinePrice().RecordCount(), 1);
    EXPECT_EQ(Machines().lmvMachinePrice().GetRecord(0)->Code(), kBulldozer);
    EXPECT_TRUE(Machines().ViewFuelColumns().empty());
}

TEST_F(MachinePrices, VehicleTaxComesFromTheStandard)
{
    const QString manifest = u"container = CommonData\nschema = FeeTax\n"_s;
    const auto standard = [&](const QString& path, const QString& tax) {
        const QString table = u"Code,Name,Specs,Unit,FeeTax\n8007001,试验汽车,,台班,%1\n"_s.arg(tax);
        datatool::BuildDataFileFromText(manifest, {{u"FeeTax.csv"_s, table}}, HomePath(path));
    };
    standard(u"养路费车船税标准/甲.zdat"_s, u"1.2345"_s);
    standard(u"乙.zdat"_s, u"9"_s);
    const QString key = Resource(kLorry).Key();

    // An exact path is looked for nowhere else. With AlsoStandardsFolder, the file name at the end
    // of a foreign path is enough to find the one in the folder.
    EXPECT_FALSE(Machines().LoadFeeTaxFile(u"/nowhere/甲.zdat"_s, FileSearch::ExactPath));
    ASSERT_TRUE(Machines().LoadFeeTaxFile(u"D:\\旧\\甲.zdat"_s, FileSearch::AlsoStandardsFolder));
    Machines().RefreshRoadTax();
    Machines().CalcAllPrices();
    EXPECT_EQ(PriceOf(kLorry), 491.235_yuan);

    // A shared change naming a file outside the standards folder, by its full path or by climbing
    // out of the folder, must not be taken: its tax of 9 would make the shift 499.
    for (const QString& outside : {HomePath(u"乙.zdat"_s), u"../乙.zdat"_s}) {
        Machines().ApplySharedChange(
            {.table = SharedPriceTable::Property, .propertyName = u"FeeTaxFile"_s, .key = outside});
    }
    SaveAndReopen();
    EXPECT_EQ(Machines().GetRoadTax(key), 1.235_yuan);
    EXPECT_EQ(PriceOf(kLorry), 491.235_yuan);

    // One from elsewhere still counts when the project takes over its unit-price file on opening.
    ASSERT_TRUE(ChooseFeeTaxFile(Project(), HomePath(u"乙.zdat"_s)));
    // The project is saved before diesel goes to 8 and the unit-price file after it, so the new
    // price has to come from that file. 490 + 40 + 9 = 539 needs both that price and the tax.
    Save();
    Project().ProjectGLJ().SetBudgetPrice(Resource(kDiesel).ID(), 8_yuan);
    ASSERT_TRUE(Project().UnitPriceLib().SaveFile(TKvProjectUnitPriceLib::IfUnlinked::Silent));
    Reopen();
    Calculate();
    EXPECT_EQ(PriceOf(kLorry), 539_yuan);
}

// The standard in use is a setting without a history of its own: undo opens again the one that was in use, with the
// prices worked out from it, so that the next refresh of the taxes still takes them from it. The lorry's shift is 490
// without tax.
TEST_F(MachinePrices, UndoOfChoosingAVehicleTaxStandardOpensTheOneBefore)
{
    const QString manifest = u"container = CommonData\nschema = FeeTax\n"_s;
    const auto standard = [&](const QString& title, const QString& tax) {
        const QString table = u"Code,Name,Specs,Unit,FeeTax\n8007001,试验汽车,,台班,%1\n"_s.arg(tax);
        const QString path = HomePath(u"养路费车船税标准/%1.zdat"_s.arg(title));
        datatool::BuildDataFileFromText(manifest, {{u"FeeTax.csv"_s, table}}, path);
        return path;
    };
    const QString first = standard(u"甲"_s, u"10"_s);
    const QString second = standard(u"乙"_s, u"25"_s);
    const QString none = Project().Property().GetFeeTaxFile();
    const Currency untaxed = PriceOf(kLorry);
    ASSERT_EQ(untaxed, 490_yuan);

    // The shift is compared twice: first as the choice or the undo left it, then worked out afresh
    // from the open standard. The two differ if only the prices or only the file went back.
    const auto expectInUse = [&](const QString& path, Currency shift) {
        EXPECT_EQ(Project().Property().GetFeeTaxFile(), path);
        EXPECT_EQ(Machines().FeeTax().IsOpen(), !path.isEmpty());
        if (!path.isEmpty()) {
            EXPECT_EQ(Machines().FeeTax().FileName(), path);
        }
        EXPECT_EQ(PriceOf(kLorry), shift);
        Machines().RefreshRoadTax();
        Machines().CalcAllPrices();
        EXPECT_EQ(PriceOf(kLorry), shift);
    };
    ASSERT_TRUE(ChooseFeeTaxFile(Project(), first));
    ASSERT_TRUE(ChooseFeeTaxFile(Project(), second));
    expectInUse(second, 515_yuan);

    Undo();
    expectInUse(first, 500_yuan);
    Undo();
    expectInUse(none, untaxed);
    Redo();
    expectInUse(first, 500_yuan);
    Redo();
    expectInUse(second, 515_yuan);

    Undo();
    SaveAndReopen();
    expectInUse(first, 500_yuan);
}

} // namespace
} // namespace kovalt
