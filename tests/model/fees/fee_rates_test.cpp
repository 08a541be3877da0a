/*
 * Checks how a project's fee rates arise from the standard, the chosen parameters and typed
 * values. Calculator() turns parameters into percentages for the fee kinds; Rates() holds and sums
 * these and hands them out as fractions, so a cell of 2.346 reads as 0.02346. Several tests save
 * and reopen midway, which shows that a value was stored and not merely held in memory. The last
 * test needs no project.
 */
#include "model/fees/fees_fixture.h"

#include "model/formulas/formula_functions.h"
#include "model/project/project_properties.h"

namespace kovalt {
namespace {

using FeeRates = FeesProject;
using Col = FeeRecord::Col;

TEST_F(FeeRates, NewProjectHasTheStandardKindsAndTheLibrarysOwnCaption)
{
    std::vector<int> codes;
    for (const FeeKindEntry& kind : Rates().GetFeeKindList())
        codes.push_back(kind.code);
    // The order is not that of the codes: 15 to 18 stand between lower ones, so a row cannot be
    // worked out from a code.
    EXPECT_EQ(codes, (std::vector{1, 2, 3, 4, 15, 5, 6, 7, 16, 8, 9, 10, 17, 11, 12, 13, 18, 14}));
    EXPECT_EQ(Rates().GetFeeKindText(1), u"(01)土方"_s);
    EXPECT_EQ(Rates().GetFeeKindText(19), QString());
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Profit), 0.0742);
    // Tax does not depend on the fee kind, so even the unknown kind 99 gets 9 %.
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Tax, 99), 0.09);
    EXPECT_EQ(Caption(FeeItemID::Standard), u"示例全国概预算费率标准"_s);

    Reopen();
    EXPECT_FALSE(Project().IsModified());
    EXPECT_EQ(Calculator().Params().size(), 25U);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Tax), 0.09);

    NewProject(ProjectType::ProposalEstimate, u"估算"_s);
    EXPECT_EQ(Calculator().StdID(), 501);
}

TEST_F(FeeRates, TypedRateIsRoundedSummedAndMarkedUntilRecalculated)
{
    TypeRate(3, u"Value101", u"2.3456"_s);
    TypeRate(3, u"Value111", u"1"_s);
    TypeRate(3, u"Value109", u"5"_s);
    EXPECT_THROW(TypeRate(3, u"Value101", u"abc"_s), ConversionError);
    Rates().ReloadRates();

    // 2.3456 is held to three decimals as 2.346 %. Measures1 adds Value111, 2.346 + 1 = 3.346 %,
    // while the 5 in Value109 stays out of it.
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Winter, 3), 0.02346);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Measures1, 3), 0.03346);
    EXPECT_EQ(Rates().lmvFees().GetCellDisplayText(2, Col::Value111), u"1.000"_s);
    for (const int missing : {-1, 0, 19})
        EXPECT_EQ(Rates().GetRate(RateType::Measures1, missing), 0);
    EXPECT_TRUE(Rates().DiffersFromStandard(Kind(3), Col::Value101));

    SetParam(FeeItemID::Winter, u"不计"_s);
    EXPECT_FALSE(Rates().DiffersFromStandard(Kind(3), Col::Value101));
    // Value101 is back at the standard, but the 1 typed into Value111 still sets the sum apart.
    EXPECT_TRUE(Rates().DiffersFromStandard(Kind(3), Col::Sum1));

    ExpectHint(u"某些单元格的数据有问题"_s);
    // The call also names the Code column and rows past the 18 kinds. The hint does not stop the
    // scaling: 1 × 1.2345 is held as 1.235.
    Rates().MultiplyRates(2, 40, std::array<int, 2>{Col::Code, Col::Value111}, 1.2345);
    EXPECT_DOUBLE_EQ(Kind(3).Sum1(), 1.235);
}

