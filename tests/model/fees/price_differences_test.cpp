/*
 * Checks the compensation for price changes between a base price and the price of a period. The
 * first tests call the rules directly with plain numbers. The others work on a project: bill
 * quantities per period give each resource its share of consumption, and the prices typed for it
 * turn that share into an amount. Typing through the views recalculates the amount of the row,
 * while CalculatePriceDiff gathers the quantities anew.
 */
#include "model/fees/fees_fixture.h"

#include "model/materials/material_data.h"
#include "model/price_differences/price_diff_rules.h"

namespace kovalt {
namespace {

// The range is 5 % of the base of 10, so counting starts at 10.5 and 9.5: (11 − 10.5) × 100 = 50
// and (9 − 9.5) × 100 = −50. A price of 0 means that none was entered and gives 0, not a full
// fall.
TEST(PriceDiffRules, OnlyTheChangeBeyondTheRiskRangeCounts)
{
    const std::tuple<double, PriceFalls, double> cases[] = {
        {11, PriceFalls::Ignored, 50}, {9, PriceFalls::Count, -50}, {9, PriceFalls::Ignored, 0},
        {10.4, PriceFalls::Count, 0},  {0, PriceFalls::Count, 0},
    };
    for (const auto& [price, falls, expected] : cases)
        EXPECT_EQ(PeriodPriceDiff({100, 1, price, 10, 5}, falls), expected) << price;
}

TEST(PriceDiffRules, TwentyTonnesAtABaseOf300)
{
    // 20 t consumed in the period, a risk range of 5 % of 300.
    const std::tuple<double, PriceFalls, double> cases[] = {
        {330, PriceFalls::Count, 300},
        {310, PriceFalls::Count, 0},
        {270, PriceFalls::Count, -300},
        {270, PriceFalls::Ignored, 0},
    };
    // The range of 15 is taken off the change: (330 − 315) × 20 = 300 and (270 − 285) × 20 = −300,
    // while 310 lies within it.
    for (const auto& [price, falls, expected] : cases)
        EXPECT_DOUBLE_EQ(PeriodPriceDiff({20, 1, price, 300, 5}, falls), expected) << price;
}

TEST(PriceDiffRules, HaulFollowsThePetrolPrice)
{
    // Five units at 10 each, a base price of 1.3 and a risk range of 10 %.
    const std::tuple<double, RemoteBase, PriceFalls, double> cases[] = {
        {2.3, RemoteBase::Freight, PriceFalls::Count, 3},  {2.3, RemoteBase::PetrolPrice, PriceFalls::Count, 6.96},
        {1.8, RemoteBase::Freight, PriceFalls::Count, -1}, {1.8, RemoteBase::Freight, PriceFalls::Ignored, 0},
        {0.8, RemoteBase::Freight, PriceFalls::Count, 0},  {0.3, RemoteBase::Freight, PriceFalls::Count, -13},
    };
    // A petrol rise of 1.0 adds 0.16 per 0.1, that is 1.6 a unit. Under Freight the range is 10 %
    // of the 10 haul fee: (1.6 − 1) × 5 = 3. Under PetrolPrice it comes off the price first: 2.3 −
    // 1.43 = 0.87 gives 1.392 a unit, and 6.96 for five.
    for (const auto& [price, base, falls, expected] : cases)
        EXPECT_DOUBLE_EQ(HaulPriceDiff({5, 10, price, 1.3, 10, 0.16}, base, falls).difference, expected) << price;
}

class PriceDifferences : public FeesProject
{
protected:
    TKvPriceDiffData& Data() const { return Project().PriceDiff(); }
    void TypeOnSite(const QString& code, QStringView field, const QString& text)
    {
        // The on-site view must list the resource before a cell of its row can be typed into, so
        // the views are refreshed first.
        Data().RefreshViews();
        Type(Data().lmvOnSite(), Resource(code), field, text);
    }

