/*
 * Checks the detail trees below a bill, whose rows compute their own prices and add up into their
 * parents. A tree is created for a bill, which decides its kind; rows are added and then edited
 * through Post, and each edit recalculates the row and the groups above it. Land rows are priced
 * by the standard that the project property GCFile names, so that property is set before the cells
 * are posted. Rows can also come from XML, where region and land type are looked up by name.
 */
#include "model/bills/bills_item.h"
#include "model/details/land_tree.h"
#include "model/details/leaf_trees.h"
#include "model/model_fixture.h"
#include "model/project/digit_manager.h"
#include "model/project/project_properties.h"
#include "platform/xml.h"
#include "support/printers.h"

namespace kovalt {
namespace {

constexpr int kLandBill = 22;
constexpr int kDemolitionBill = 23;

class DetailTrees : public BudgetProject
{
protected:
    void SetUp() override
    {
        BudgetProject::SetUp();
        // Every rounded figure below rests on these two decimals for prices and totals.
        Project().Digits().SetIsAlone(true);
        Project().Digits().SetDigit(Digit::UnitPrice, 2);
        Project().Digits().SetDigit(Digit::TotalPrice, 2);
    }

    TBaseTree& NewTree(int billId) const
    {
        return Project().LeafTrees().CreateTree(billId, TLeafTreesDM::TreeKindOfBill(Bill(billId)));
    }

    // Without a parent ID the row goes to the top level of the tree.
    static DetailRecord& AddRow(TBaseTree& tree, int parentId = kNoNode)
    {
        return *tree.ItemOf(tree.Add(parentId))->GetRecord();
    }

