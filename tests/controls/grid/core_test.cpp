#include "controls/grid/core/sheet.h"
#include "controls/grid/grid_fixture.h"

namespace kovalt {
namespace {

using testing::ElementsAre;

TEST(GridSizes, HiddenLinesAreLeaptOverAndKeepTheirSizesAcrossInsertions)
{
    TSizes sizes(6, 10);
    sizes.SetSize(2, 30);
    sizes.SetVisible(2, false);
    sizes.SetVisible(3, false);
    EXPECT_EQ(sizes.Offset(6), 40);
    EXPECT_EQ(sizes.IndexAt(19), 1);
    EXPECT_EQ(sizes.IndexAt(20), 4);
    EXPECT_EQ(sizes.IndexAt(40), 6);
    EXPECT_EQ(sizes.IndexAt(-1), -1);
    EXPECT_EQ(sizes.VisibleAtOrBefore(3), 1);

    sizes.Shift(0, 2);
    sizes.Shift(5, -1);
    EXPECT_EQ(sizes.VisibleCount(), 6);
    sizes.SetVisible(4, true);
    EXPECT_EQ(sizes.Size(4), 30);
    EXPECT_EQ(sizes.Offset(7), 90);
}

TEST(GridSizes, ANewDefaultOverridesOwnSizesButNotHiding)
{
    TSizes sizes(3, 10);
    sizes.SetSize(0, 30);
    sizes.SetSize(1, 0);
    sizes.SetDefault(0);
    EXPECT_EQ(sizes.Size(0), 30);
    sizes.SetDefault(20);
    EXPECT_THAT((std::array{sizes.Size(0), sizes.Size(1), sizes.Size(2)}), ElementsAre(20, 0, 20));
    sizes.SetCount(1);
    sizes.SetCount(3);
    EXPECT_EQ(sizes.Size(1), 20);
}

TEST(GridUnions, AbsorbWhatTheyTouchAndFollowInsertionsAndDeletions)
{
    TUnions unions;
    unions.Add({1, 1, 3, 3});
    EXPECT_EQ(unions.Add({2, 2, 4, 4}), (CellRect{1, 1, 4, 4}));

    struct Case
    {
        int col;
        int delta;
        std::vector<CellRect> expected;
    };
    const Case cases[] = {
        {1, 2, {{3, 1, 6, 4}}},
        {2, 1, {{1, 1, 5, 4}}},
        {4, 1, {{1, 1, 4, 4}}},
        {0, -1, {{0, 1, 3, 4}}},
        {0, -2, {{0, 1, 2, 4}}},
        {3, -5, {{1, 1, 3, 4}}},
        {1, -3, {}},
    };
    for (const Case& c : cases) {
        TUnions shifted = unions;
        shifted.ShiftCols(c.col, c.delta);
        EXPECT_EQ(shifted.Items(), c.expected) << c.col << ' ' << c.delta;
    }
}

TEST(GridCellInfos, ACellBeatsItsColumnAndAColumnBeatsARow)
{
    TCellInfos<int> infos(4);
    infos.SetRowValue(1, 0);
    infos.SetColValue(1, 2);
    EXPECT_EQ(infos.GetValue(1, 1), 2);
    infos.SetColValue(1, 4);
    EXPECT_EQ(infos.GetValue(1, 1), 0);
    infos.SetCellValue(1, 1, 4);
    EXPECT_EQ(infos.GetValue(1, 1), 4);
}

TEST(GridSheet, ReadsWhatSpreadsheetsWrite)
{
    const std::pair<QString, QString> cases[] = {
        {u""_s, u""_s},
        {u"A\t1\nB\t2\n"_s, u"A|1|/B|2|/"_s},
        {u"a\t\tc\r\nd"_s, u"a||c|/d|||/"_s},
        {u"a\r\rb\r"_s, u"a|/|/b|/"_s},
        {u"\"x\ny\"\"z\"\tb"_s, u"x\ny\"z|b|/"_s},
        {u"a\t\"1\t2\""_s, u"a|1\t2|/"_s},
        {u"\"quoted\"\t\"open"_s, u"\"quoted\"|\"open|/"_s},
        {u"2\"管\t4\"管"_s, u"2\"管|4\"管|/"_s},
    };
    for (const auto& [text, expected] : cases) {
        const TWqSheet sheet = ParseSheetText(text);
        QString read;
        CellRect{0, 0, sheet.ColCount(), sheet.RowCount()}.ForEach([&](QPoint cell) {
            read += sheet.GetCell(cell.x(), cell.y()) + (cell.x() + 1 < sheet.ColCount() ? u"|"_s : u"|/"_s);
        });
        EXPECT_EQ(read, expected);
    }
    EXPECT_EQ(QuoteCellText(u"6\""_s), u"6\""_s);
    EXPECT_EQ(QuoteCellText(u"6\"\n"_s), u"\"6\"\"\n\""_s);
}

} // namespace
} // namespace kovalt
