/*
 * Grades small bill trees against the fixture's item library and checks the hint, the standard
 * grade and the deduction left in the bill records. The usual path adds bills with Under, runs
 * GradeAll and reads the results through Graded; marks and ignores then change the same records,
 * so the order of statements within a test matters. Two tests swap in a damaged library and expect
 * a refusal. The last one calls the rule functions directly, without a project.
 */
#include "grading_fixture.h"

#include "data/history/operation_manager.h"

namespace kovalt {
namespace {

using Bills = TKvBillsRecord;

class BillsGrading : public GradingProject
{
protected:
    // A failed ASSERT in a helper ends the helper, not the test, so the expectations after the
    // call still run.
    void GradeAll() { ASSERT_TRUE(Grading().GradeBills(true)); }
    TKvBillsItem& Works() const { return Bill(101); }
    TKvBillsItem& Roadbed() const { return Bill(102); }
};

TEST_F(BillsGrading, DeductionsStopAtTheStandardGradeAndAnIgnoredErrorStaysThroughARegrade)
{
    TKvBillsItem& road = Under(Works(), u"10101"_s, u"临时便道"_s, u"m"_s);
    GradeAll();
    // Name, unit and quantity are all wrong. The missing quantity alone costs 1, so the sum passes
    // the standard grade of 1 and is cut to it.
    EXPECT_EQ(Graded(road).StandardGrade(), 1);
    EXPECT_EQ(Graded(road).DeductGrade(), -1);
    EXPECT_EQ(Graded(road).ErrorHint(), u"名称错误；单位错误；设计数量1遗漏");
    EXPECT_EQ(Graded(road).RightName(), u"临时道路");
    EXPECT_EQ(Graded(road).RightUnits(), u"km");
    EXPECT_EQ(Graded(road).NameErrorFlag(), 1);

    // The name's 0.5 is given back from the capped -1. A fresh count of the two errors left would
    // reach -1 again, so the -0.5 after the regrade shows that the user's figure was kept.
    Grading().IgnoreGradeError(road, GradeError::Name);
    EXPECT_EQ(Graded(road).DeductGrade(), -0.5);
    EXPECT_EQ(Graded(road).ErrorHint(), u"单位错误；设计数量1遗漏");
    EXPECT_TRUE(Graded(road).UserModified());

    GradeAll();
    EXPECT_EQ(Graded(road).DeductGrade(), -0.5);
    EXPECT_EQ(Graded(road).ErrorHint(), u"单位错误；设计数量1遗漏");

    Grading().ClearUserFlags();
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"清除锁定");
    GradeAll();
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"清单评分");
    EXPECT_EQ(Graded(road).DeductGrade(), -1);
    // One undo takes back the regrade alone; clearing the flags had left the -0.5 standing.
    Undo();
    EXPECT_EQ(Graded(road).DeductGrade(), -0.5);
}

TEST_F(BillsGrading, DepthBeyondTheLibraryIsInheritedAndCostsNothingByItself)
{
    TKvBillsItem& road = Under(Works(), u"10101"_s, u"临时道路"_s, u"km"_s, u"1"_s);
    // The library ends at 10101, so this bill has no standard line to differ from, and its child
    // is superscale through it.
    TKvBillsItem& deeper = Under(road, u"1010101"_s, u"便道甲"_s, u"km"_s, u"1"_s);
    TKvBillsItem& deepest = Under(deeper, u"1"_s, u"子目"_s, {});
    GradeAll();
    EXPECT_EQ(Graded(road).ErrorHint(), u"");
    EXPECT_TRUE(Graded(deeper).IsSuperscale());
    EXPECT_EQ(Graded(deeper).ErrorHint(), u"深度超出");
    EXPECT_EQ(Graded(deeper).DeductGrade(), 0);
    // 单位遗漏 −0.5 and the missing quantity −1 stop at the grade of 1.
    EXPECT_TRUE(Graded(deepest).IsSuperscale());
    EXPECT_EQ(Graded(deepest).ErrorHint(), u"深度超出；单位遗漏；设计数量1遗漏");
    EXPECT_EQ(Graded(deepest).DeductGrade(), -1);
}