    // Modify edits the current row, so the row is selected first. All cells go into one edit, in
    // the order given.
    static void Post(TBaseTree& tree, DetailRecord& row, std::initializer_list<std::pair<QStringView, Variant>> cells)
    {
        tree.Rows().GotoRecord(&row);
        tree.Rows().Modify([&](DetailRecord& edited) {
            for (const auto& [field, value] : cells)
                edited.ValueByName(field).SetAsVariant(value);
        });
    }
};

TEST_F(DetailTrees, PlainRowsAddUpAndAreSaved)
{
    TBaseTree& tree = NewTree(kDemolitionBill);
    DetailRecord& group = AddRow(tree);
    DetailRecord& first = AddRow(tree, group.ID());
    DetailRecord& second = AddRow(tree, group.ID());
    Post(tree, group, {{u"Quantity", 7}});
    Post(tree, first, {{u"Quantity", 3}, {u"UnitPrice", 2.5}});
    // The group's own quantity of 7 plays no part in its total, which is the children's 3 × 2.5.
    EXPECT_EQ(group.TotalPrice(), 7.5_yuan);
    Post(tree, first, {{u"TotalPrice", 10}});
    // A typed total drives the price back: 10 / 3, rounded.
    EXPECT_EQ(first.UnitPrice(), 3.33_yuan);

    Post(tree, first, {{u"TotalPrice", 1.004}});
    // The group must add the unrounded totals: 1.004 + 2.003 = 3.007 gives 3.01, while rounding
    // each row first would give 3.00. This row has no quantity, so its price stays 0 instead of
    // being divided by zero.
    Post(tree, second, {{u"TotalPrice", 2.003}});
    EXPECT_EQ(second.UnitPrice(), 0_yuan);
    SaveAndReopen();
    ASSERT_EQ(Project().LeafTrees().Trees().size(), 1u);
    const TBaseTree& loaded = *Project().LeafTrees().Trees().front();
    EXPECT_EQ(loaded.Kind(), DetailKind::Demolition);
    EXPECT_EQ(loaded.FirstNode()->Children().size(), 2u);
    EXPECT_EQ(loaded.FirstNode()->GetRecord()->TotalPrice(), 3.01_yuan);
    // A group's price is its total over its own quantity: 3.01 / 7.
    EXPECT_EQ(loaded.FirstNode()->GetRecord()->UnitPrice(), 0.43_yuan);
    EXPECT_EQ(Project().LeafTrees().GetNextID(), 4);
}

TEST_F(DetailTrees, ParcelIsPricedByThe2011Standard)
{
    Project().Property().SetString(u"GCFile", u"2011"_s);
    Project().Property().SetTilthCalcSta(0);
    Project().Property().SetGroundManageCoe(2);
    TBaseTree& tree = NewTree(kLandBill);
    DetailRecord& row = AddRow(tree);
    Post(tree, row,
         {{u"Quantity", 10},
          {u"GroundKindID", 1},
          {u"AreaCategoryID", 1},
          {u"AreaID", 3},
          {u"IsProtectedArea", true},
          {u"IsPaddyField", true},
          {u"ForestRecoverID", 1},
          {u"IsCityForest", true},
          {u"SeedlingCompFee", 1000},
          {u"ExtractBase", 5000},
          {u"ExtractRatio", 10},
          {u"TilthAmountPerPeople", 2},
          {u"AreaStandard", 500}});
    EXPECT_EQ(row.GroundCompSubtotal(), 90000_yuan);
    EXPECT_EQ(row.TilthAssartFee(), 46666.9_yuan);
    EXPECT_EQ(row.ForestRecoverFee(), 8000.04_yuan);
    // The base is 90000 + 1000 + 46666.9 + 8000.04: the seedling fee counts, but the extracted 500
    // and the insurance do not.
    EXPECT_EQ(row.GroundManageFee(), 2913.34_yuan); // 2 % of 145666.94
    // AreaStandard over TilthAmountPerPeople, 500 / 2.
    EXPECT_EQ(row.InsureSubtotal(), 250_yuan);
    EXPECT_EQ(row.GroundSurveyFee(), 580_yuan);
    // The survey fee is for the whole parcel, so it is added once after the multiplication;
    // 57580.28 is the sum of the two land fees and the management fee.
    EXPECT_EQ(row.TotalPrice(), 1493882.8_yuan); // 10 × (90000 + 1000 + 500 + 250 + 57580.28) + 580
    EXPECT_EQ(row.UnitPrice(), 149388.28_yuan);

    // In this mode the typed price alone counts, 10 × 100, and the computed fees and the forest
    // flag are cleared.
    Post(tree, row, {{u"IsCountPriceMode", true}, {u"UnitPrice", 100}});
    EXPECT_EQ(row.TotalPrice(), 1000_yuan);
    EXPECT_EQ(row.GroundTaxFeeSubtotal(), 0_yuan);
    EXPECT_FALSE(row.IsCityForest());
}

TEST_F(DetailTrees, ParcelIsPricedByThe2019Standard)
{
    Project().Property().SetString(u"GCFile", u"2019"_s);
    TBaseTree& tree = NewTree(kLandBill);
    const DetailRecord& group = AddRow(tree);
    DetailRecord& row = AddRow(tree, group.ID());
    Post(tree, row,
         {{u"Quantity", 10},
          {u"industryLandPrice", 300},
          {u"LeftGroundRate", 10},
          {u"TilthAmountPerPeople", 2},
          {u"Age16Rate", 40},
          {u"AreaStandard", 500},
          {u"RewardFee", 30},
          {u"PackageFee", 4}});
    EXPECT_EQ(row.LeftGroundFee2019(), 20000_yuan);
    EXPECT_EQ(row.Year15Insur(), 18000_yuan);
    // 20000 + 18000 + 30 + 4; the group then holds ten times this, with no survey fee on top.
    EXPECT_EQ(row.UnitPrice(), 38034_yuan);
    EXPECT_EQ(group.TotalPrice(), 380340_yuan);
}

TEST_F(DetailTrees, GroundElementsAreImported)
{
    XmlElement bill(u"Bill"_s);
    XmlElement& group = bill.AddChild(u"Ground"_s).SetAttribute(u"Name"_s, u"耕地"_s);
    group.AddChild(u"Ground"_s)
        .SetAttribute(u"Area"_s, u"2.5"_s)
        .SetAttribute(u"Price"_s, u"900"_s)
        .SetAttribute(u"Region"_s, u"B青山县示例市"_s)
        .SetAttribute(u"RegionType"_s, u"耕地"_s);
    bill.AddChild(u"Ground"_s).SetAttribute(u"Region"_s, u"A示例市"_s).SetAttribute(u"RegionType"_s, u"o'clock"_s);
    // Only the first element is passed, yet its following sibling is read too: group, child and
    // sibling make the three rows.
    Project().LeafTrees().ImportGroundXml(Bill(kLandBill), group);

    const TBaseTree& tree = *Project().LeafTrees().Trees().front();
    ASSERT_EQ(tree.Count(), 3);
    const DetailRecord& known = *tree.FirstNode()->FirstChild()->GetRecord();
    // The leading letter is dropped and the city is put before the county.
    EXPECT_EQ(known.AreaName(), u"示例市青山县"_s);
    EXPECT_EQ(known.UnitPrice(), 900_yuan);
    EXPECT_EQ(known.GroundCompFee(), 48000_yuan);
    EXPECT_EQ(known.TilthAssartFee(), 16000.08_yuan); // a new project takes the 2010 amount, 24
    const DetailRecord& unknown = *tree.FirstNode()->NextSibling()->GetRecord();
    // Names that match nothing, even one with an apostrophe, do not stop the import: the area
    // stays null and the kind is -1.
    EXPECT_TRUE(unknown.IsNull(DetailRecord::Col::AreaID));
    EXPECT_EQ(unknown.GroundKindID(), -1);
}

TEST(LandSurveyFee, RisesByStepsToItsCap)
{
    // The fee is 100 up to 1.5, then 40 for each started 0.75: an area of 2.26 has begun the
    // second step and costs 180. At 1000 the steps alone would pass 53000, so the cap of 40000
    // applies.
    for (const auto& [area, fee] : {std::pair{1.5, 100}, {1.6, 140}, {2.25, 140}, {2.26, 180}, {1000.0, 40000}})
        EXPECT_EQ(TGCTree::SurveyFee(area), fee) << area;
}

} // namespace
} // namespace kovalt
