#include "gather/bids/bid_grade.h"
#include "model/model_fixture.h"
#include "platform/sqlite.h"
#include "projects/catalogue/manage_projects.h"
#include "reporting/sources/bid_grade_workbook.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/xls_formula.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

/// A construction project whose sections are bids at these tender totals, all ticked but the last.
class BidGrading : public ModelFixture
{
protected:
    void SetUp() override
    {
        TManageProjects& catalogue = GetWorkspace().Catalogue();
        m_buildProject = catalogue.NewBuildProject(u"示例公路"_s).ID();
        const QStringList prices = {u"820000"_s, u"860000"_s, u"900000"_s,  u"910000"_s,
                                    u"930000"_s, u"945000"_s, u"1000000"_s, u"800000"_s};
        for (const QString& price : prices) {
            const int id = catalogue.AddSection(m_buildProject, u"%1标【%1公司】"_s.arg(m_ids.size() + 1)).ID();
            catalogue.SetValue(id, SummaryColumn::TenderTotal, price);
            m_ids.push_back(id);
        }
        m_grade.SetConstructionProject(m_buildProject);
        for (BidGradeRow& row : m_grade.Rows())
            row.selected = row.bidID != m_ids.back();
        m_grade.Calc().controlPrice = 1000000_yuan;
        m_grade.Calc().floatRate = 5_yuan;
    }

    const BidGradeRow& Bid(int index) { return *std::ranges::find(m_grade.Rows(), m_ids[index], &BidGradeRow::bidID); }

    int m_buildProject = 0;
    std::vector<int> m_ids;
    TKvBidGrade m_grade{GetWorkspace().Catalogue()};
};

TEST_F(BidGrading, SixValidBidsGiveTheBaseFromTheirAverage)
{
    m_grade.Rows()[0].creditLevel = u"AA级"_s;
    m_grade.Rows()[2].creditLevel = u"C级"_s;
    ASSERT_TRUE(m_grade.Calculate());
    const BidGradeCalc& calc = m_grade.Calc();
    EXPECT_EQ(calc.bottomPrice, 950000_yuan);
    EXPECT_EQ(calc.validLow, 807500_yuan);
    EXPECT_EQ(calc.validCount, 6);
    EXPECT_EQ(calc.validTotalPrice, 5365000_yuan);
    EXPECT_EQ(calc.validAvgPrice, 894167_yuan);
    EXPECT_EQ(calc.basePrice, 927667_yuan);
    EXPECT_EQ(calc.validMinPrice, 820000_yuan);
    EXPECT_EQ(calc.validMaxPrice, 945000_yuan);

    EXPECT_EQ(Bid(2).bidPriceScore, 92.02_yuan);
    EXPECT_EQ(Bid(4).bidPriceScore, 94.25_yuan);
    EXPECT_EQ(Bid(5).bidPriceScore, 89.39_yuan);
    EXPECT_EQ(Bid(6).bidPriceScore, 71.6_yuan);
    EXPECT_FALSE(Bid(6).valid);
    EXPECT_EQ(Bid(6).validMemoStr, u"不参与评标基准价的计算");
    EXPECT_EQ(Bid(7).bidPriceScore, 0_yuan);
    EXPECT_EQ(Bid(7).creditScore, 0_yuan);
    EXPECT_EQ(Bid(0).creditScore, 5_yuan);
    EXPECT_EQ(Bid(2).creditScore, 2_yuan);
    EXPECT_EQ(Bid(2).TotalScore(), 94.02_yuan);
    EXPECT_TRUE(Bid(0).valid);
    EXPECT_EQ(Bid(0).validMemoStr, u"");
    EXPECT_EQ(Bid(0).bidUnit, u"1公司");

    // What was stored comes back.
    TKvBidGrade again(GetWorkspace().Catalogue());
    again.SetConstructionProject(m_buildProject);
    EXPECT_EQ(again.Calc().basePrice, 927667_yuan);
    EXPECT_EQ(again.Rows()[2].bidPriceScore, 92.02_yuan);
    EXPECT_EQ(again.Rows()[0].creditLevel, u"AA级");
}

TEST_F(BidGrading, SevenValidBidsLeaveOutTheCheapestAndTheDearest)
{
    GetWorkspace().Catalogue().SetValue(m_ids.back(), SummaryColumn::TenderTotal, u"808000"_s);
    m_grade.SetConstructionProject(m_buildProject);
    m_grade.SelectAll();
    m_grade.Calc().controlPrice = 1000000_yuan;
    m_grade.Calc().floatRate = 5_yuan;
    ASSERT_TRUE(m_grade.Calculate());
    // Prices are compared as numbers: 1000000 lies above the band, 808000 within it.
    EXPECT_EQ(m_grade.Calc().validCount, 7);
    EXPECT_EQ(m_grade.Calc().validMinPrice, 808000_yuan);
    // (6173000 − 808000 − 945000) / 5
    EXPECT_EQ(m_grade.Calc().validAvgPrice, 884000_yuan);
    EXPECT_EQ(Bid(7).validMemoStr, u"不参与评标基准价的计算");
    EXPECT_TRUE(Bid(7).valid);
    EXPECT_EQ(Bid(5).validMemoStr, u"不参与评标基准价的计算");
    EXPECT_EQ(Bid(4).validMemoStr, u"");
}