TEST_F(BillsGrading, RepeatedLinesAndAllBelowThemAreMarkedAndNotLookedUp)
{
    std::vector<TKvBillsItem*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(&Under(Roadbed(), u"10202"_s, u"路基挖方"_s, u"m3/m"_s, u"1"_s));
        // The standard unit m3/m wants two quantities; without the second, the first line would
        // get a hint of its own.
        Type(*lines.back(), u"DesignQuantity2", u"1"_s);
    }
    // The code x is not in the library, yet the child shows just its parent's repeat and no error
    // from a lookup.
    TKvBillsItem& child = Under(*lines[1], u"x"_s, u"不在库中"_s, u"m"_s, u"1"_s);
    GradeAll();
    EXPECT_EQ(Graded(*lines[0]).ErrorHint(), u"");
    for (const TKvBillsItem* repeated : {lines[1], lines[2], &child}) {
        EXPECT_EQ(Graded(*repeated).ErrorHint(), u"重行");
        EXPECT_EQ(Graded(*repeated).DeductGrade(), -0.5);
    }
}

TEST_F(BillsGrading, TwoDesignQuantitiesAreAskedForByTheStandardUnit)
{
    // The bill says m3, but the library's m3/m decides, so a second quantity is missed.
    TKvBillsItem& cut = Under(Roadbed(), u"10202"_s, u"路基挖方"_s, u"m3"_s, u"1"_s);
    TKvBillsItem& misplaced = Under(Works(), u"10101"_s, u" 临时道路 "_s, u"KM"_s);
    Type(misplaced, u"DesignQuantity2", u"2"_s);
    GradeAll();
    EXPECT_EQ(Graded(cut).ErrorHint(), u"单位错误；设计数量2遗漏");
    EXPECT_EQ(Graded(cut).DeductGrade(), -1);
    // Blanks and case make no error.
    EXPECT_EQ(Graded(misplaced).ErrorHint(), u"设计数量位置错误");
}

TEST_F(BillsGrading, MissingLinesAreWorthTheirPointsAndAMarkIsReplacedNotAdded)
{
    TKvBillsItem& road = Under(Works(), u"10101"_s, u"临时道路"_s, u"km"_s, u"1"_s);
    GradeAll();
    // Three missing lines raise the standard grade as well as the deduction: 1 + 3 = 4, and -3.
    Grading().MarkGradeError(road, GradeError::MissingChildren, 3);
    EXPECT_EQ(Graded(road).ErrorHint(), u"漏子项(漏3行)");
    EXPECT_EQ(Graded(road).StandardGrade(), 4);
    EXPECT_EQ(Graded(road).DeductGrade(), -3);

    const int steps = Project().OpManager().UndoCount();
    // The new count replaces the old one in a single undo step: 1 + 2 = 3, not 4 + 2.
    Grading().MarkGradeError(road, GradeError::MissingChildren, 2);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps + 1);
    EXPECT_EQ(Graded(road).ErrorHint(), u"漏子项(漏2行)");
    EXPECT_EQ(Graded(road).StandardGrade(), 3);
    EXPECT_EQ(Graded(road).DeductGrade(), -2);
    EXPECT_EQ(Graded(road).LostChildrenCount(), 2);

    // The same mark set twice costs 0.5 once, and a count of 0 leaves no mark: -2 - 0.5 = -2.5.
    Grading().MarkGradeError(road, GradeError::RepeatedLine);
    Grading().MarkGradeError(road, GradeError::RepeatedLine);
    Grading().MarkGradeError(road, GradeError::MissingBefore, 0);
    EXPECT_EQ(Graded(road).ErrorHint(), u"漏子项(漏2行)；重行");
    EXPECT_EQ(Graded(road).DeductGrade(), -2.5);

    Grading().IgnoreGradeError(road, GradeError::MissingChildren);
    EXPECT_EQ(Graded(road).ErrorHint(), u"重行");
    EXPECT_EQ(Graded(road).StandardGrade(), 1);
    EXPECT_EQ(Graded(road).DeductGrade(), -0.5);
}

TEST_F(BillsGrading, ALibraryThatIsNoDatabaseChangesNoBill)
{
    TKvBillsItem& road = Under(Works(), u"10101"_s, u"临时便道"_s, u"m"_s);
    Libraries().SetItemLibPath(WriteHomeFile(u"Data/broken.dat"_s, "no database"));
    ExpectWarning(u"不是有效的标准清单库"_s);
    EXPECT_FALSE(Grading().GradeBills(true));
    // Null rather than 0 shows that no grade was ever written to the bill.
    EXPECT_TRUE(Graded(road).IsNull(Bills::Col::StandardGrade));
    EXPECT_EQ(Graded(road).ErrorHint(), u"");
}

