#include "model/fees/fees_fixture.h"

#include "model/fees/cold_high_rates.h"

namespace kovalt {
namespace {

using ColdHighRates = FeesProject;

TEST_F(ColdHighRates, LibraryInterpolatesByHundredsOfMetres)
{
    const ColdHighLibrary library;
    const std::tuple<int, double, double> cases[] = {
        {1999, 0, 1}, {2540, 15, 1.05}, {3500, 30, 1.2}, {5000, 70, 1.6}, {5060, 74, 1.63}, {5200, 78, 1.66},
    };
    for (const auto& [altitude, rate, labourFactor] : cases) {
        EXPECT_DOUBLE_EQ(library.RatesAtAltitude(altitude)[0], rate) << altitude;
        EXPECT_DOUBLE_EQ(library.LabourFactorAt(altitude), labourFactor) << altitude;
    }
}

TEST_F(ColdHighRates, ResultScalesWagesOnceAndYieldsToAHighlandOption)
{
    AddExcavation();
    const Currency plainShift = Resource(u"8001027"_s).BudgetPrice();
    SetParam(FeeItemID::BasicManagement, u"计"_s);
    // Diesel weighs a fifth of the basket, and its rise counts as 200 %.
    Project().ProjectGLJ().SetBudgetPrice(Resource(u"3003003"_s).ID(), 30_yuan);
    {
        TKvColdHighRatesData data(Project());
        EXPECT_EQ(data.lmvMaterials().RecordCount(), 6);
        EXPECT_DOUBLE_EQ(data.CompositeRate(), 1.4);
        for (const auto& [altitude, length] : {std::pair{u"3000"_s, u"30"_s}, {u"4000"_s, u"10"_s}}) {
            HighAltitudeRecord& stretch = *data.lmvAltitudes().AppendRecord();
            Type(data.lmvAltitudes(), stretch, u"Altitude", altitude);
            Type(data.lmvAltitudes(), stretch, u"RoadLength", length);
        }
        EXPECT_DOUBLE_EQ(data.LabourFactor(), 1.15);
        data.Apply();
    }
    SaveAndReopen();
    TKvColdHighRatesData(Project()).Apply();
    Calculate();

    EXPECT_EQ(Resource(kLabourCode).BudgetPrice(), 122.222_yuan);
    EXPECT_EQ(Resource(u"8001027"_s).BudgetPrice(), plainShift + 1646.88_yuan + 31.884_yuan);
    EXPECT_DOUBLE_EQ(Kind(1).Sum1(), 25);
    EXPECT_DOUBLE_EQ(Kind(1).Value301(), 3.025);
    EXPECT_DOUBLE_EQ(Rates().GetRationPriceCoef(), 1.24);

    ExpectQuestion(u"将清除“高寒高海拔”计算结果"_s, Answer::Cancel);
    EXPECT_FALSE(Calculator().SetParamText(FeeItemID::Highland, 0, u"不计"_s));
    EXPECT_DOUBLE_EQ(Kind(1).Sum1(), 25);

    ExpectQuestion(u"将清除“高寒高海拔”计算结果"_s, Answer::Ok);
    SetParam(FeeItemID::Highland, u"不计"_s);
    EXPECT_EQ(Resource(kLabourCode).BudgetPrice(), 106.28_yuan);
    EXPECT_EQ(Kind(1).Sum1(), 0);
    EXPECT_DOUBLE_EQ(Kind(1).Value301(), 2.75);
}

} // namespace
} // namespace kovalt