TEST_F(BidGrading, ScoresRunOnePointPerPercentBelowAndThreeAbove)
{
    EXPECT_EQ(PriceScoreOf(100000_yuan, 100000_yuan), 95_yuan);
    EXPECT_EQ(PriceScoreOf(102000_yuan, 100000_yuan), 89_yuan);
    EXPECT_EQ(PriceScoreOf(98000_yuan, 100000_yuan), 93_yuan);
    EXPECT_EQ(CreditScoreOf(u"A级"_s), 4.2_yuan);
    EXPECT_EQ(CreditScoreOf(u"甲级"_s), 3.6_yuan);
    EXPECT_EQ(BidUnitOf(u"示例标段"_s), u"示例标段");
}

TEST_F(BidGrading, RefusesWhatCannotGiveABasePrice)
{
    struct Case
    {
        Currency control;
        Currency rate;
        QString message;
    };
    const Case cases[] = {{0_yuan, 5_yuan, u"招标人控制价不能为空！"_s},
                          {-1_yuan, 5_yuan, u"招标人控制价必须大于0！"_s},
                          {1000000_yuan, 100_yuan, u"下浮率必须小于100%！"_s}};
    for (const Case& refused : cases) {
        m_grade.Calc().controlPrice = refused.control;
        m_grade.Calc().floatRate = refused.rate;
        ExpectWarning(refused.message);
        EXPECT_FALSE(m_grade.Calculate());
        EXPECT_EQ(m_grade.Calc().basePrice, 0_yuan);
    }
}

TEST_F(BidGrading, NoBidInTheBandZeroesEveryScore)
{
    m_grade.Calc().controlPrice = 10000000_yuan;
    ASSERT_TRUE(m_grade.Calculate());
    EXPECT_EQ(m_grade.Calc().basePrice, 0_yuan);
    EXPECT_EQ(Bid(0).bidPriceScore, 0_yuan);
    EXPECT_EQ(Bid(0).creditScore, 0_yuan);
    EXPECT_FALSE(Bid(0).valid);
}

TEST_F(BidGrading, TheWorkbookRanksTheTickedBidsByFormula)
{
    ASSERT_TRUE(m_grade.Calculate());
    const Workbook workbook = BuildBidGradeWorkbook(m_grade);
    ASSERT_EQ(workbook.Sheets().size(), 2u);
    const Worksheet& scores = workbook.Sheets()[0];
    EXPECT_EQ(std::get<QString>(scores.Cell(0, 0).value), u"1标【1公司】");
    EXPECT_EQ(std::get<QString>(scores.Cell(3, 1).value), u"1公司");
    EXPECT_EQ(std::get<QString>(scores.Cell(9, 1).value), u"7公司");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(scores.Cell(10, 1).value));
    // 930000 scores best: 94.25 + 3.6.
    EXPECT_EQ(std::get<SheetFormula>(scores.Cell(7, 5).value), (SheetFormula{u"RANK(E8,E4:E10,0)"_s, 1}));
    EXPECT_EQ(std::get<SheetFormula>(scores.Cell(3, 5).value).text, u"RANK(E4,E4:E10,0)");

    const Worksheet& validity = workbook.Sheets()[1];
    EXPECT_EQ(std::get<double>(validity.Cell(2, 3).value), 1000000);
    EXPECT_EQ(std::get<double>(validity.Cell(3, 3).value), 0.05);
    EXPECT_EQ(std::get<double>(validity.Cell(4, 3).value), 950000);
    EXPECT_EQ(std::get<double>(validity.Cell(2, 6).value), 894167);
    EXPECT_EQ(std::get<double>(validity.Cell(3, 6).value), 927667);
    EXPECT_EQ(std::get<QString>(validity.Cell(12, 4).value), u"×");
    EXPECT_EQ(validity.RowBreaks(), std::vector<int>{13});
    EXPECT_EQ(std::get<double>(validity.Cell(13, 2).value), 6);

    const QString file = HomePath(u"UserData/投标评分"_s);
    ASSERT_TRUE(ExportBidGradeWorkbook(m_grade, file));
    EXPECT_TRUE(QFile::exists(file + u".xls"_s));
    ExpectQuestion(u"已存在相同名称的文件，是否覆盖？"_s, Answer::No);
    EXPECT_FALSE(ExportBidGradeWorkbook(m_grade, file + u".xls"_s));
}

TEST(XlsFormula, RankIsStoredAsTokens)
{
    // tRefV E4, tAreaR E4:E10, tInt 0, tFuncVarV with 3 arguments of function 216.
    const QByteArray expected = QByteArray::fromHex("440300"
                                                    "04c0"
                                                    "250300"
                                                    "0900"
                                                    "04c0"
                                                    "04c0"
                                                    "1e0000"
                                                    "4203d800");
    EXPECT_EQ(CompileXlsFormula(u"RANK(E4,E4:E10,0)"_s).toHex(), expected.toHex());
    EXPECT_THROW(CompileXlsFormula(u"RANK(E4"_s), Error);
    EXPECT_THROW(CompileXlsFormula(u"VLOOKUP(A1,B1:C2,2)"_s), Error);
}

} // namespace
} // namespace kovalt