TEST_F(BillsGrading, ALibraryWithARingOfParentsIsNamedAndGradesNoBill)
{
    // Rows 12 and 121 name each other as parent, so neither can be reached from row 1.
    BuildLibrary(u"Data/ring.dat"_s, u"ID,ParentID,NextID,Code,B_Code,Name,Unit\n"
                                     u"1,-1,-1,1,,第一部分 建筑安装工程费,公路公里\n"
                                     u"12,121,-1,102,,路基工程,km\n"
                                     u"121,12,-1,10202,,路基挖方,m3/m"_s);
    Libraries().SetItemLibPath(HomePath(u"Data/ring.dat"_s));
    TKvBillsItem& cut = Under(Roadbed(), u"10202"_s, u"路基挖方"_s, u"m3/m"_s);
    ExpectWarning(u"标准清单库[%1]已损坏"_s.arg(HomePath(u"Data/ring.dat"_s)));
    EXPECT_FALSE(Grading().GradeBills(true));
    EXPECT_TRUE(LastMessage().text.contains(u"102 路基工程\n10202 路基挖方"_s)) << LastMessage().text.toStdString();
    EXPECT_FALSE(Graded(cut).IsSuperscale());
    EXPECT_EQ(Graded(cut).ErrorHint(), u"");
}

TEST_F(BillsGrading, TheCurrentBillIsGradedWithWhatLiesBelowIt)
{
    TKvBillsItem& road = Under(Works(), u"10101"_s, u"临时便道"_s, u"m"_s);
    // This name differs from the library's 路基挖方, so the empty hint below shows that grading stayed
    // within Works.
    TKvBillsItem& cut = Under(Roadbed(), u"10202"_s, u"挖方"_s, u"m3/m"_s);
    ASSERT_TRUE(Grading().GradeBills(false, &Works()));
    EXPECT_EQ(Graded(road).DeductGrade(), -1);
    EXPECT_EQ(Graded(cut).ErrorHint(), u"");
}

TEST(GradeRules, StandardGradesAndCodesOfNumberedItems)
{
    EXPECT_EQ(StandardGradeOf(u"1-4"_s, {}), 1.5_yuan);
    EXPECT_EQ(StandardGradeOf(u" 1-2-1-6-3 "_s, {}), 1.5_yuan);
    EXPECT_EQ(StandardGradeOf(u"1-5-5-2-2-1-6"_s, {}), 1.5_yuan);
    EXPECT_EQ(StandardGradeOf(u"1-5-5-2"_s, {}), 1_yuan);
    // Codes are compared by whole segments: 1-45 does not lie below 1-4 and gets 1, not 1.5.
    EXPECT_EQ(StandardGradeOf(u"1-45"_s, {}), 1_yuan);
    EXPECT_EQ(StandardGradeOf(u"1-4"_s, u"203-1"_s), 2_yuan);

    const QStringList prefixes = {u"2-3-5"_s};
    // The segment after the prefix becomes 1 and the rest is kept, so 4-2 turns into 1-2. The code
    // 2-3-50-4 merely begins with the same characters and gives an empty result.
    EXPECT_EQ(ResolveXXCode(prefixes, u"2-3-5-4-2"_s), u"2-3-5-1-2");
    EXPECT_EQ(ResolveXXCode(prefixes, u"2-3-5-4"_s), u"2-3-5-1");
    EXPECT_EQ(ResolveXXCode(prefixes, u"2-3-50-4"_s), u"");

    EXPECT_TRUE(IsNameExempt(u"k0+000桥"_s));
    EXPECT_TRUE(IsNameExempt(u"××大桥"_s));
    EXPECT_FALSE(IsNameExempt(u"大桥"_s));
    EXPECT_EQ(RemoveHintText(u"名称错误；单位错误；重行"_s, u"单位错误"_s), u"名称错误；重行");
    EXPECT_EQ(RemoveHintText(u"名称错误；单位错误"_s, u"名称错误"_s), u"单位错误");
}

} // namespace
} // namespace kovalt
