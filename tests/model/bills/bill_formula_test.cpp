/*
 * Checks amounts given as formulas: how they are read, stored, translated and worked out, and what
 * sets them off again. A formula can refer to a row, which is stored by ID, or to a named base
 * such as the sum of the chapters. Changes of amount, code, mark or place in the tree must reach
 * the formulas that depend on them, and a refused formula must leave the former one working. The
 * budget tests follow the chain of fees from the works to the grand total, including fees on
 * progressive scales shared across a project.
 */
#include "bills_fixture.h"
#include "model/formulas/bills_exprs_graph.h"
#include "projects/catalogue/manage_projects.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

const QString kCycle = u"输入的公式不能被正确计算，因为计算某些变量被循环引用"_s;

TEST_F(Bid, AFeeInChapter100IsLeviedOnTheOtherChapters)
{
    AddBill({.code = u"101-1"_s, .amount = u"5000"_s});
    TKvBillsItem& earthwork = AddBill({.code = u"203-1"_s, .amount = u"1000000"_s, .parentId = Chapter(2)});
    // The fee belongs to chapter 100 and so stays out of its own base: 1000000 × 0.015 = 15000.
    // The memo text holds the formula with the base filled in.
    const int fee = AddBill({.code = u"102-3"_s, .amount = u"={100章以外清单合计}*0.015"_s}).ID();
    EXPECT_EQ(Total(fee), 15000_yuan);
    EXPECT_EQ(Total(FixedBill::Chapters), 1020000_yuan);
    EXPECT_EQ(Bill(fee).Record().MemoStr(), u"1000000*0.015"_s);

    Type(earthwork, u"TotalPrice", u"2000000"_s);
    // The fee doubles with the earthwork: 5000 + 2000000 + 30000 = 2035000.
    EXPECT_EQ(GrandTotal(), 2035000_yuan);
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(GrandTotal(), 2035000_yuan);
    EXPECT_EQ(CellText(fee, u"TotalPrice"), u"={100章以外清单合计}*0.015"_s);
}

TEST_F(Bid, FeesFollowTheCodesAndMarksThatMakeTheirBase)
{
    TKvBillsItem& work = AddBill({.code = u"203-1"_s, .amount = u"1000"_s, .parentId = Chapter(2)});
    const int fee = AddBill({.code = u"102-3"_s, .amount = u"={100章以外清单合计}*0.1+{专项暂定金合计}*0.01"_s}).ID();
    EXPECT_EQ(Total(fee), 100_yuan);
    Type(work, u"IsSpecialInterim", u"True"_s);
    EXPECT_EQ(Total(fee), 110_yuan);
    // The base goes by the code, not by the place in the tree: the bill still lies under chapter 2
    // but drops out of the first base. Only the hundredth for the special sum is left, so the
    // total is 1000 + 10.
    Type(work, u"Code", u"103-1"_s);
    EXPECT_EQ(GrandTotal(), 1010_yuan);
}

TEST_F(Bid, AFormulaFollowsABillIntoAndOutOfItsBase)
{
    const TKvBillsItem& group = AddBill({});
    TKvBillsItem& work = AddBill({.amount = u"1000"_s});
    const int fee = AddBill({.amount = u'=' + Row(group) + u"*0.1"_s, .parentId = Chapter(2)}).ID();
    // Moving down a level makes the bill a child of the group, whose total becomes 1000. Moving up
    // empties the group again, so the fee falls from 100 to 0 and only the 1000 remains.
    ASSERT_TRUE(Command([&] { return work.DownLevel(); }));
    EXPECT_EQ(Total(fee), 100_yuan);
    ASSERT_TRUE(Command([&] { return work.UpLevel(); }));
    EXPECT_EQ(GrandTotal(), 1000_yuan);
}

TEST_F(Bid, ANewBillDoesNotStandInForADeletedOneInAFormula)
{
    TKvBillsItem& fee = AddBill({});
    TKvBillsItem& work = AddBill({.amount = u"1000"_s});
    Type(fee, u"TotalPrice", u'=' + Row(work) + u"*0.1"_s);
    ASSERT_TRUE(Command([&] { return Tree().DeleteNode(&work); }));
    SaveAndReopen();
    AddBill({.amount = u"500"_s});
    // A total of 550 would mean that the formula had taken the new bill for the deleted one.
    EXPECT_EQ(GrandTotal(), 500_yuan);
}