TEST_F(FeeRates, OwnKindKeepsItsRatesAndAloneCanBeDeleted)
{
    ASSERT_EQ(Rates().lmvFees().AppendRecord()->Code(), 19);
    TypeRate(19, u"Value201", u"3"_s);
    // Code 5 belongs to a standard kind. The own kind is still found under 19 afterwards, with its
    // 3 %.
    TypeRate(19, u"Code", u"5"_s);
    Calculator().Calculate();
    SaveAndReopen();
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Statutory, 19), 0.03);

    EXPECT_FALSE(Rates().lmvFees().DeleteRecord(&Kind(18)));
    EXPECT_TRUE(Rates().lmvFees().DeleteRecord(&Kind(19)));
}

TEST_F(FeeRates, TenderCoefficientSparesStatutoryFeesAndTax)
{
    TypeRate(1, u"Value101", u"1.2345"_s);
    TypeRate(1, u"Value201", u"16"_s);
    Project().Property().SetFeeTenderXS(0.95);
    Rates().ApplyTenderCoefficient();

    // 1.2345 is first held as 1.235, and 1.235 × 0.95 = 1.17325 is kept in full. The rate below
    // rounds it to 1.173 %. Profit becomes 7.42 × 0.95 = 7.049 %.
    EXPECT_DOUBLE_EQ(Kind(1).TenderValue101(), 1.17325);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Measures1, 1, Side::Tender), 0.01173);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Statutory, 1, Side::Tender), 0.16);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Profit, 1, Side::Tender), 0.07049);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Tax, 1, Side::Tender), 0.09);
}

TEST_F(FeeRates, BasePriceCoefficientFollowsAltitudeUnlessTyped)
{
    SetParam(FeeItemID::Highland, u"海拔2501～3000"_s);
    EXPECT_EQ(Rates().GetRationPriceCoef(), 1);
    EXPECT_TRUE(Rates().SetRationPriceRatioText(u"1.15"_s));
    EXPECT_EQ(Rates().GetRationPriceCoef(), 1.15);
    // Choosing another altitude replaces the typed 1.15 with the coefficient of that altitude,
    // 1.3.
    SetParam(FeeItemID::Highland, u"海拔3001～3500"_s);
    SaveAndReopen();
    EXPECT_EQ(Rates().GetRationPriceCoef(), 1.3);

    // Words before the number are accepted and 6.68 is taken. A comma in the number is refused,
    // and the rate stays.
    EXPECT_TRUE(Rates().SetOtherRateText(RateType::Profit, u"一类6.68"_s));
    EXPECT_FALSE(Rates().SetOtherRateText(RateType::Profit, u"7,42"_s));
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Profit), 0.0668);
}

TEST_F(FeeRates, SavingBringsTheTotalsUpToAnEditedRate)
{
    // Labour comes to 72 days: 10 units of 3.2 days, plus 2 shifts with 2 operators each, 10 ×
    // (3.2 + 4).
    AddExcavation();
    const Currency before = GrandTotal();
    SetParam(FeeItemID::Pension, u"10"_s);
    Save();
    const Currency saved = GrandTotal();
    // A tenth of 72 days at 106.28, with tax. The unit price of the 10,000 m3 is rounded to the fen.
    EXPECT_NEAR(double((saved - before).ToExtended()), 765 * 1.09, 50);
    // The save has already calculated with the new rate, so calculating again must change nothing.
    Calculate();
    EXPECT_EQ(GrandTotal(), saved);
}

