/*
 * Checks how a material's price grows out of its price at the source, freight, loss, storage and
 * recovered value, and where the starting figures of a new material come from. Material adds
 * materials with neutral rates, so each figure typed afterwards shows its own effect. Sources and
 * hauls are rows under the current material and feed its price, which is then compared with a
 * hand-worked sum.
 */
#include "model/materials/freight.h"
#include "model/materials/material_fixture.h"

namespace kovalt {
namespace {

using MaterialPrices = MaterialProject;

TEST_F(MaterialPrices, OriginFreightLossAndStorageMakeThePrice)
{
    const TKvRationRecord& ration = ApplyRation();
    const TKvMaterialPriceRecord& cement = Material(kCement);
    TypeCells(Materials().lmvMtPrice(), {{u"OrgPrice", u"300"}, {u"SHRate", u"1"}, {u"BGRate", u"2.06"}});
    TypeRow(
        Materials().lmvMtTransPrice(),
        {{u"Conveyance", u"汽车"}, {u"UnitPrice", u"0.5"}, {u"Length", u"40"}, {u"ZXPrice", u"3"}, {u"ZXCount", u"1"}});
    TypeCells(Materials().lmvMtPrice(), {{u"MZRate", u"1.01"}});
    // The gross weight rate touches the freight alone: (0.5 × 40 + 3 × 1) × 1.01 = 23.23. Loss and
    // storage then apply to the whole: (300 + 23.23) × 1.01 × 1.0206 = 333.187.
    EXPECT_EQ(cement.TransPrice(), 23.23_yuan);
    EXPECT_EQ(PriceOf(kCement), 333.187_yuan);
    EXPECT_EQ(Line(ration, kCement).BudgetPrice(), 333.187_yuan);
    EXPECT_EQ(Shown(Materials().lmvMtPrice(), u"Price"), u"333.187"_s);

    // 323 × 1.01 × 1.0206
    Undo();
    EXPECT_EQ(PriceOf(kCement), 332.95_yuan);
    Redo();
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(PriceOf(kCement), 333.187_yuan);
    // Asking for the material again leaves its 1.01 in place, because only a newly added one gets
    // neutral rates.
    EXPECT_EQ(Material(kCement).Exprs(), u"(0.500×40+3.000)×1.01"_s);
}

TEST_F(MaterialPrices, FurtherLoadingsAddLossAndRecoveryIsTakenOff)
{
    Material(kStone);
    TypeCells(
        Materials().lmvMtPrice(),
        {{u"OrgPrice", u"100"}, {u"TransPrice", u"20"}, {u"SHRate", u"1"}, {u"ZXRate", u"0.5"}, {u"BGRate", u"2.5"}});
    // The first loading is free of further loss, so 0 and 1 agree: 120 × 1.01 × 1.025 = 124.23.
    // Three loadings add twice 0.5 % to the loss: 120 × 1.02 × 1.025 = 125.46.
    for (const auto& [loadings, price] : {std::pair(u"0", 124.23_yuan), {u"1", 124.23_yuan}, {u"3", 125.46_yuan}}) {
        TypeCells(Materials().lmvMtPrice(), {{u"ZXCount", loadings}});
        EXPECT_EQ(PriceOf(kStone), price);
    }
    // Recovered value comes off last, after storage: 125.46 − 5.
    Materials().SetMaterialText(Material(kStone).ValueByName(u"HSValue"), u"5"_s);
    EXPECT_EQ(PriceOf(kStone), 120.46_yuan);
}

TEST_F(MaterialPrices, SourcesAreWeightedAndTheLastTakesItsPriceAlong)
{
    auto& sources = Materials().lmvMtOrgPrice();
    ExpectWarning(u"请先添加计算材料，再添加原价计算项。"_s);
    EXPECT_EQ(TypeRow(sources, {}), nullptr);

    const TKvMaterialPriceRecord& stone = Material(kStone);
    TypeCells(Materials().lmvMtPrice(), {{u"TransPrice", u"7"}});
    TypeRow(sources, {{u"Location", u"东山"}, {u"Price", u"100"}, {u"SumRate", u"0.6"}});
    TypeRow(sources, {{u"Location", u"K5 料场"}, {u"Price", u"110.0004"}, {u"SumRate", u"0.4"}});
    // 0.6 × 100 + 0.4 × 110.0004 + 7 is 111.00016, kept to three decimals. In the list of places a
    // name containing a space is quoted.
    EXPECT_EQ(PriceOf(kStone), 111_yuan);
    EXPECT_EQ(stone.ProvidePlace(), u"东山,\"K5 料场\""_s);

    Material(kRubble);
    EXPECT_EQ(sources.RecordCount(), 0);
    Material(kStone);
    Delete(sources);
    Delete(sources);
    EXPECT_EQ(stone.ProvidePlace(), QString());
    // Without sources the price at the source is nothing, not the last average, and only the
    // freight of 7 remains.
    EXPECT_EQ(PriceOf(kStone), 7_yuan);
}

TEST_F(MaterialPrices, InnerMongoliaChargesByBands)
{
    // Up to 5 the charge is a flat 6, then 0.6 for each unit up to 15, 0.45 up to 100 and 0.35
    // beyond: 120 gives 6 + 6 + 38.25 + 7 = 57.25.
    for (const auto& [length, freight] : {std::pair(0_yuan, 6_yuan),
                                          {5_yuan, 6_yuan},
                                          {15_yuan, 12_yuan},
                                          {100_yuan, 50.25_yuan},
                                          {120_yuan, 57.25_yuan}})
        EXPECT_EQ(RegionalFreight(0, length), freight);

    Material(kStone);
    auto& routes = Materials().lmvMtTransPrice();
    TypeCells(Materials().lmvMtPrice(), {{u"MZRate", u"1.5"}});
    Materials().AddRegionalFreightRow(u"包头—工地"_s, 1, 30_yuan);
    routes.First();
    TypeCells(routes, {{u"ZXPrice", u"2"}, {u"ZXCount", u"2"}, {u"AddRate", u"10"}, {u"OtherPrice", u"1"}});
    const TKvMaterialTransPriceRecord& row = *routes.CurrentRecord();
    // The bands come to 13 + 6 + 6.75 = 25.75 for a length of 30, shown as 0.858 each. The price
    // uses the unrounded 25.75: (25.75 × 1.1 + 4) / 1.09 + 1, times 1.5, is 45.984.
    EXPECT_EQ(row.UnitPrice(), 0.858_yuan);
    EXPECT_EQ(PriceOf(kStone), 45.984_yuan);
    EXPECT_EQ(row.Exprs(), u"(((13+0.6×10+0.45×15)×(1+10%)+2.000×2)/1.09+1.000)×1.5"_s);
    EXPECT_EQ(Shown(routes, u"MaterialType"), u"外购材料"_s);

    TypeCells(routes, {{u"CalculateType", u"全国"}});
    EXPECT_EQ(Shown(routes, u"MaterialType"), QString());
    // (1 + 4 + 1.1 × 0.858 × 30) × 1.5
    EXPECT_EQ(PriceOf(kStone), 49.971_yuan);
}

TEST_F(MaterialPrices, NewMaterialsStartFromTheStandardAndTheSupplyFile)
{
    TKvProjectGLJRecord& concrete = Resource(u"1511001"_s);
    concrete.SetKeyParts({u"1601025"_s, u"C25商品混凝土"_s, u"泵送"_s, u"m3"_s});
    // The supply file is loaded before the material is added, so that the new row can start from
    // it. Material is not used here, as it would overwrite the standard's rates.
    ASSERT_TRUE(Materials().LoadOrgPriceFile(HomePath(u"材料供应价信息/示例材料供应价.zdat"_s), FileSearch::ExactPath));
    ASSERT_TRUE(Materials().AddMaterialForResource(concrete));
    const TKvMaterialPriceRecord& material = *Materials().FindMaterialPrice(concrete.ID());
    EXPECT_EQ(material.MZRate(), 2.4);
    EXPECT_EQ(material.OrgPrice(), 400_yuan);
    EXPECT_EQ(material.ProvidePlace(), u"商品拌和站"_s);
    EXPECT_FALSE(Materials().AddMaterialForResource(concrete));
    EXPECT_FALSE(Materials().AddMaterialForResource(Resource(kLabour)));
    EXPECT_EQ(Materials().DefaultRates(Resource(kStone).Key()).grossWeight, 1);

    Materials().SetMaterialText(material.ValueByName(u"OrgPrice"), u"1"_s);
    Material(kStone);
    TypeRow(Materials().lmvMtOrgPrice(), {{u"Price", u"90"}});
    // Refreshing replaces the typed 1 with the file's 400 but leaves the stone at the 90 of its
    // own source. The rate of 2.4 does not show, there being no freight.
    Materials().RefreshOrgPricesFromFile();
    Materials().CalcAllPrices();
    EXPECT_EQ(concrete.BudgetPrice(), 400_yuan);
    EXPECT_EQ(PriceOf(kStone), 90_yuan);
}

TEST_F(MaterialPrices, UnusedMaterialsAreHiddenAndDuplicatesRefused)
{
    ApplyRation();
    const ResourceKey cement = Material(kCement).KeyParts();
    TKvMaterialPriceRecord& stone = Material(kStone);
    Project().ProjectGLJ().GatherAmounts();
    EXPECT_EQ(Materials().lmvMtPrice().RecordCount(), 2);
    Project().ProjectGLJ().SetHideUnused(true);
    EXPECT_EQ(Materials().lmvMtPrice().RecordCount(), 1);

    // Taking another material's key throws, yet the cleanup that follows still treats the stone as
    // the duplicate: it drops the stone and keeps the cement.
    EXPECT_THROW(stone.SetKeyParts(cement), EMaterialPrice);
    Materials().RemoveDuplicateMaterials();
    EXPECT_TRUE(Materials().HasMaterial(Resource(kCement).ID()));
    EXPECT_FALSE(Materials().HasMaterial(Resource(kStone).ID()));
}

} // namespace
} // namespace kovalt
