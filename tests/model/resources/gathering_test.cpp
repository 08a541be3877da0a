/*
 * Checks how much of each resource a project uses, as gathered from ration lines, items, machine
 * fuel, on-site production and generated electricity. A test sets up rations and rates through the
 * resource fixture, then has the amounts gathered and compares them by resource code. Most
 * expectations build on the default ration, which uses 200 days of labour, 300 t of cement and 50
 * bulldozer shifts. Losses, hardship rates and intermediate materials are then added to these
 * figures.
 */
#include "foundation/settings/config_info.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/project/project_properties.h"
#include "model/resources/resource_fixture.h"

namespace kovalt {
namespace {

class Gathering : public ResourceProject
{
protected:
    /// Twice, since the second time must not build on the first.
    void ExpectAmounts(const std::map<QString, Currency>& amounts)
    {
        // Amounts are quantities held in the Currency type, so 200_yuan for labour means 200 days.
        // Codes that are not in the map are not checked.
        for (int time = 0; time < 2; ++time) {
            Resources().GatherAmounts();
            for (const auto& [code, amount] : amounts)
                EXPECT_EQ(Resource(code).Amount(), amount) << code.toStdString();
        }
    }

    void SetLoss(const QString& code, const QString& percent)
    {
        Type(Materials().lmvMtPrice(), CalculateMaterial(code), u"SHRate", percent);
    }
};

TEST_F(Gathering, AddsLinesItemsFuelAndLoss)
{
    auto& ration = ApplyRation();
    Line(ration, kCement).SetTenderQuantity(2);
    AddItem(kCement, 100);
    auto& cement = CalculateMaterial(kCement);
    Type(Materials().lmvMtPrice(), cement, u"ZXRate", u"0.5"_s);
    Type(Materials().lmvMtPrice(), cement, u"ZXCount", u"3"_s);

    // Cement loses 1 + 0.5 × 2 percent.
    ExpectAmounts({{kLabour, 200_yuan},
                   {kCement, 408_yuan},
                   {kBulldozer, 50_yuan},
                   {kOperator, 100_yuan},
                   {kDiesel, 2500_yuan},
                   {kElectricityCode, 0_yuan}});
    // The 8 lost are 2 percent of 400, which is 300 from the ration and 100 from the item. The
    // tender amount is 300 with the same 2 percent, 306, since the tender quantity of the line was
    // set lower.
    EXPECT_EQ(Resource(kCement).SHAmount(), 8);
    EXPECT_EQ(Resource(kCement).TenderAmount(), 306_yuan);
    EXPECT_TRUE(Resources().IsGathered(Resource(kDiesel).ID()));
    // Electricity is in the list of resources, but nothing uses it.
    EXPECT_FALSE(Resources().IsGathered(Resource(kElectricityCode).ID()));

    // Gathering again after a save gives the same amounts, and that must not mark the project as
    // changed.
    Save();
    Resources().GatherAmounts();
    EXPECT_FALSE(Project().IsModified());
}

TEST_F(Gathering, AGasInTheCompositionReplacesItsColumn)
{
    ApplyRation();
    const int gas = FillNewRecord(Resources().NewRecord(), [](auto& resource) {
                        resource.SetKeyParts({u"3099001"_s, u"煤气"_s, u"罐装"_s, u"m3"_s});
                        resource.SetTypeAndSort(4);
                    })->ID();
    auto& machines = Resources().MachineData();
    auto* bulldozer = machines.FindMachine(Resource(kBulldozer).ID());
    bulldozer->SetMeiQ(9_yuan);
    bulldozer->SetTRQ(2_yuan);
    // This part has the name of the gas that the bulldozer's own column also gives. 50 shifts × 3
    // go to the new resource, and the 9 of the column is not counted. The other gas has no such
    // part and keeps its column: 50 × 2 = 100.
    machines.lmsMachineDetail().AddRecord([&](auto& part) {
        part.SetID(gas);
        part.SetOwnerID(bulldozer->ID());
        part.SetName(u"煤气"_s);
        part.SetQuantity(3);
    });
    ExpectAmounts({{u"3099001"_s, 150_yuan}, {u"3006007"_s, 100_yuan}});
    EXPECT_EQ(Resources().FindByKey(u"3005005;煤气;;m3")->Amount(), 0_yuan);
}

TEST_F(Gathering, HardshipsAddLabourWhereTheirRateIsCharged)
{
    ApplyRation();
    ApplyRation(u"1-1-1-5"_s);
    for (auto& kind : Project().FeeRates().FeeKinds()) {
        if (kind.ValueByName(u"Code").GetAsInteger() == 1)
            kind.ValueByName(u"Value101").SetAsFloat(1);
    }
    // The fee kinds were edited directly, so the rate arrays are loaded again before anything is
    // gathered.
    Project().FeeRates().LoadAllRateArrays();
    Project().Property().SetWinterIncFeeRate(0.05);
    Project().Property().SetNightIncFeeRate(0.5);
    Type(*Rations().CurrentRation(), u"Quantity", u"1000"_s);

    // Only the first ration's 200 days are charged for winter; the second has 10.
    ExpectAmounts({{kLabour, 220_yuan}});
    // 5 percent of 200 days. With the 10 days of the second ration this makes 220, and the night
    // rate of 0.5 adds nothing.
    EXPECT_EQ(Resource(kLabour).OtherAmount(), 10);
}

TEST_F(Gathering, MainResourcesAreThoseAboveTheirShareOfTheCost)
{
    GetConfigInfo().SetAutoFilterMainGLJ(2);
    Resources().GatherAmounts();
    EXPECT_TRUE(Resource(kOperator).Main());
    EXPECT_FALSE(Resource(kCement).Main());

    // Cement costs 120000 of 160000, the bulldozer's base-price line being taken out.
    auto& ration = ApplyRation();
    Line(ration, u"9999001"_s).Delete();
    Line(ration, kBulldozer).SetBudgetPrice(320_yuan);
    // Cement's share is exactly 0.75, so a limit of 0.75 leaves it out and 0.749 lets it in: the
    // share has to be above the limit, not equal to it.
    for (const auto& [share, main] : {std::pair{0.75, false}, std::pair{0.749, true}}) {
        GetConfigInfo().SetAutoFilterMaterialProp(share);
        Resources().GatherAmounts();
        EXPECT_EQ(Resource(kCement).Main(), main);
    }
    // 50 shifts at 320 are 16000, a tenth of the cost, yet the bulldozer is a main resource. The
    // share set for materials does not decide this.
    EXPECT_TRUE(Resource(kBulldozer).Main());
    EXPECT_FALSE(Resource(kDiesel).Main());
}

TEST_F(Gathering, AnIntermediateMaterialCountsItsDirectUseOnce)
{
    AddItem(kConcrete, 100);
    AddItem(kCement, 40);
    // Losses are set to zero so that the amounts below come from production alone.
    SetLoss(kConcrete, u"0"_s);
    SetLoss(kCement, u"0"_s);
    ProduceOnSite(kConcrete, u"1-1-1-1"_s, u"1"_s);
    ProduceOnSite(kCement, u"1-1-1-2"_s, u"1"_s);

    // The concrete takes 20 days, 30 t of cement and 5 shifts; each of the 70 t of cement takes 0.2 days.
    ExpectAmounts({{kCement, 70_yuan}, {kLabour, 34_yuan}, {kBulldozer, 5_yuan}, {kDiesel, 250_yuan}});
    // The part used through other materials: 30 t go into the concrete, and the 40 t used directly
    // are not in it. Labour is 20 + 70 × 0.2 = 34, so the concrete's cement has to be added before
    // the cement's own labour is worked out.
    EXPECT_EQ(Resource(kCement).FZAmount(), 30);
    EXPECT_EQ(Resource(kLabour).FZAmount(), 34);
}

TEST_F(Gathering, GeneratingShiftsComeOnTopOfThoseInRations)
{
    ApplyRation(u"1-1-1-7"_s);
    ComposeElectricity();
    // A fifth of 5000 kW·h takes 0.15 × 1000 / 75 = 2 shifts; the ration has 10.
    ExpectAmounts({{kElectricityCode, 5000_yuan}, {kGenerator, 12_yuan}, {kDiesel, 600_yuan}});

    // With no share generated on site, the 2 extra shifts and their 100 of diesel must disappear
    // again, leaving the ration's 10 shifts at 50 each.
    for (auto& source : Electricity().lmsSources().Records())
        source.SetSumRate(0);
    ExpectAmounts({{kGenerator, 10_yuan}, {kDiesel, 500_yuan}});
}

} // namespace
} // namespace kovalt
