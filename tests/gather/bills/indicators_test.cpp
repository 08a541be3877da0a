/*
 * Gathers indicator sheets from query files and checks the figures, the limits put on a query and
 * the user's way to stop one. A test writes SQL into a file in the Data folder, calls the matching
 * GatherIndicators method for the chosen sections, and reads the resulting sheet from the module.
 * The file has to be written before the call, as the gathering reads its query from there. Amounts
 * in the 00 query are in 万元, while the prices worked out from them are in yuan.
 */
#include "gather/gather_fixture.h"
#include "support/escaping_progress.h"

#include "foundation/messages/progress.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"

#include <QFile>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class Indicators : public GatherFixture
{
protected:
    // Gives each test a new budget project before its body runs.
    void SetUp() override { NewProject(ProjectType::Budget, u"A标"_s); }

    // Replaces the whole file with the SQL as UTF-8. The file is closed when out goes out of
    // scope, so the text is complete before the caller gathers. The return type must stay void
    // because ASSERT_TRUE returns from the function.
    static void WriteQuery(const QString& file, const QString& sql)
    {
        QFile out(GetAppPath() + u"Data/"_s + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(sql.toUtf8());
    }

    // Makes one SELECT, to be joined with others by UNION ALL. The three texts fill %1 to %3 in
    // one call, then the amount fills %4 and the serial number %5, so the order of the arg calls
    // matters. Texts go between single quotes as they are and must not contain one.
    static QString Row00(const QString& code, const QString& unionValue, const QString& infoQty, double amount,
                         int serialNo)
    {
        return u"SELECT '%1' AS Code, '名称' AS Name, 'km' AS Unit, '%3' AS InfoQty, '' AS InfoQty2, %4 AS "
               u"ProjEcoLine, "
               "'' AS MemoStr, '%2' AS UnionValue, %5 AS SerialNo"_s.arg(code, unionValue, infoQty)
                   .arg(amount)
                   .arg(serialNo);
    }

    // Reads the field from the first row with this UnionValue. "(none)" means no such row, which
    // keeps it apart from a row whose field is empty.
    QString Sheet00(const QString& unionValue, const QString& field)
    {
        GatherTable& sheet = Module().ZB();
        for (TlmDataRecord* row : sheet.Rows()) {
            if (sheet.Text(*row, u"UnionValue"_s) == unionValue)
                return sheet.Get(*row, field).ToString();
        }
        return u"(none)"_s;
    }
};

TEST_F(Indicators, AmountPerUnitAndTheShareOfBridgesAndTunnels)
{
    WriteQuery(u"ZhiBiao00.dat"_s,
               QStringList{Row00(u"1"_s, u"1"_s, u"10"_s, 0, 1), Row00(u"2"_s, u"BRIDGELENGTH"_s, u"1.2"_s, 0, 2),
                           Row00(u"3"_s, u"TUNNELLENGTH"_s, u"0.8"_s, 0, 3),
                           Row00(u"4"_s, u"BRIDGERATIO"_s, u""_s, 0, 4), Row00(u"102"_s, u"102"_s, u"2.5"_s, 150, 2000)}
                   .join(u" UNION ALL "));
    ASSERT_TRUE(Module().GatherIndicators00(BuildProjectID(), AllSections()));
    // 150 万元 is 1,500,000 yuan, and over a quantity of 2.5 that is 600,000.
    EXPECT_EQ(Sheet00(u"102"_s, u"ProjPrice"_s), "600000");
    // Bridges and tunnels together over the route length: (1.2 + 0.8) / 10 is 20 %.
    EXPECT_EQ(Sheet00(u"BRIDGERATIO"_s, u"InfoQty"_s), "20");
}

// A bills list's grand total is its bill 9; its bill 8 is the provisional sum. 100 万元 of a grand total of
// 10,000,000 yuan is 10 %.
TEST_F(Indicators, TheSharesOfABillsListAreOfItsGrandTotal)
{
    NewProject(ProjectType::Bills, u"清单标"_s);
    SetFigures(Bill(FixedBill::GrandTotal), {10000000});
    // Taken of this sum by mistake, the share would come out as 100 instead of 10.
    SetFigures(Bill(FixedBill::ProvisionalSum), {1000000});
    WriteQuery(u"ZhiBiao00.dat"_s, Row00(u"102"_s, u"102"_s, u"2.5"_s, 100, 2000));
    // The last section collected is the bills list just made; it is marked as selected and handed
    // over alone.
    TProjChapterSum bills = CollectSections(GetWorkspace().Catalogue(), BuildProjectID()).back();
    bills.selected = true;
    ASSERT_TRUE(Module().GatherIndicators00(BuildProjectID(), {bills}));
    EXPECT_EQ(Sheet00(u"102"_s, u"Proportion"_s), "10");
}

TEST_F(Indicators, ARouteOfNoLengthLeavesTheRatioEmpty)
{
    WriteQuery(u"ZhiBiao00.dat"_s,
               QStringList{Row00(u"1"_s, u"1"_s, u"0"_s, 0, 1), Row00(u"2"_s, u"BRIDGELENGTH"_s, u"1.2"_s, 0, 2),
                           Row00(u"3"_s, u"TUNNELLENGTH"_s, u"0.8"_s, 0, 3),
                           Row00(u"4"_s, u"BRIDGERATIO"_s, u"x"_s, 0, 4)}
                   .join(u" UNION ALL "));
    ASSERT_TRUE(Module().GatherIndicators00(BuildProjectID(), AllSections()));
    // A length of 0 cannot be divided by, so the ratio is emptied, and the "x" that the query
    // supplied must not remain.
    EXPECT_EQ(Sheet00(u"BRIDGERATIO"_s, u"InfoQty"_s), "");
}

TEST_F(Indicators, AStageShowsItsQuantityAndItsSecondOne)
{
    WriteQuery(u"ZhiBiao04.dat"_s, u"SELECT '101' AS Specs, '路基' AS Name, 'km' AS Unit, '101' AS UnionValue, "
                                   "1 AS SerialNo, 80 AS Quantity, '75' AS DesignQty2"_s);
    SectionList sections = AllSections();
    // Kind 2 sends the quantities to the second display column, leaving "0" in the first. The
    // change is made to this test's own list.
    sections.front().columnKind = 2;
    ASSERT_TRUE(Module().GatherIndicators04(BuildProjectID(), sections));
    GatherTable& sheet = Module().ZB04();
    // Stops the test here if there is no row, before Row(0) is read.
    ASSERT_EQ(sheet.RowCount(), 1);
    EXPECT_EQ(sheet.Text(sheet.Row(0), u"QtyDisplay2"_s), "80/75");
    EXPECT_EQ(sheet.Text(sheet.Row(0), u"QtyDisplay1"_s), "0");
}

TEST_F(Indicators, AQueryThatWouldChangeTheSectionIsRefused)
{
    SqlDatabase& database = Project().GetConnection();
    // Flushed before counting, so that rows still waiting to be written cannot change the count
    // later and look like the query's doing.
    Project().BaseData().FlushData();
    const Variant bills = database.QueryValue(u"SELECT COUNT(*) FROM Bills");
    for (const QString& sql : {u"DELETE FROM Bills"_s, u"ATTACH DATABASE 'x.db' AS x"_s}) {
        SCOPED_TRACE(sql.toStdString());
        WriteQuery(u"ZhiBiao00.dat"_s, sql);
        // ATTACH would leave the number of bills alone even if it ran, so for that statement the
        // thrown Error is the telling check.
        EXPECT_THROW(Module().GatherIndicators00(BuildProjectID(), AllSections()), Error);
        EXPECT_EQ(database.QueryValue(u"SELECT COUNT(*) FROM Bills"), bills);
    }
}

TEST_F(Indicators, AQueryIsBoundInEachStepAndLeavesNoTableBehind)
{
    // The first text, 300,000,000 characters, is over 256 MB by itself. The second, 100,000,000,
    // is well under it and must still be refused, so the limit covers more than the length of the
    // text.
    for (const QString& sql :
         {u"SELECT printf('%.*c', 300000000, 'x') AS Code"_s, u"SELECT printf('%.*c', 100000000, 'x') AS Code"_s}) {
        WriteQuery(u"ZhiBiao00.dat"_s, sql);
        EXPECT_THAT([&] { Module().GatherIndicators00(BuildProjectID(), AllSections()); },
                    ThrowsMessage<Error>(HasSubstr("指标查询ZhiBiao00.dat占用内存超过256 MB")));
    }
    WriteQuery(u"ZhiBiao00.dat"_s, u"CREATE TEMP TABLE Kept AS SELECT 1 AS Code"_s);
    // The result is not checked, but an exception would fail the test: the statement may run, as
    // long as its table is gone afterwards.
    Module().GatherIndicators00(BuildProjectID(), AllSections());
    EXPECT_FALSE(Project().GetConnection().TableExists(u"Kept"));
}

// A report that gathers the indicators shows the progress window and lets the user stop: a query that never ends
// ends at Esc, as a report's own queries do.
TEST_F(Indicators, EscEndsAnIndicatorQueryThatNeverEnds)
{
    // The recursion has no end condition, so COUNT(*) never delivers its row and the query can end
    // only by being interrupted.
    WriteQuery(u"ZhiBiao00.dat"_s, u"SELECT * FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                   "SELECT COUNT(*) AS Code FROM n)"_s);
    // Declared before the two scopes so that it is destroyed after them.
    EscapingProgress progress;
    const ProgressDisplayScope shown(progress);
    const ProgressScope reading(100, u"正在读取报表数据，请稍候>>>"_s);
    AllowProgressCancel();
    // Stopping by the user raises Abort, not the Error of a refused query. Were the key ignored,
    // this call would not return.
    EXPECT_THROW(Module().GatherIndicators00(BuildProjectID(), AllSections()), Abort);
    EXPECT_GT(progress.polls, EscapingProgress::kPollsBeforeEscape);
}

TEST_F(Indicators, TheShippedQueriesReadASection)
{
    // No query is written here, so the ones already in the Data folder run. An amount of 250,000
    // over a quantity of 2.5 gives the price of 100,000.
    SetFigures(Bill(102), {250000, 2.5});
    ASSERT_TRUE(Module().GatherIndicators00(BuildProjectID(), AllSections()));
    EXPECT_EQ(Sheet00(u"102"_s, u"ProjPrice"_s), "100000");
    EXPECT_EQ(Sheet00(u"102"_s, u"MemoStr"_s), "示例");
    EXPECT_TRUE(Module().GatherIndicators03A(BuildProjectID(), AllSections()));
    EXPECT_TRUE(Module().GatherIndicators03B(BuildProjectID(), AllSections()));
    EXPECT_EQ(Module().ZB03B().Get(Module().ZB03B().Row(0), u"ProjectID"_s), 1);
    EXPECT_TRUE(Module().GatherIndicators04(BuildProjectID(), AllSections()));
    EXPECT_GT(Module().ZB04().RowCount(), 0);
}

} // namespace
} // namespace kovalt
