/*
 * Types grades and flags straight into bill records, then checks the chapter lines and project
 * totals that CalculateStatistics derives from them. No grading run is involved, so the expected
 * sums follow from the typed numbers. CalculateStatistics has to run after the last Set and before
 * Line or Totals is read. The last test calls the mark formulas without a project.
 */
#include "grading_fixture.h"

#include <algorithm>

namespace kovalt {
namespace {

class GradeStatistics : public GradingProject
{
protected:
    void Set(TKvBillsItem& bill, QStringView field, const QString& text)
    {
        Type(Grading().lmvGrade(), bill.Record(), field, text);
    }

    const GradeStatLine& Line(const QString& code) const
    {
        const auto& lines = Grading().Statistics();
        const auto found = std::ranges::find(lines, code, &GradeStatLine::code);
        // Throwing ends the test with the missing code in the message; dereferencing the end
        // iterator would be undefined behaviour.
        if (found == lines.end())
            throw Error(u"no line "_s + code);
        return *found;
    }
};

TEST_F(GradeStatistics, LinesByChapterWithIgnoredBillsOnlyInPartOne)
{
    TKvBillsItem& counted = Under(Bill(101), u"10101"_s, u"临时道路"_s, u"km"_s);
    Set(counted, u"StandardGrade", u"2"_s);
    Set(counted, u"DeductGrade", u"-0.5"_s);
    Set(counted, u"IsSuperscale", u"True"_s);
    TKvBillsItem& ignored = Under(Bill(101), u"10102"_s, u"临时便桥"_s, u"m"_s);
    Set(ignored, u"StandardGrade", u"1"_s);
    Set(ignored, u"DeductGrade", u"-1"_s);
    Set(ignored, u"IsIgNore", u"True"_s);
    Set(Bill(101), u"StandardGrade", u"1"_s);
    Set(Bill(FixedBill::Land), u"StandardGrade", u"1"_s);
    Set(Bill(FixedBill::Land), u"DeductGrade", u"-1"_s);
    Grading().CalculateStatistics();

    // Part one counts the ignored bill: 2 + 1 + 1 = 4 and -0.5 - 1 = -1.5.
    const GradeStatLine& partOne = Line(u"1"_s);
    EXPECT_EQ(partOne.serialNo, 0);
    EXPECT_EQ(partOne.standardGrade, 4_yuan);
    EXPECT_EQ(partOne.deductGrade, -1.5_yuan);
    EXPECT_EQ(partOne.ysCount, -9999);
    // The chapter leaves the ignored bill out: 2 + 1 = 3, less 0.5 is 2.5, or 83.3333 %. It holds
    // 3 of the project's 4 points, so 75 %, and 2.5 / 4 gives the result of 62.5.
    const GradeStatLine& works = Line(u"101"_s);
    EXPECT_EQ(works.standardGrade, 3_yuan);
    EXPECT_EQ(works.actureMark, 2.5_yuan);
    EXPECT_EQ(works.actureMarkPercent, 83.3333_yuan);
    EXPECT_EQ(works.stdMarkPercent, 75_yuan);
    EXPECT_EQ(works.resultMark, 62.5_yuan);
    EXPECT_EQ(works.ysCount, 1);
    const GradeStatLine& land = Line(u"2"_s);
    EXPECT_EQ(land.actureMark, 0_yuan);
    EXPECT_EQ(land.stdMarkPercent, 25_yuan);
    EXPECT_EQ(Line(u"4"_s).name, u"其它部分");

    // These sums match part one by coincidence: the ignored bill's 1 and -1 are out, and the land
    // bill's 1 and -1 are in.
    const GradeStatTotal total = Grading().Totals();
    EXPECT_EQ(total.standardGradeTotal, 4_yuan);
    EXPECT_EQ(total.deductGradeTotal, -1.5_yuan);
    EXPECT_EQ(total.resultMarkTotal, 62.5_yuan);
    EXPECT_EQ(total.ysCountTotal, 1);
    EXPECT_EQ(total.additionalMark, 0.2_yuan);
    EXPECT_EQ(total.qualityMark, 62.7_yuan);

    SaveAndReopen();
    EXPECT_EQ(Grading().Totals(), total);
    EXPECT_EQ(Line(u"101"_s).resultMark, 62.5_yuan);
}

TEST_F(GradeStatistics, ASuperscaleBillCountsForEachCodeItHasInItsGroupAndTheTotals)
{
    TKvBillsItem& section = Under(Bill(101), u"10101"_s, u"临时道路"_s, u"km"_s);
    TKvBillsItem& subItem = Under(Bill(101), {}, u"挖土方"_s, u"m3"_s);
    TKvBillsItem& both = Under(Bill(101), u"10102"_s, u"临时便桥"_s, u"m"_s);
    TKvBillsItem& ignored = Under(Bill(101), u"10103"_s, u"临时码头"_s, u"处"_s);
    TKvBillsItem& land = Under(Bill(FixedBill::Land), u"201"_s, u"征地"_s, u"亩"_s);
    TKvBillsItem& plain = Under(Bill(101), u"10104"_s, u"临时电力线路"_s, u"km"_s);
    Set(subItem, u"B_Code", u"203-1"_s);
    Set(both, u"B_Code", u"203-2"_s);
    Set(plain, u"B_Code", u"203-3"_s);
    for (TKvBillsItem* bill : {&section, &subItem, &both, &ignored, &land})
        Set(*bill, u"IsSuperscale", u"True"_s);
    Set(ignored, u"IsIgNore", u"True"_s);
    Grading().CalculateStatistics();

    // section and both count by Code, subItem and both by B_Code, hence 2 and 2. The ignored bill
    // and plain, which is not superscale, add nothing.
    const GradeStatLine& works = Line(u"101"_s);
    EXPECT_EQ(works.ysCount, 2);
    EXPECT_EQ(works.qdCount, 2);
    EXPECT_EQ(Line(u"2"_s).ysCount, 1);
    EXPECT_EQ(Line(u"2"_s).qdCount, 0);
    // A group without superscale bills.
    EXPECT_EQ(Line(u"4"_s).ysCount, 0);
    EXPECT_EQ(Line(u"4"_s).qdCount, 0);
    const GradeStatTotal total = Grading().Totals();
    EXPECT_EQ(total.ysCountTotal, 3);
    EXPECT_EQ(total.qdCountTotal, 2);
    // 3 × 0.2 + 2 × 0.02 = 0.64.
    EXPECT_EQ(total.additionalMark, 0.64_yuan);
}

TEST_F(GradeStatistics, WithoutGradesEveryMarkIsNought)
{
    // No bill has a standard grade, so the percentages have a divisor of 0 and must come out as 0.
    Grading().CalculateStatistics();
    EXPECT_EQ(Grading().Totals().resultMarkTotal, 0_yuan);
    EXPECT_EQ(Line(u"101"_s).actureMarkPercent, 0_yuan);
    EXPECT_EQ(Line(u"101"_s).stdMarkPercent, 0_yuan);
}

TEST(GradeMarks, TheAdditionalAndQualityMarksHaveCeilings)
{
    // 12 × 0.2 + 30 × 0.02 = 3 stays as it is, while 30 × 0.2 = 6 is cut to 5. Likewise 98 + 5 is
    // cut to 100.
    EXPECT_EQ(AdditionalMarkOf(12, 30), 3_yuan);
    EXPECT_EQ(AdditionalMarkOf(30, 0), 5_yuan);
    EXPECT_EQ(QualityMarkOf(98_yuan, 5_yuan), 100_yuan);
    EXPECT_EQ(QualityMarkOf(90_yuan, 3_yuan), 93_yuan);
}

} // namespace
} // namespace kovalt