TEST_F(Bid, ACycleIsRefusedAndTheOldFormulaLivesOn)
{
    TKvBillsItem& base = AddBill({.amount = u"100"_s});
    TKvBillsItem& first = AddBill({.amount = u'=' + Row(base) + u"*2"_s});
    const TKvBillsItem& second = AddBill({.amount = u'=' + Row(first) + u"+1"_s});

    ExpectWarning(kCycle);
    Type(first, u"TotalPrice", u'=' + Row(second));
    ExpectWarning(kCycle);
    // This closes the circle through base, although base held a plain number and no formula until
    // now. A formula naming its own row gets a different warning, as the next entry shows.
    Type(base, u"TotalPrice", u'=' + Row(second));
    ExpectWarning(u"节点被循环引用"_s);
    Type(first, u"TotalPrice", u'=' + Row(first));
    // All three amounts survive the refusals: 100 + 200 + 201 = 501. With a base of 10 they become
    // 10 + 20 + 21 = 51, which proves that the old formulas still calculate.
    EXPECT_EQ(GrandTotal(), 501_yuan);

    Type(base, u"TotalPrice", u"10"_s);
    EXPECT_EQ(GrandTotal(), 51_yuan);
    SaveAndReopen();
}

TEST_F(Bid, AMisspeltFormulaIsRefusedAndTheOldOneLivesOn)
{
    const TKvBillsItem& base = AddBill({.amount = u"100"_s});
    TKvBillsItem& fee = AddBill({.amount = u'=' + Row(base) + u"*2"_s});
    // The endings are a dangling operator, an open bracket, full-width brackets, an unknown base,
    // a row far beyond the bill and a stray sign. The warning quotes the formula without its
    // equals sign.
    for (const QString& tail : {u"*"_s, u"*(1+2"_s, u"*（2）"_s, u"+{无此基数}"_s, u"+F9999"_s, u"+@"_s}) {
        ExpectWarning(u"非法表达式"_s + Row(base) + tail);
        Type(fee, u"TotalPrice", u'=' + Row(base) + tail);
        EXPECT_EQ(GrandTotal(), 300_yuan) << qPrintable(tail);
    }
    // With the base at 100 this is √64 × 50 % + 100 / 100 = 4 + 1 = 5.
    Type(fee, u"TotalPrice", u"=SQRT(%1 - 36) * 50%+%1/(%1*2-100)"_s.arg(Row(base)));
    EXPECT_EQ(Total(fee.ID()), 5_yuan);
}

TEST_F(Bid, UndoAndRedoReachTheLiveFormulas)
{
    TKvBillsItem& base = AddBill({.amount = u"100"_s});
    TKvBillsItem& fee = AddBill({.amount = u"7"_s});
    const int id = fee.ID();
    Type(fee, u"TotalPrice", u'=' + Row(base) + u"*2"_s);
    Undo();
    EXPECT_FALSE(fee.HasFormula());
    Redo();
    // From here on the fee is reached only through its ID, because the node itself has been
    // deleted.
    Command([&] { Tree().DeleteNode(&fee); });
    Undo();
    // The restored formula must listen to its base again, not just show its old result: 50 × 2 =
    // 100.
    Type(base, u"TotalPrice", u"50"_s);
    EXPECT_EQ(Total(id), 100_yuan);
}

TEST_F(Bid, ASumLeavesOutItsFormulasOnlyForThoseWithinIt)
{
    AddBill({.amount = u"1000"_s});
    const TKvBillsItem& fee = AddBill({.amount = u"={各章清单合计}*0.1"_s});
    // The chapters are 1000 for the fee, and 1100 for the provisional sum, within one evaluation.
    Type(Bill(FixedBill::ProvisionalSum), u"TotalPrice", u'=' + Row(fee) + u"+{各章清单合计}"_s);
    // 100 + 1100 = 1200, and the grand total adds the chapters once more: 1100 + 1200 = 2300.
    // Sharing a single cached sum between both formulas would make one of them wrong.
    EXPECT_EQ(Total(FixedBill::ProvisionalSum), 1200_yuan);
    EXPECT_EQ(GrandTotal(), 2300_yuan);
}

