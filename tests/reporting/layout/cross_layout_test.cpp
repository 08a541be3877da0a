#include "reporting/layout/sample_report.h"

namespace kovalt {

namespace {

constexpr int kNumbers = 50, kNames = 120, kRowTotals = 260, kFirstColumn = 330, kColumnWidth = 140;

class CrossReport : public SampleReport
{
protected:
    /// Rows 甲, 乙, 丙 (which sort as 丙, 甲, 乙) by the columns A to D, given backwards. 乙 has nothing under B.
    void PrepareGrid(SampleTemplate sample)
    {
        std::vector<SampleRow> rows;
        for (int column = 4; column >= 1; --column) {
            for (const auto& [name, base] : {std::pair(u"乙"_s, 30), {u"甲"_s, 20}, {u"丙"_s, 10}}) {
                if (base + column != 32)
                    rows.push_back({0, QChar(u'A' + column - 1), name, static_cast<double>(base + column)});
            }
        }
        Prepare(sample, rows);
    }

    QString Column(int page, int left) const { return ColumnTexts(Page(page), left).join(u','); }

    QString Headings(int page) const
    {
        QStringList texts;
        for (const TOutputCellRecord& cell : Page(page).Cells) {
            if (cell.Rect.Top == 110 && cell.Rect.Left >= kFirstColumn && cell.InWorkbook)
                texts.append(cell.Text);
        }
        return texts.join(u',');
    }
};

TEST_F(CrossReport, ColumnPagesComeFirstAndTotalsSpanThem)
{
    PrepareGrid({.rows = 2, .cross = uR"(横向统计="T")"_s});
    ASSERT_EQ(engine.GetPageCount(), 4);
    EXPECT_EQ(Headings(1), u"A,B,C");
    EXPECT_EQ(Headings(2), u"D,合计,");
    EXPECT_EQ(Column(1, kNames), u"丙,甲");
    EXPECT_EQ(Column(1, kFirstColumn), u"11,21");
    EXPECT_EQ(Column(1, kRowTotals), u"50,90");
    EXPECT_EQ(Column(2, kFirstColumn + kColumnWidth), u"50,90");

    EXPECT_EQ(Column(3, kNumbers), u"3,");
    EXPECT_EQ(Column(3, kFirstColumn + kColumnWidth), u",");
    EXPECT_EQ(Column(4, kFirstColumn + kColumnWidth), u"98,");

    // Preparing again must not add the totals again.
    engine.PrepareData();
    EXPECT_EQ(Column(4, kFirstColumn + kColumnWidth), u"98,");
}

// Fonts given after the pages were planned plan them again: a row of 20 holds a line of 12 with its padding, while
// one of 48 needs 51, so the 80 of four rows hold one row, and each row of the grid needs pages of its own.
TEST_F(CrossReport, RowsGrowToTheirBodyFontWhenItIsSetLate)
{
    PrepareGrid({.rows = 4, .cross = u" "_s});
    const int pages = engine.GetPageCount();
    EXPECT_EQ(Column(1, kNames), u"丙,甲,乙,");
    engine.ApplyFontSettings(FontPoints({{u"表正文"_s, 36}}));
    EXPECT_EQ(engine.GetPageCount(), 3 * pages);
    EXPECT_EQ(Column(1, kNames), u"丙");
    EXPECT_EQ(RectOf(Page(1), u"丙"), (ReportRect{kNames, 140, kRowTotals, 220}));
    for (int page = 1; page <= engine.GetPageCount(); ++page)
        ExpectTextInsideCells(Page(page));
}

TEST_F(CrossReport, SwitchesArrangeTheColumns)
{
    PrepareGrid({.rows = 2, .cross = uR"(显示顺序="1")"_s});
    EXPECT_EQ(Headings(2), u"A,B,C");
    EXPECT_EQ(Column(2, kNames), u"乙,");

    PrepareGrid({.cross = uR"(横向统计="T" 横向填充="T")"_s});
    EXPECT_EQ(Headings(2), u"D,,合计");

    PrepareGrid({.cross = uR"(横向调整="T")"_s});
    EXPECT_EQ(engine.GetPageCount(), 1);
    EXPECT_EQ(RectOf(Page(1), u"D"), (ReportRect{645, 110, 750, 140}));
}

TEST_F(CrossReport, AreaUnderTheLastRowsFollowsEachColumnPage)
{
    PrepareGrid({.rows = 3, .cross = u" "_s, .sections = AreaXml(ActiveAreaKind::LastRowBand, 20, u"附注"_s)});
    ASSERT_EQ(engine.GetPageCount(), 4);
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(Texts(Page(page)).contains(u"附注"), page % 2 == 0) << page;
    EXPECT_EQ(Headings(2), u"A,B,C");
    EXPECT_EQ(Column(2, kNames), u",");
    EXPECT_EQ(Column(3, kFirstColumn), u"14,24,34");
}

TEST_F(CrossReport, EachMasterHasItsOwnHeadings)
{
    Prepare({.rows = 1, .masters = true, .cross = u" "_s},
            {{0, u"B"_s, u"土方"_s, 1}, {0, u"A"_s, u"土方"_s, 2}, {1, u"C"_s, u"石方"_s, 3}}, {u"一标"_s, u"二标"_s});
    EXPECT_EQ(Headings(1), u"A,B,");
    EXPECT_EQ(Headings(2), u"C,,");
    EXPECT_EQ(After(Page(2), u"范围："), u"二标");
    EXPECT_EQ(Column(2, kFirstColumn), u"3");
}

// A cross-tab has a cell for each record, which stays while the report is shown. Of two records with the same
// headings the later one shows, and the row's total counts it alone: 甲 under A shows 99 rather than 21, and 甲's total
// is 99 + 22 + 23 + 24.
TEST_F(CrossReport, RecordsWithTheSameHeadingsShowTheLastInTheirCell)
{
    std::vector<SampleRow> rows;
    for (int column = 1; column <= 4; ++column) {
        for (const auto& [name, base] : {std::pair(u"甲"_s, 20), {u"乙"_s, 30}})
            rows.push_back({0, QChar(u'A' + column - 1), name, static_cast<double>(base + column)});
    }
    rows.push_back({0, u"A"_s, u"甲"_s, 99});
    Prepare({.rows = 2, .cross = uR"(横向统计="T" 横向调整="T")"_s}, rows);
    ASSERT_EQ(engine.GetPageCount(), 1);
    EXPECT_EQ(Column(1, kNames), u"甲,乙");
    EXPECT_EQ(Column(1, kFirstColumn), u"99,31");
    EXPECT_EQ(Column(1, kRowTotals), u"168,130");

    const CrossGroup& group = engine.Plan().Cross.Groups.at(0);
    EXPECT_EQ(group.Cells.size(), 8u);
    EXPECT_EQ(group.CellRecord(0, 0), 8);
    EXPECT_EQ(group.CellRecord(1, 3), 7);
}

TEST_F(CrossReport, HostMayHideOrNarrowAColumn)
{
    engine.LayoutHooks().OnCrossTabLabelShow = [](const ReportTemplate& report, int index, CrossTabExtent& extent,
                                                  int showType) {
        EXPECT_EQ(showType, 7);
        const QString kind = report.FindFieldByID(SampleTemplate::Kind)->At(index).ToString();
        extent.Show = kind != u"A";
        extent.From = kind == u"B" ? 50 : 0;
    };
    PrepareGrid({.rows = 3, .cross = u" "_s});
    EXPECT_FALSE(Texts(Page(1)).contains(u"11"));
    EXPECT_EQ(RectOf(Page(1), u"12"), (ReportRect{540, 140, 610, 160}));
}

} // namespace

} // namespace kovalt