TEST_F(FeeRates, DistancesAreInterpolatedAndExtended)
{
    const std::pair<QString, double> cases[] = {
        {u"20"_s, 0.22}, {u"100"_s, 0.297}, {u"150"_s, 0.338}, {u"1120"_s, 0.843}, {u" "_s, 0},
    };
    for (const auto& [distance, rate] : cases) {
        SetParam(FeeItemID::SiteTransfer, distance);
        EXPECT_DOUBLE_EQ(Kind(1).Value111(), rate) << distance.toStdString();
    }
    EXPECT_FALSE(Calculator().SetParamText(FeeItemID::SiteTransfer, 0, u"远"_s));

    for (int part = 1; part <= 4; ++part)
        SetParam(FeeItemID::Mileage, QString::number(part * 10), part);
    // The four parts hold 10, 20, 30 and 40. The caption shows their weighted composite, not the
    // plain mean of 25.
    EXPECT_EQ(Caption(FeeItemID::Mileage), u"34.9"_s);
    EXPECT_DOUBLE_EQ(Kind(1).Sum4(), 0.395);
}

TEST_F(FeeRates, ZonesAreWeightedUntilAnOptionIsChosen)
{
    std::vector<CrossBlock> blocks = Calculator().CrossBlocks();
    ASSERT_EQ(blocks[0].name, u"不计公里数"_s);
    blocks[1].length = 3;
    blocks[2].length = -1;
    ExpectWarning(u"公路公里不可输入负数"_s);
    // One negative length is enough for the whole set to be refused.
    EXPECT_FALSE(Calculator().ApplyCrossBlocks(blocks));

    blocks[2].length = 1;
    blocks.push_back({FeeItemID::Highland, 3, u"高"_s, 12});
    ASSERT_TRUE(Calculator().ApplyCrossBlocks(blocks));
    SaveAndReopen();
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 0.9);
    EXPECT_EQ(Caption(FeeItemID::Winter), u"跨区加权计算"_s);
    EXPECT_TRUE(Rates().AboveAltitude3000());

    SetParam(FeeItemID::Winter, u"冬三区 -4～-7"_s);
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 4);
    // Choosing an option drops the zone lengths of that parameter alone; those of Highland remain.
    EXPECT_FALSE(Calculator().HasCrossBlocks(FeeItemID::Winter));
    EXPECT_TRUE(Calculator().HasCrossBlocks(FeeItemID::Highland));

    SetParam(FeeItemID::Standard, u"示例全国估算费率标准"_s);
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 4.2);
    // A change of standard resets Highland, zones included, while Winter goes on giving a rate,
    // now 4.2.
    EXPECT_EQ(Caption(FeeItemID::Highland), u"不计"_s);
    EXPECT_FALSE(Rates().AboveAltitude3000());
    EXPECT_DOUBLE_EQ(Kind(1).Value201(), 16);
    EXPECT_EQ(Kind(14).Sum3(), 0);

    SetParam(FeeItemID::Region, u"河北"_s);
    EXPECT_EQ(Caption(FeeItemID::Standard), u"示例全国通用费率标准"_s);
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 4);
}

TEST_F(FeeRates, ParametersWithoutSerialNumbersAreRenumberedOnOpening)
{
    Rates().FindFeeParam(FeeItemID::Region)->Clear(FeeParamRecord::Col::SerialNo);
    // A stray row that belongs to no parameter of the standard. After reopening, the count is
    // again the 25 of a new project.
    Rates().lmsFeeParams().AddRecord([](FeeParamRecord& row) {
        row.SetID(999);
        row.SetMinorID(0);
    });
    SaveAndReopen();
    const std::vector<FeeItem> items = Calculator().Params();
    ASSERT_EQ(items.size(), 25U);
    EXPECT_EQ(items[0].id, FeeItemID::Region);
    EXPECT_EQ(items[16].name, u"水"_s);
}

TEST(CalculationBases, DependOnTheProjectType)
{
    EXPECT_EQ(FunctionNumberOf(ProjectType::Bills, u"临时设施费"), 519);
    EXPECT_EQ(OfferedFunctions(ProjectType::Bills).size(), 6U);
    EXPECT_EQ(OfferedFunctions(ProjectType::ProposalEstimate).size(), 19U);
    // A base that the project type does not offer yields no number, so the result tests false.
    EXPECT_FALSE(FunctionNumberOf(ProjectType::Budget, u"设备购置费"));
}

} // namespace
} // namespace kovalt
