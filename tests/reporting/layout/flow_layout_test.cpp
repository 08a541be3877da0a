/*
 * Checks how the rows of a flow report spread over pages, and where totals, areas, merged cells
 * and lines end up as a result. The tests fill the sample template, then read the pages back as
 * column texts, as texts after a prefix, or as cell rectangles. The expected numbers rest on the
 * template's grid: rows start at 140 and are 20 high, and ten of them fill a page unless a case
 * changes that. Tests that edit the model do so between Load and PrepareData, because planning
 * works from the model as it then stands.
 */
#include "platform/sqlite.h"
#include "reporting/layout/sample_report.h"

#include <gmock/gmock.h>

namespace kovalt {

namespace {

using testing::ElementsAre;

class FlowReport : public SampleReport
{
protected:
    /// What follows the prefix on each page.
    QString OnEachPage(QStringView prefix) const
    {
        // A page that lacks the prefix shows up as a dash, so "- - 1275" means a total on the
        // third page alone.
        QStringList texts;
        for (int page = 1; page <= engine.GetPageCount(); ++page)
            texts.append(After(Page(page), prefix));
        return texts.join(u' ');
    }

    // Blank ruled rows count as empty texts: three amounts on a page of ten rows end in a run of
    // seven commas.
    QString Amounts(int page, int left = 400) const { return ColumnTexts(Page(page), left).join(u','); }
};

// Field 5, the name, decides the height of a row.
const QString kWrapping = uR"(行高自动调整="T" 调整判断指标="5")"_s;
// Seventeen characters of 12 pixels fit in the name column, so this takes three lines.
const QString kLongName = u"甲"_s.repeated(17) + u"乙"_s.repeated(17) + u"丙"_s;

TEST_F(FlowReport, SubtotalsOnEveryPageAndTheTotalOnTheLast)
{
    SqlDatabase database;
    engine.DataHooks().OnGetDataConnection = [&] { return &database; };
    Load({.rows = 23}, {});
    engine.Model().Database.Driver = ReportDriver::Sql;
    engine.Model().BillData.Queries.clear();
    engine.Model().FlowData.Queries.front().SQL =
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) SELECT 0, '', '', i FROM n"_s;
    engine.OpenData();
    engine.PrepareData();
    EXPECT_EQ(OnEachPage(u"本页"), u"276 805 194");
    EXPECT_EQ(OnEachPage(u"总计"), u"- - 1275");
    EXPECT_EQ(After(Page(2), u"第"), u" 2 页");
    EXPECT_EQ(After(Page(2), u"共"), u" 3 页");