    const QString m_diesel = u"3003003"_s;
};

TEST_F(PriceDifferences, PeriodConsumesItsShareOfEachBill)
{
    TKvBillsItem& bill = AddExcavation();
    const Currency total = GrandTotal();
    Type(Data().lmvBills(), *bill.GetRecord(), u"PeriodQty1", u"4000"_s);
    Type(Data().lmvBills(), *bill.GetRecord(), u"PeriodQty7", u"1000"_s);
    TypeOnSite(m_diesel, u"PeriodBasePrice", u"7"_s);
    TypeOnSite(m_diesel, u"PeriodUnitPrice1", u"8"_s);

    PeriodSettings settings = Data().Settings();
    // At least one period has to be shown; the empty set is refused with a hint.
    settings.shown = {};
    ExpectHint(u"至少应该显示一季"_s);
    EXPECT_FALSE(Data().ApplySettings(settings));
    settings.shown = {1, 7};
    settings.calculated = CalculatedPeriods::LastShown;
    ASSERT_TRUE(Data().ApplySettings(settings));
    Data().CalculatePriceDiff();
    // LastShown calculates period 7 alone and leaves period 1 at 0. Diesel totals 10 × 2 × 73 =
    // 1460, and 1000 of the bill's 10000 take a tenth, 146.
    EXPECT_EQ(Resource(m_diesel).PeriodQuantity1(), 0);
    EXPECT_DOUBLE_EQ(Resource(m_diesel).PeriodQuantity7(), 146);

    settings.calculated = CalculatedPeriods::All;
    Data().ApplySettings(settings);
    Data().CalculatePriceDiff();
    SaveAndReopen();
    // Period 1 takes 4000 of 10000: 0.4 × 32 days of labour = 12.8, 0.4 × 40 days of operators =
    // 16, and 0.4 × 1460 = 584 of diesel at 1 yuan more.
    EXPECT_DOUBLE_EQ(Resource(kLabourCode).PeriodQuantity1(), 12.8);
    EXPECT_DOUBLE_EQ(Resource(kMachineLabourCode).PeriodQuantity1(), 16);
    EXPECT_DOUBLE_EQ(Resource(m_diesel).PeriodQuantity7(), 146);
    EXPECT_DOUBLE_EQ(Resource(m_diesel).PeriodTotalPrice1(), 584);
    // Price differences stay out of the project's own total.
    EXPECT_EQ(GrandTotal(), total);

    TypeOnSite(m_diesel, u"RiskRange", u"5"_s);
    // The range is 5 % of 7, or 0.35, so 0.65 × 584 = 379.6. Typing it is enough, with no
    // CalculatePriceDiff.
    EXPECT_DOUBLE_EQ(Resource(m_diesel).PeriodTotalPrice1(), 379.6);
    const TlmDataView& onSite = Data().lmvOnSite();
    EXPECT_EQ(onSite.GetCellDisplayText(onSite.IndexOf(&Resource(m_diesel)),
                                        onSite.FindColumn(u"PeriodTotalPrice1")->Index()),
              u"379.60"_s);
    Data().SetBasePriceFilter(true);
    // Diesel is the one resource with a base price.
    EXPECT_EQ(Data().lmvOnSite().RecordCount(), 1);
}

TEST_F(PriceDifferences, SelfMadeMaterialBringsWhatMakingItConsumes)
{
    Type(Data().lmvBills(), *AddExcavation().GetRecord(), u"PeriodQty1", u"1000"_s);
    auto* sand = Project().ProjectGLJ().AddGLJ(kActiveLibID, u"5503005;;;"_s, ResourceSearch::Everywhere).record;
    ASSERT_TRUE(sand);
    // Makes diesel a self-made material that consumes sand: 0.01 × 50 = 0.5 for each unit of
    // diesel.
    Project().ProjectGLJ().MaterialData().lmsMtGLJList().AddRecord([&](auto& line) {
        line.SetRationID(1);
        line.SetRGLJID(sand->ID());
        line.SetGLJID(sand->ID());
        line.SetOwnerID(Resource(m_diesel).ID());
        line.SetType(static_cast<int>(ResourceType::Material));
        line.SetRationItemQuantity(0.01);
        line.SetQuantity(50);
    });
    Data().CalculatePriceDiff();
    // A tenth of the bill takes 146 of diesel, which brings 146 × 0.5 = 73 of sand.
    EXPECT_DOUBLE_EQ(sand->PeriodQuantity1(), 73);
}

TEST_F(PriceDifferences, HauledResourceIsPricedFromItsGradeAndYard)
{
    AddExcavation();
    auto* petrol = Project().ProjectGLJ().AddGLJ(kActiveLibID, u"3003002;;;"_s, ResourceSearch::Everywhere).record;
    ASSERT_TRUE(petrol);
    // The haul fee follows the price of petrol, so petrol has to be in the project with a base
    // price and a price for period 2.
    petrol->SetPeriodBasePrice(1.3);
    petrol->SetPeriodUnitPrice2(2.3);

    FreightGradeRecord& grade = *Data().lmvGrades().GetRecord(1);
    Type(Data().lmvGrades(), grade, u"Price1", u"1"_s);
    Type(Data().lmvGrades(), grade, u"MZRate", u"1"_s);
    PlaceRecord& yard = *Data().lmvPlaces().AppendRecord();
    Type(Data().lmvPlaces(), yard, u"Name", u"K1料场"_s);
    Type(Data().lmvPlaces(), yard, u"Distance1", u"10"_s);
    // Yard names are compared without regard to case, so k1料场 is a duplicate. The row appended for
    // it is deleted again.
    ExpectHint(u"该料场名称已存在"_s);
    Type(Data().lmvPlaces(), *Data().lmvPlaces().AppendRecord(), u"Name", u"k1料场"_s);
    Data().DeletePlace();

    Data().RefreshViews();
    Type(Data().lmvResourceChoice(), Resource(m_diesel), u"CategoryID", u"二等"_s);
    Data().AssignRemoteResource(0);
    RemoteRecord& row = *Data().lmvRemote().GetRecord(0);
    Type(Data().lmvRemote(), row, u"Quantity2", u"5"_s);
    Type(Data().lmvRemote(), row, u"PlaceID", u"K1料场"_s);
    EXPECT_DOUBLE_EQ(row.BaseUnitFee(), 10);
    // The base fee is 10 × 1 × 1. Petrol rose by 1.0, which adds 1.6 and makes 11.6; with no risk
    // range set, five units give 5 × 1.6 = 8.
    EXPECT_DOUBLE_EQ(row.UnitFee2(), 11.6);
    EXPECT_DOUBLE_EQ(row.PriceDiff2(), 8);
    // The hint warns but does not refuse: 1505 exceeds the 1460 consumed, yet it is kept and gives
    // 1505 × 1.6 = 2408 after reopening.
    ExpectHint(u"各季消耗量之和[1505.00]不能大于总消耗量[1460.00]"_s);
    Type(Data().lmvRemote(), row, u"Quantity2", u"1505"_s);

    SaveAndReopen();
    EXPECT_EQ(Data().lmvRemote().GetCellDisplayText(0, 0), m_diesel);
    EXPECT_EQ(Data().lmvRemote().GetCellDisplayText(0, 2), u"K1料场"_s);
    EXPECT_DOUBLE_EQ(Data().lmvRemote().GetRecord(0)->PriceDiff2(), 2408);
    ExpectHint(u"该料场已被使用"_s);
    Data().DeletePlace();
    // Marks the state to which CancelGradesAndPlaces returns. The yard and the category changed
    // after it are undone, and the haul row keeps its amount.
    Data().KeepGradesAndPlaces();
    Data().lmvPlaces().AppendRecord();
    Data().RefreshViews();
    Type(Data().lmvResourceChoice(), Resource(m_diesel), u"CategoryID", u"危险"_s);
    Data().CancelGradesAndPlaces();
    EXPECT_EQ(Data().GetPlaceNames(), QStringList{u"K1料场"_s});
    EXPECT_EQ(Data().lmvRemote().GetRecord(0)->PriceDiff2(), 2408);
    Data().CalculatePriceDiff();
    EXPECT_DOUBLE_EQ(Data().lmvRemote().GetRecord(0)->PriceDiff2(), 2408);
}

} // namespace
} // namespace kovalt
