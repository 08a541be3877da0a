/*
 * Builds tiny data files in an empty user folder and compares what the fee libraries read and
 * calculate from them with figures worked out by hand. A test builds its file before it asks for
 * the library; where the library was asked for earlier, Restart() follows so that the new file is
 * looked up afresh. Several tables list their rows out of order, so the expected results also fix
 * the sorting.
 */
#include "libraries/fees/common_fees.h"
#include "libraries/fees/fee_std_lib.h"
#include "libraries_fixture.h"

namespace kovalt {
namespace {

using testing::ElementsAre;
using FeeLibraries = SmallLibraries;

TEST_F(FeeLibraries, ProgressiveFeeIsChargedBandByBand)
{
    EXPECT_FALSE(GetCommonFeesDM().IsOpen());
    Build("Data/CommonFees.dat", "Plain", "CommonFees",
          {{"ProgressiveFees", "ID,FileID,Type,Name,RangeStart,RangeEnd,FeeRate\n"
                               "1,7,1,甘肃三、四级公路-甘交建设[2020]6号,0,0,2\n"
                               "2,7,2,甘肃三、四级公路-甘交建设[2020]6号,0,0,2\n"
                               "3,4,1,部颁A,500,0,1\n4,4,1,部颁A,0,100,2\n5,4,1,部颁A,100,500,1.5\n6,4,2,部颁A,0,0,1"},
           {"MinProgressiveFees", "FileID,Type,Fee\n4,2,80000"}});
    Restart();
    const TKvCommonFeesDM& fees = GetCommonFeesDM();

    // Bounds count in units of 10,000 yuan, rates in percent, and a RangeEnd of 0 leaves the band
    // open. An amount of 3,000,000 is 300 units: 100 at 2% and 200 at 1.5% make 5 units, or 50,000
    // yuan.
    const struct
    {
        // Scale 7 has the same 2% row for both types, yet on 1,000,000 type 1 expects 12,000 and
        // type 2 expects 20,000: the rate alone does not decide the fee.
        int scale, type;
        // A non-zero total is what runs through the bands, and the amount pays its share:
        // 1,000,000 out of 3,000,000 pays a third of 50,000. The factor multiplies the fee,
        // 130,000 × 1.1 = 143,000. The minimum raises 30,000 to 80,000 but leaves a zero amount
        // free.
        Currency amount, total, factor, fee;
    } cases[] = {
        {4, 1, 3'000'000_yuan, {}, 1_yuan, 50'000_yuan},
        {4, 1, 10'000'000_yuan, {}, 1.1_yuan, 143'000_yuan},
        {4, 1, 1'000'000_yuan, 3'000'000_yuan, 1_yuan, 16'666.6667_yuan},
        {4, 1, 5'000'000'000_yuan, 20'000'000'000_yuan, 1_yuan, 50'007'500_yuan},
        {4, 1, -5_yuan, {}, 1_yuan, {}},
        {4, 2, 3'000'000_yuan, {}, 1_yuan, 80'000_yuan},
        {4, 2, {}, {}, 1_yuan, {}},
        {4, 3, 3'000'000_yuan, {}, 1_yuan, {}},
        {7, 1, 1'000'000_yuan, {}, 1_yuan, 12'000_yuan},
        {7, 2, 1'000'000_yuan, {}, 1_yuan, 20'000_yuan},
        {kNoFeeScale, 1, 1'000'000_yuan, {}, 1_yuan, {}},
    };
    // The loop must bind by reference, because the case number is the distance of c from the start
    // of the array.
    for (const auto& c : cases)
        EXPECT_EQ(fees.CalcProgressiveFee(c.scale, c.type, c.amount, c.total, c.factor), c.fee)
            << "case " << &c - cases;

    // Scales are listed once each, in the order of their first rows rather than by FileID.
    EXPECT_THAT(fees.GetScaleList(), ElementsAre(FeeScale{7, fees.GetScaleName(7)}, FeeScale{4, "部颁A"}));
    EXPECT_EQ(fees.GetDefaultScaleID(), 4);
    EXPECT_EQ(fees.FindScaleByName("部颁a"), 4);
    EXPECT_EQ(fees.FindScaleByName(""), kNoFeeScale);
}

TEST_F(FeeLibraries, StandardsComeWithTheirOptionsAndHints)
{
    Build("Data/FeeStdLib.dat", "FeeRate", "FeeStdLib",
          {{"RegionList", "ID,Region,Name\n27,4,广东\n1,1,北京"},
           {"StdList", "StdID,CategoryID,Param,Value18\n500,102,1,3\n300,101,1,9\n500,101,2,2\n500,101,1,1"},
           {"FeeRateTips", "ID,DJQ,YJQ\n0,无,无\n27,冬,雨"},
           {"SandTips", "Code,Tips\n0,无\n1,一区\n2,二区"},
           {"Appendix8", "ProjectKind,RoadLevel,Terrain,RegionID,RemoveFeeRate\n路线,高速,平原,27,1.23456"}});
    const TKvFeeStdLibDM& library = GetFeeStdLibDM();
    EXPECT_THAT(library.GetRegionNames(), ElementsAre("北京", "广东"));
    EXPECT_EQ(library.RegionList().back().region, 4);

    std::vector<double> rates;
    for (const FeeStandardRow& row : library.StdList(500))
        rates.push_back(row.values.back());
    // Sorted by category and then by parameter: (101,1), (101,2), (102,1).
    EXPECT_THAT(rates, ElementsAre(1, 2, 3));
    EXPECT_TRUE(library.StdList(400).empty());

    // Code 3 combines 1 and 2 and joins their hints. A hint of 无 reads as empty text, as does the
    // unlisted code 4.
    EXPECT_EQ(library.GetSandTip(0) + library.GetSandTip(3) + library.GetSandTip(4), "一区二区");
    EXPECT_EQ(library.GetFeeRateTip(0, FeeRateTipKind::WinterZone) +
                  library.GetFeeRateTip(27, FeeRateTipKind::RainZone),
              "雨");
    // Rates are rounded to three decimals, 1.23456 to 1.235; a region without a row gets default
    // rates.
    EXPECT_EQ(library.GetEstimateRates("路线", "高速", "平原", 27), EstimateRates{.removeFeeRate = 1.235});
    EXPECT_EQ(library.GetEstimateRates("路线", "高速", "平原", 1), EstimateRates{});
}

TEST_F(FeeLibraries, MissingOrForeignStandardsAreReportedOnce)
{
    ExpectWarning("找不到费率标准[");
    EXPECT_FALSE(GetFeeStdLibDM().IsOpen());
    EXPECT_EQ(GetFeeStdLibDM().GetFeeTypeTip(1), "");

    // The first file has a foreign container; the second has the right container but a foreign
    // schema.
    for (const char* kind : {"UnitPrice", "FeeRate"}) {
        Build("Data/FeeStdLib.dat", kind, kind, {});
        Restart();
        ExpectWarning("费率标准文件损坏");
        EXPECT_FALSE(GetFeeStdLibDM().IsOpen());
    }
}

} // namespace
} // namespace kovalt