TEST_F(Bid, FormulasThatEachUseTheTwoBeforeAreWorkedOutOnce)
{
    // Real-time calculation is off so that the whole chain is left to the one Calculate() below.
    Project().SetRealTimeCalc(false);
    AddBill({.amount = u"1"_s});
    const TKvBillsItem* before = &AddBill({.amount = u"={各章清单合计}"_s});
    const TKvBillsItem* last = &AddBill({.amount = u"={各章清单合计}"_s});
    // The new formula is built from both pointers before either moves; then last takes the new
    // bill and before takes the old last. The first three bills are set up by hand and the loop
    // adds one for each count. Evaluating every reference afresh would grow exponentially with the
    // length of the chain, so each result has to be reused.
    for (int count = 3; count <= 50; ++count)
        before = std::exchange(last, &AddBill({.amount = u'=' + Row(*before) + u'+' + Row(*last)}));
    Calculate();
    EXPECT_EQ(last->GetTotalPriceValue(), 12586269025_yuan); // the fiftieth Fibonacci number
}

TEST_F(Bid, FormulaTextsAreTranslatedBothWays)
{
    const TKvBillsExprsGraph& graph = Bills().Graph();
    // Known names are found despite spaces inside the braces and even within an unclosed brace.
    // Unknown names and open braces pass through unchanged.
    EXPECT_EQ(graph.DisplayToStored(u"{ 定额建安费 }*2+{a{总用电量}+{建安费}+{b"_s), u"@523*2+{a@520+{建安费}+{b"_s);
    // Row references ignore case. Row 0, a row beyond the end and a bare F are left as text.
    EXPECT_EQ(graph.ResolveRowReferences(u"f2+F0+F999+F"_s), u"@%1+F0+F999+F"_s.arg(Chapter(1)));
    EXPECT_EQ(graph.StoredToDisplay(u"=@523+@%1+@777+@"_s.arg(Chapter(1))), u"={定额建安费}+F2+@777+@"_s);
}

TEST_F(Budget, TheFeesOfANewBudgetBuildOnTheWorks)
{
    Calculate();
    EXPECT_EQ(GrandTotal(), 0_yuan);

    // Leaves the fees that depend on no table of rates.
    for (TKvBillsItem* item : Tree().Nodes()) {
        if (CellText(item->ID(), u"TotalPrice").contains(QRegularExpression(u"管理费|信息化|监理|审查|前期"_s)))
            Type(*item, u"TotalPrice", {});
    }
    AddBill({.amount = u"1000000"_s});
    Type(Bill(FixedBill::SiteConstruction), u"TotalPrice", u"={定额建安费(不含专项费用)}*0.05"_s);
    Project().Property().SetRaiseYear(3);
    Project().Property().SetRaiseRateByYear(0.1);
    Calculate();

    // The works are 1000000 + 5 % = 1050000, and the safety fee is 1.5 % of that.
    EXPECT_EQ(Total(FixedBill::SafetyFee), 15750_yuan); // of 1050000
    EXPECT_EQ(Total(FixedBill::BuildingWorks), 1065750_yuan);
    EXPECT_EQ(Total(FixedBill::OtherCosts), 426_yuan + 4263_yuan);  // trial run and insurance
    EXPECT_EQ(Total(FixedBill::BasicReserve), 32113_yuan);          // 3 % of 1070439
    // Three years at 10 % give 1.1² − 1 = 0.21, so the first year is not raised.
    EXPECT_EQ(Total(FixedBill::Reserve), 32113_yuan + 223808_yuan); // 21 % of the works, 223807.5
    EXPECT_EQ(GrandTotal(), 1326360_yuan);
    EXPECT_EQ(Project().Property().GetCacheProgressiveBase1(), 1000000_yuan);
    EXPECT_EQ(Project().Property().GetCacheProgressiveBase2(), 1065750_yuan);

    // The loan base includes the added costs: 1326360 + 40 = 1326400, the same in both base modes.
    Type(Bill(FixedBill::AddedCosts), u"TotalPrice", u"40"_s);
    for (const int baseMode : {0, 1}) {
        Project().Property().SetBuildLoanBaseMode(baseMode);
        Project().Property().SetBuildLoanExpMode(0);
        EXPECT_EQ(Bills().GetBuildLoanBase(), 1326400_yuan) << baseMode;
    }
}