    // The tail closes up over the totals that a page does not show.
    EXPECT_EQ(RectOf(Page(1), u"编制：").Top, 620);
    // The 23 rows end at 140 + 23 × 20 = 600 and the page total takes the layer down to 620. Page
    // 3 adds the grand total below it, which moves the tail from 620 to 640.
    EXPECT_EQ(RectOf(Page(3), u"总计1275"), (ReportRect{50, 620, 750, 640}));
    EXPECT_EQ(RectOf(Page(3), u"编制：").Top, 640);
}

TEST_F(FlowReport, UnusedRowsAreRuledLeftOutOrClosedUp)
{
    // Page 2 holds 3 of the 13 rows. Ruled or left out, the unused rows keep their room and the
    // total stays at 140 + 200 = 340; closed up, it follows the third row at 140 + 60 = 200.
    const struct
    {
        QString display;
        QString amounts;
        int totalTop;
    } cases[] = {
        {{}, u"11,12,13,,,,,,,"_s, 340},
        {u"[空行显示^F]"_s, u"11,12,13"_s, 340},
        {u"[空行提上^T]"_s, u"11,12,13"_s, 200},
    };
    for (const auto& [display, amounts, totalTop] : cases) {
        Prepare({.display = display}, CountingRows(13));
        EXPECT_EQ(Amounts(2), amounts);
        EXPECT_EQ(RectOf(Page(2), u"本页36").Top, totalTop);
    }
}

TEST_F(FlowReport, PageColumnsFillLeftThenRightAndAreSummedTogether)
{
    // Two page columns of ten rows make 20 rows a page, so page 2 has 21 to 40 and its subtotal of
    // 610 covers both halves. Each half is 350 wide, which puts the amounts at 225 and 575.
    Prepare({.display = u"[分栏数量^2]"_s}, CountingRows(45));
    EXPECT_EQ(Amounts(2, 225), u"21,22,23,24,25,26,27,28,29,30");
    EXPECT_EQ(Amounts(2, 575), u"31,32,33,34,35,36,37,38,39,40");
    EXPECT_EQ(Texts(Page(1)).count(u"工程名称"_s), 2);
    EXPECT_EQ(OnEachPage(u"本页"), u"210 610 215");
    EXPECT_EQ(OnEachPage(u"总计"), u"- - 1035");
}

TEST_F(FlowReport, WrappedRowContinuesOverleafAndIsCountedOnce)
{
    auto rows = CountingRows(12);
    // Rows 2 and 7 need three lines each. Page 1 has ten lines: one for row 1, three for row 2,
    // four for rows 3 to 6, and so two for row 7, whose third line goes overleaf.
    rows[1].name = rows[6].name = kLongName;
    Prepare({.flowAttributes = kWrapping}, rows);

    EXPECT_EQ(RectOf(Page(1), u"2"), (ReportRect{400, 160, 750, 220}));
    EXPECT_EQ(ColumnTexts(Page(1), 190).back(), u"甲"_s.repeated(17) + u'|' + u"乙"_s.repeated(17));
    EXPECT_EQ(ColumnTexts(Page(2), 190).front(), u"丙");
    EXPECT_EQ(Amounts(1), u"1,2,3,4,5,6,7");
    // The leading blank is the continued part of row 7. Its amount is neither printed nor added
    // again, so page 2 sums 8 to 12, which is 50.
    EXPECT_EQ(Amounts(2), u",8,9,10,11,12,,,,");
    EXPECT_EQ(OnEachPage(u"本页"), u"28 50");

    // A line break at the end of a name must not show up as a text or a line of its own.
    rows[0].name = u"备注\r\n"_s;
    Prepare({.flowAttributes = kWrapping}, rows);
    EXPECT_EQ(ColumnTexts(Page(1), 190).front(), u"备注");
}

// A row of 20 holds a line of 12 with its padding (15); one of 48 needs 51, so 3 of the 200 fit a page and each is
// 66.67 high. The totals keep their layers of 20 and shrink their text to them.
TEST_F(FlowReport, RowsGrowToTheirBodyFontAndTotalsShrinkToTheirLayers)
{
    const struct
    {
        int points;
        int pages;
        QString firstPage;
        ReportRect firstRow;
        QString pageTotals;
    } cases[] = {
        {9, 1, u"1,2,3,4,5,6,7,8,9,10"_s, {400, 140, 750, 160}, u"55"_s},
        {36, 4, u"1,2,3"_s, {400, 140, 750, 207}, u"6 15 24 10"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Load({}, CountingRows(10));
        // The fonts are set before the pages are prepared, so the first plan already counts the
        // taller rows.
        engine.ApplyFontSettings(FontPoints({{u"表正文"_s, c.points}, {u"表合计"_s, c.points}}));
        engine.PrepareData();
        ASSERT_EQ(engine.GetPageCount(), c.pages);
        EXPECT_EQ(Amounts(1), c.firstPage);
        EXPECT_EQ(RectOf(Page(1), u"1"), c.firstRow);
        EXPECT_EQ(OnEachPage(u"本页"), c.pageTotals);
        for (int page = 1; page <= c.pages; ++page) {
            ExpectTextInsideCells(Page(page));
            // Rows stretched to fill the body must not push anything past the foot of the page.
            for (const TOutputCellRecord& cell : Page(page).Cells)
                EXPECT_LE(cell.Rect.Bottom, 640) << cell.Text.toStdString(); // the tail under the three totals
        }
    }
}

TEST_F(FlowReport, MergedCellsEndAtPagesAndGroupTotals)
{
    auto rows = CountingRows(14);
    // Rows 13 and 14 form a second group, so the first one runs from page 1 into page 2 and closes
    // there after row 12.
    rows[12].kind = rows[13].kind = u"路面"_s;
    const QString group = ItemXml(
        u"分组汇总对象",
        u"[判断指标ID^4][汇总指标ID^6][分组内容^小计][分组左右位置^0|50][左右位置^50|100][边框^1,0,0|1,0,0|1,0,0|1,0,0]"_s);
    Prepare({.display = u"[空行显示^F]"_s, .kindKeys = u"[合并^T]"_s, .flowExtra = group}, rows);

    EXPECT_EQ(RectOf(Page(1), u"路基"), (ReportRect{50, 140, 190, 340}));
    // The merged cell is cut at the page break and starts again at 140 for rows 11 and 12. The
    // subtotal takes 180 to 200, so 路面 begins at 200.
    EXPECT_EQ(RectOf(Page(2), u"路基"), (ReportRect{50, 140, 190, 180}));
    EXPECT_EQ(RectOf(Page(2), u"路面"), (ReportRect{50, 200, 190, 240}));
    // A group total covers its whole group, not just the part on this page: 78 is the sum of 1 to
    // 12. The page total leaves the group totals out, as 11 + 12 + 13 + 14 = 50.
    EXPECT_EQ(Amounts(2), u"11,12,78,13,14,27");
    EXPECT_EQ(OnEachPage(u"本页"), u"55 50");
}

// The plan of a report stays while it is shown and written, and a large one has hundreds of thousands of rows: it
// holds them and no room for more. 路基 closes after row 6 and 路面 after row 33, so 33 rows take 35 plan rows.
TEST_F(FlowReport, PlanHoldsItsRowsAndNoRoomBeyond)
{
    constexpr int kRows = 33;
    Prepare({}, CountingRows(kRows));
    ASSERT_EQ(engine.Plan().Rows.Rows.size(), size_t{kRows});
    EXPECT_EQ(engine.Plan().Rows.Rows.capacity(), size_t{kRows});
    // One entry more than there are rows, with no growth reserve on top.
    EXPECT_EQ(engine.Plan().FirstLines.capacity(), size_t{kRows + 1});

    auto rows = CountingRows(kRows);
    for (int row = 6; row < kRows; ++row)
        rows[row].kind = u"路面"_s;
    const QString group = ItemXml(u"分组汇总对象", u"[判断指标ID^4][汇总指标ID^6][分组内容^小计][左右位置^50|100]"_s);
    Prepare({.flowExtra = group}, rows);
    const RowPlan& plan = engine.Plan().Rows;
    ASSERT_EQ(plan.Rows.size(), size_t{kRows + 2});
    EXPECT_EQ(plan.Rows.capacity(), plan.Rows.size());
    ASSERT_EQ(plan.GroupTotals.size(), 1u);
    // One entry for each closed group: 1 to 6 add up to 21, and 7 to 33 to 540.
    EXPECT_THAT(plan.GroupTotals[0], ElementsAre(21, 540));
    EXPECT_EQ(plan.GroupTotals[0].capacity(), 2u);
}

TEST_F(FlowReport, EachMasterHasItsOwnPagesHeadingAndTotal)
{
    // Out of order, with an orphan, and with a master that has no rows.
    std::vector<SampleRow> rows{{2, {}, u"涵洞"_s, 500}, {9, {}, u"无主"_s, 7000}};
    for (const SampleRow& row : CountingRows(23))
        rows.push_back(row);
    Prepare({.masters = true, .masterNameType = 97}, rows, {u"甲"_s, u"乙"_s, u"丙"_s});

    // Rows follow the order of their masters, not the order given: 甲 takes three pages for its 23
    // rows, 乙 still gets a page although it has none, and 丙 comes last. Repeated pages of a master
    // are numbered from the second on.
    EXPECT_EQ(OnEachPage(u"范围："), u"甲 甲(1) 甲(2) 乙 丙");
    EXPECT_EQ(OnEachPage(u"本页"), u"55 155 66 0 500");
    EXPECT_EQ(OnEachPage(u"本项"), u"- - 276 0 500");
    // 276 + 0 + 500. The 7000 belongs to master 9, which does not exist, and is counted nowhere.
    EXPECT_EQ(OnEachPage(u"总计"), u"- - - - 776");

    // A text per page is cut at "`" and at line breaks of every kind.
    const std::pair<QString, QString> perPage[] = {{u"上段`下段"_s, u"上段 下段 "_s},
                                                   {u"上段\r\n中段\n下段"_s, u"上段 中段 下段"_s},
                                                   {u"上段\r中段`下段"_s, u"上段 中段 下段"_s}};
    for (const auto& [text, pages] : perPage) {
        Prepare({.masters = true, .masterNameType = 98}, CountingRows(23), {text});
        EXPECT_EQ(OnEachPage(u"范围："), pages) << text.toStdString();
    }
}

TEST_F(FlowReport, OnlyCellsOfItemsPrintedNarrowAreMarkedSo)
{
    Prepare({.kindKeys = u"[窄行输出^T]"_s}, CountingRows(2));
    // The optional tells a missing cell from one that is not narrow, so a text that fails to print
    // cannot pass for false.
    const auto isNarrow = [&](QStringView text) -> std::optional<bool> {
        const auto& cells = Page(1).Cells;
        const auto cell = std::ranges::find(cells, text, &TOutputCellRecord::Text);
        return cell == cells.end() ? std::nullopt : std::optional(cell->Narrow);
    };
    EXPECT_EQ(isNarrow(u"路基"), true);
    EXPECT_EQ(isNarrow(u"项目1"), false);
}

TEST_F(FlowReport, CalculatedFieldThatIsOnlySummedStaysWithItsRows)
{
    const QString doubled = u"<独立字段信息>"_s + ItemXml(u"字段", u"[ID^7][数据类型^5]"_s) +
                            u"</独立字段信息><计算式信息>"_s + ItemXml(u"式", u"[表达式^f(7):=f(6)*2]"_s) +
                            u"</计算式信息>"_s;
    Load({.masters = true, .sections = doubled}, {{0, {}, {}, 1}, {2, {}, {}, 20}, {2, {}, {}, 300}},
         {u"甲"_s, u"乙"_s, u"丙"_s});
    // Every total now sums field 7, which is twice the amount and which no item prints. It must
    // still line up with its master: 丙 gets (20 + 300) × 2 = 640, and 乙, without rows, gets 0.
    for (TSumRec& total : engine.Model().Totals)
        total.Field = engine.Model().FindFieldByID(7);
    engine.PrepareData();

    EXPECT_EQ(OnEachPage(u"本项"), u"2 0 640");
    EXPECT_EQ(OnEachPage(u"总计"), u"- - 642");
}

TEST_F(FlowReport, ClosingAreaThatDoesNotFitGetsAPageOfItsOwn)
{
    // The area takes 120 of the 200 that a page has for rows, which leaves room for four rows.
    // With 14 rows, page 2 has just four and the area follows at 140 + 80 = 220.
    const SampleTemplate sample{.sections = AreaXml(ActiveAreaKind::LastPage, 120, u"说明：完"_s)};
    Prepare(sample, CountingRows(14));
    EXPECT_EQ(OnEachPage(u"说明："), u"- 完");
    EXPECT_EQ(Amounts(2), u"11,12,13,14");
    EXPECT_EQ(RectOf(Page(2), u"说明：完"), (ReportRect{50, 220, 750, 340}));

    // Five rows on page 2 are one too many, so the area moves to a third page, along with the
    // grand total. That page fills the 80 left over with four blank rows.
    Prepare(sample, CountingRows(15));
    EXPECT_EQ(OnEachPage(u"说明："), u"- - 完");
    EXPECT_EQ(OnEachPage(u"总计"), u"- - 120");
    EXPECT_EQ(Amounts(3), u",,,");
}

TEST_F(FlowReport, AreaAtTheEndOfEachMasterShowsItsSumAndItsBillObjects)
{
    // The area has two layers: the sum in the first, and in the second a box with ID 9. The bill
    // object names that box and field 2, which is how the master's name gets into it.
    const QString sections = uR"(<活动区域信息><区域 名称="小结" 类型="1" 高度="40" 层数="2" 下接壤区域="合计">)"_s +
                             ItemXml(u"合计", u"[指标ID^6][类型^2][前缀^小结][上下层^1|1][左右位置^0|100]"_s) +
                             ItemXml(u"表栏", u"[ID^9][上下层^2|1][左右位置^50|100]"_s) +
                             u"</区域></活动区域信息><帐单显示对象信息>"_s +
                             ItemXml(u"显示对象", u"[指标ID^2][表栏ID^9][前缀^签：]"_s) + u"</帐单显示对象信息>"_s;
    auto rows = CountingRows(12);
    rows.push_back({1, {}, {}, 400});
    Prepare({.masters = true, .sections = sections}, rows, {u"甲"_s, u"乙"_s});
    EXPECT_EQ(OnEachPage(u"小结"), u"- 78 400");
    EXPECT_EQ(OnEachPage(u"签："), u"- 甲 乙");
    // The area is 40 high and sits at the foot of the body, from 300 to 340. The box is in its
    // second layer and in the right half of the width, hence 320 and 400.
    EXPECT_EQ(RectOf(Page(2), u"签：甲"), (ReportRect{400, 320, 750, 340}));
}

TEST_F(FlowReport, OpeningAreaPushesRowsToTheNextPage)
{
    Prepare({.sections = AreaXml(ActiveAreaKind::FirstPage, 60, u"说明"_s)}, CountingRows(10));
    // The area takes 60 of the first page, so rows start at 200 and seven fit instead of ten.
    EXPECT_EQ(RectOf(Page(1), u"项目1").Top, 200);
    EXPECT_EQ(Amounts(1), u"1,2,3,4,5,6,7");
    EXPECT_EQ(Amounts(2), u"8,9,10,,,,,,,");
}

TEST_F(FlowReport, ContinuousReportIsOnePageThatEndsWithItsRows)
{
    Prepare({.display = u"[连续显示^T]"_s}, CountingRows(100));
    ASSERT_EQ(engine.GetPageCount(), 1);
    // 100 rows of 20 below 140 end at 2140, and the paper has to grow beyond its usual height to
    // hold the total and the tail.
    EXPECT_EQ(RectOf(Page(1), u"本页5050").Top, 2140);
    EXPECT_GT(engine.BuildAllPages().Paper().PixelHeight(), 2200);
}

TEST_F(FlowReport, BillReportHasAPageForEachRecord)
{
    Load({}, {}, {u"甲"_s, u"乙"_s, u"丙"_s});
    // Without flow fields the report turns into a bill, which prints its records one to a page.
    engine.Model().FlowData.Fields.clear();
    engine.PrepareData();
    EXPECT_EQ(engine.Kind(), ReportKind::Bill);
    EXPECT_EQ(OnEachPage(u"范围："), u"甲 乙 丙");
}

TEST_F(FlowReport, LineAroundTheFlowFollowsItsLastRow)
{
    // The four numbers are percentages for left, right, top and bottom. Left and right are both 0,
    // so the line runs down the left edge, and its end moves up to 200 with the third row.
    const QString line =
        u"<图形信息>"_s + ItemXml(u"图形对象", u"[所属区域^流水|T|0,0,0,100][类型^1]"_s) + u"</图形信息>"_s;
    Prepare({.display = u"[空行提上^T]"_s, .sections = line}, CountingRows(3));
    EXPECT_EQ(Page(1).Graphics.at(0).Rect, (ReportRect{50, 140, 50, 200}));
}

TEST_F(FlowReport, PageWithoutRoomForARowIsAnError)
{
    // An area of 190 on every page leaves 10 for rows of 20. Planning must give up instead of
    // adding pages without end, and leave no pages behind.
    Load({.sections = AreaXml(ActiveAreaKind::EveryPage, 190, {})}, CountingRows(3));
    EXPECT_THROW(engine.PrepareData(), Error);
    EXPECT_EQ(engine.GetPageCount(), 0);
}

} // namespace

} // namespace kovalt
