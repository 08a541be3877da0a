#include "model/fees/fees_fixture.h"

#include "model/bills/page/bill_resources.h"
#include "model/fees/cold_high_rates.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"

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

// The shifts priced with 机械工 follow its new wage when the window closes, as they do when a wage is typed, and the
// rations' lines carry the new shift price before any calculation.
TEST_F(ColdHighRates, ARunRepricesTheMachinesOfTheNewWageAtOnce)
{
    AddExcavation();
    const Currency plainShift = Resource(u"8001027"_s).BudgetPrice();
    {
        TKvColdHighRatesData data(Project());
        HighAltitudeRecord& stretch = *data.lmvAltitudes().AppendRecord();
        Type(data.lmvAltitudes(), stretch, u"Altitude", u"3500"_s);
        Type(data.lmvAltitudes(), stretch, u"RoadLength", u"10"_s);
        ASSERT_DOUBLE_EQ(data.LabourFactor(), 1.2);
        data.Apply();
    }
    // 106.28 × 1.2 = 127.536; the shift takes 2 工日 of it: 2 × (127.536 − 106.28) = 42.512 more.
    EXPECT_EQ(Resource(kMachineLabourCode).BudgetPrice(), 127.536_yuan);
    const Currency shift = plainShift + 42.512_yuan;
    EXPECT_EQ(Resource(u"8001027"_s).BudgetPrice(), shift);
    const auto lines = Project().GLJData().GetLinesOfGLJ(Resource(u"8001027"_s).ID());
    ASSERT_FALSE(lines.empty());
    for (const TKvGLJRecord& line : lines)
        EXPECT_EQ(line.BudgetPrice(), shift);
}

// A typed wage becomes the wage that 高寒高海拔 scales, so undoing it takes that back too: a later run scales the wage
// in force, not the one typed and undone. Each case begins where the one before left off, the second on a project that
// has had a run.
TEST_F(ColdHighRates, UndoOfATypedWageGivesTheRunTheWageInForce)
{
    const TKvBillsItem& bill = AddExcavation();
    BillResources pane(Project());
    const auto inResourceGrid = [&](const QString& code, const QString& price) {
        Type(Project().ProjectGLJ().lmvProjectGLJ(), Resource(code), u"BudgetPrice", price);
    };
    const auto inBillPane = [&](const QString& code, const QString& price) {
        pane.Gather(&bill);
        for (int row = 0; row < pane.View().RecordCount(); ++row) {
            if (pane.View().GetRecord(row)->Code() == code)
                pane.View().SetCellText(row, BillResourceRecord::Col::BudgetPrice, price);
        }
    };
    const auto run = [&] {
        TKvColdHighRatesData data(Project());
        // The stretches of a run are kept for the next.
        if (data.lmvAltitudes().RecordCount() == 0) {
            for (const auto& [altitude, length] : {std::pair{u"3000"_s, u"30"_s}, {u"4000"_s, u"10"_s}}) {
                HighAltitudeRecord& stretch = *data.lmvAltitudes().AppendRecord();
                Type(data.lmvAltitudes(), stretch, u"Altitude", altitude);
                Type(data.lmvAltitudes(), stretch, u"RoadLength", length);
            }
        }
        ASSERT_DOUBLE_EQ(data.LabourFactor(), 1.15);
        data.Apply();
    };

    struct Case
    {
        std::function<void(const QString&, const QString&)> type;
        QString code;
        QStringView property;
        Currency priceBefore;
    };
    // Both wages are 106.28 in the library; the first run makes both 106.28 × 1.15 = 122.222.
    const Case cases[] = {
        {inResourceGrid, kLabourCode, kLabourPriceProperty, 106.28_yuan},
        {inBillPane, kLabourCode, kLabourPriceProperty, 122.222_yuan},
        {inResourceGrid, kMachineLabourCode, kMachineLabourPriceProperty, 122.222_yuan},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code.toStdString() + ' ' + test.property.toString().toStdString());
        const Variant wageBefore = Project().Property().GetValue(test.property);
        ASSERT_EQ(Resource(test.code).BudgetPrice(), test.priceBefore);
        test.type(test.code, u"150"_s);
        EXPECT_EQ(Project().Property().GetValue(test.property).ToCurrency(), 150_yuan);

        Undo();
        EXPECT_EQ(Resource(test.code).BudgetPrice(), test.priceBefore);
        EXPECT_EQ(Project().Property().GetValue(test.property), wageBefore);
        Redo();
        EXPECT_EQ(Resource(test.code).BudgetPrice(), 150_yuan);
        EXPECT_EQ(Project().Property().GetValue(test.property).ToCurrency(), 150_yuan);
        Undo();

        // Not 150 × 1.15 = 172.5.
        run();
        EXPECT_EQ(Resource(test.code).BudgetPrice(), 122.222_yuan);
    }
}

// The rates are read by whole metres: an altitude beyond any whole number of them is refused, not wrapped round.
TEST_F(ColdHighRates, AnAltitudeBeyondWholeMetresIsRefused)
{
    TKvColdHighRatesData data(Project());
    HighAltitudeRecord& stretch = *data.lmvAltitudes().AppendRecord();
    Type(data.lmvAltitudes(), stretch, u"Altitude", u"3500"_s);
    Type(data.lmvAltitudes(), stretch, u"RoadLength", u"10"_s);
    ASSERT_DOUBLE_EQ(data.LabourFactor(), 1.2);
    for (const QString& text : {u"1e12"_s, u"-1e12"_s, u"1e400"_s}) {
        ExpectWarning(u"海拔高度“%1”无效"_s.arg(text));
        Type(data.lmvAltitudes(), stretch, u"Altitude", text);
        EXPECT_DOUBLE_EQ(stretch.Altitude(), 3500);
        EXPECT_DOUBLE_EQ(data.LabourFactor(), 1.2);
    }
}

TEST_F(ColdHighRates, CompositeRateWeighsTheRisesAndCapsThemAt200Percent)
{
    const std::tuple<QString, Currency, Currency> prices[] = {{u"2001002"_s, 100_yuan, 150_yuan},
                                                              {u"3001001"_s, 200_yuan, 800_yuan}};
    TKvColdHighRatesData{Project()}; // brings the basket's materials into the project
    for (const auto& [code, base, budget] : prices) {
        Project().ProjectGLJ().SetBasePrice(Resource(code).ID(), base);
        Project().ProjectGLJ().SetBudgetPrice(Resource(code).ID(), budget);
    }
    TKvColdHighRatesData data(Project());
    auto& materials = data.lmvMaterials();
    for (int row = materials.RecordCount() - 1; row >= 0; --row) {
        const QString code = materials.GetRecord(row)->Code();
        if (code != u"2001002" && code != u"3001001")
            materials.DeleteAt(row);
    }
    // Steel weighs 3 with its rise of 50 %; asphalt 1, with its 300 % counted as 200 %.
    Type(materials, *materials.FindRecord(u"Code", {u"2001002"_s}), u"Ratio", u"3"_s);
    Type(materials, *materials.FindRecord(u"Code", {u"3001001"_s}), u"Ratio", u"1"_s);
    EXPECT_DOUBLE_EQ(data.CompositeRate(), 1.875);

    data.Apply();
    EXPECT_DOUBLE_EQ(Rates().GetRationPriceCoef(), 1.525);
    EXPECT_DOUBLE_EQ(static_cast<double>(Rates().ColdHighFactor(0.1)), 1.0875);
}

} // namespace
} // namespace kovalt