TEST_F(Budget, ProgressiveFeesFollowTheirScaleAloneOrAsAShareOfTheWholeProject)
{
    constexpr int kSampleScale = 4;
    AddBill({.amount = u"8000000"_s});
    Type(Bill(FixedBill::SafetyFee), u"TotalPrice", {});
    std::vector<int> fees{FixedBill::SiteConstruction};
    for (int function = 582; function <= 586; ++function)
        fees.push_back(AddBill({.amount = u"=@%1"_s.arg(function), .parentId = FixedBill::OtherCosts}).ID());
    // Calculates first and then lists the fees in the order of the vector, the site fee in front.
    const auto totals = [&] {
        Bills().CalculateAll();
        QStringList amounts;
        for (const int id : fees)
            amounts << Total(id).ToString();
        return amounts.join(u' ');
    };

    // The site fee is 500 万 at 5.3 % and 300 万 at 4.2 %; the others are levied on the works with it, 839.1 万.
    Project().Property().SetIsNewProgressiveFee(false);
    Project().Property().SetBuildManageFeeFileID(kSampleScale);
    // 5000000 × 5.3 % + 3000000 × 4.2 % = 265000 + 126000 = 391000, which brings the works to
    // 8391000.
    EXPECT_EQ(totals(), u"391000 368858 45260 231384 6713 241557"_s);

    // The section is half of its construction project, whose coefficient of 1.2 raises the owner's fee alone.
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const int road = BuildProjectID();
    Project().Property().SetIsNewProgressiveFee(true);
    // The section gives up its own scale, and the one set on the construction project in the
    // catalogue takes over.
    Project().Property().SetBuildManageFeeFileID(-1);
    catalogue.SetProgressiveFileID(road, kSampleScale);
    catalogue.SetGatherCoe(road, 1.2);
    catalogue.SetSiteConstructType(road, 1);
    catalogue.SetGatherOtherFeeMode(road, 1);
    // Keeps hold of this section while the twin is created, so that it can be made current again.
    TKvProject& own = Project();
    const int twin = NewProject(ProjectType::Budget, u"B标"_s).BaseData().GetManagerRecordID();
    SetCurrentProject(own);
    // The twin is never calculated; its bases are entered straight into the catalogue. The second
    // one is 8000000 plus the site fee of 339500 that each half is expected to bear.
    catalogue.SetValue(twin, SummaryColumn::ProgressiveBase1, u"8000000"_s);
    catalogue.SetValue(twin, SummaryColumn::ProgressiveBase2, u"8339500"_s);
    // The catalogue has to learn of the new site fee, which is part of the other fees' base.
    Save();
    Calculate();
    Save();
    EXPECT_EQ(totals(), u"339500 378222 38272 205130 6505 225988"_s);
}

TEST_F(Budget, TheInterestNeverRestsOnItself)
{
    AddBill({.amount = u"1000"_s});
    // The interest bill refers to the very interest it should supply. With 1000 of works present,
    // the 0 does not come from an empty budget, and it has to hold in both modes.
    Type(Bill(FixedBill::LoanInterest), u"TotalPrice", u"={建设期贷款利息}"_s);
    for (const int mode : {0, 1}) {
        Project().Property().SetBuildLoanCalcMode(mode);
        Calculate();
        EXPECT_EQ(Total(FixedBill::LoanInterest), 0_yuan);
    }
}

TEST_F(Budget, PredefinedFormulasAreGuardedAndDescribed)
{
    // Answering Cancel keeps the predefined formula, which is then read from the store after
    // saving.
    ExpectQuestion(u"该项目是系统预定义项"_s, Answer::Cancel);
    Type(Bill(FixedBill::BudgetGrandTotal), u"TotalPrice", u"5"_s);
    Save();
    const TKvExprsData& store = Project().ExprsData();
    EXPECT_EQ(store.GetExpr(AmountFormulaKey(FixedBill::BudgetGrandTotal), ExprText::Exprs1),
              u"{第一至四部分合计}+{建设期贷款利息}+{其他新增费用}"_s);
    EXPECT_EQ(Bill(FixedBill::SiteConstruction).Record().Type(), 10001);

    Bills().RefreshFormulaTotals();
    // Refreshing must not give these bills a formula, either on the node or in the store.
    for (const int id : {17, 18, 19})
        EXPECT_FALSE(Bill(id).HasFormula() || store.HasExpr(AmountFormulaKey(id)));
}

} // namespace
} // namespace kovalt
