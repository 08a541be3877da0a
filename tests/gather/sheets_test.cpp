#include "gather_fixture.h"

#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

constexpr int kChapter100 = 51;
constexpr int kChapter200 = 52;

class StandardOne : public GatherFixture
{
protected:
    void SetUp() override
    {
        NewProject(ProjectType::Bills, u"A标"_s);
        AddFigured(u"202-1"_s, {1000, 7}, kChapter200);
        AddFigured(u"202-2"_s, {10000, 3000}, kChapter200);
        SetFigures(Bill(FixedBill::DayWork), {500.4});
        SetFigures(Bill(FixedBill::ProvisionalSum), {2000});
        NewProject(ProjectType::Bills, u"B标"_s);
        AddFigured(u"101-1"_s, {1000.5, 2}, kChapter100);
    }

    double Sheet(const QString& field)
    {
        GatherTable& sheet = Module().StandardOne();
        return sheet.Number(sheet.Row(0), field);
    }
};

TEST_F(StandardOne, ChaptersFromRoundedUnitPricesAndPlainSums)
{
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), true, GatherRule::ByCode));
    EXPECT_EQ(Sheet(u"2ProjPrice0"_s), 10990);
    EXPECT_EQ(Sheet(u"Sum2ProjPrice0"_s), 11000);
    // 500.25 × 2 is a half, which the recomputed total takes to the even yuan and the plain sum away from zero.
    EXPECT_EQ(Sheet(u"1ProjPrice1"_s), 1000);
    EXPECT_EQ(Sheet(u"Sum1ProjPrice1"_s), 1001);
    EXPECT_EQ(Sheet(u"FirSecFee0"_s), 10990);
    EXPECT_EQ(Sheet(u"DatallerFee0"_s), 500);
    EXPECT_EQ(Sheet(u"ProvisionalFee0"_s), 2000);
    EXPECT_EQ(Sheet(u"ProvisionalFee1"_s), 0);
    EXPECT_EQ(Sheet(u"2GatherPrice"_s), 10990);
    EXPECT_EQ(Sheet(u"Sum1GatherPrice"_s), 1001);
    EXPECT_EQ(Sheet(u"SumFirSecGather"_s), 12001);
}

TEST_F(StandardOne, TheReportHasOneRowPerSection)
{
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), false, GatherRule::ByCode));
    GatherTable& report = Module().StandardOneForReport();
    ASSERT_EQ(report.RowCount(), 2);
    EXPECT_EQ(report.Number(report.Row(0), u"2ProjPrice"_s), 10990);
    EXPECT_EQ(report.Number(report.Row(1), u"1ProjPrice"_s), 1000);
    EXPECT_EQ(report.Number(report.Row(1), u"2GatherPrice"_s), 10990);
    EXPECT_EQ(report.Text(report.Row(1), u"ProjectName"_s), "B标");
    EXPECT_EQ(report.Table().Fields().GetField(2)->FieldName(), "1ProjPrice");
}

} // namespace
} // namespace kovalt
