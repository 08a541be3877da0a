/*
 * Checks how the text of a cell is broken, shrunk and placed, and how a chart picks its scale. The
 * text tests pass a made-up measure to BreakLines and FitCellText, so the results depend on no
 * installed font and can be worked out by hand. Widths follow from the font height: a Chinese
 * character is as wide as the font is high.
 */
#include "reporting/engine/page/text_lines.h"
#include "reporting/layout/sample_report.h"

namespace kovalt {

namespace {

/// Chinese characters are square, all others half as wide.
class SquareMeasure : public TextMeasure
{
    // Gives one advance for each QChar as a share of the font height, so the font itself does not
    // matter here. At height 12, 路基 is 2 × 12 = 24 wide.
    std::vector<double> Advances(QStringView text, const TFontRec&) const override
    {
        std::vector<double> advances;
        for (const QChar character : text)
            advances.push_back(character.unicode() < 0x80 ? 0.5 : 1);
        return advances;
    }
};

FittedText Fit(const QString& text, int width, int height, ReportAlign align = ReportAlign::Centre)
{
    return FitCellText({.Text = text, .Rect = {0, 0, width, height}, .Font = {.Height = 12}, .Align = align},
                       SquareMeasure());
}

TEST(CellText, BreaksAtBarsAndBeforeTheCharacterThatReachesTheEdge)
{
    const TFontRec font{.Height = 10};
    // Of the 35 pixels 30 are room for text. A third character of 10 would reach that edge
    // exactly, which already counts as too wide, so lines take two.
    EXPECT_EQ(BreakLines(u"路基土石方|m3"_s, 35, font, SquareMeasure()).join(u'/'), u"路基/土石/方/m3");
    // Even where nothing fits, a line takes one character, so breaking always moves on.
    EXPECT_EQ(BreakLines(u"路基"_s, 3, font, SquareMeasure()).join(u'/'), u"路/基");
}

TEST(CellText, LinesJoinAgainWithOnlyTheTextsOwnBreaks)
{
    const QString text = u"路基土石方|m3\r\n挖方"_s;
    const QStringList lines = BreakLines(text, 35, {.Height = 10}, SquareMeasure());
    ASSERT_EQ(lines.join(u'/'), u"路基/土石/方/m3/挖方");
    EXPECT_EQ(TextOfLines(text, lines, 0, 5), text);
    EXPECT_EQ(TextOfLines(text, lines, 1, 3), u"土石方");
    EXPECT_EQ(TextOfLines(text, lines, 2, 5), u"方|m3\r\n挖方");
}

TEST(CellText, ShrinksUntilItFitsButNeverCutsAnAmount)
{
    // 50 pixels of room hold four characters at 11 and five at 9; two lines need 2 × (height + 2) ≤ 27.
    const FittedText name = Fit(u"甲乙丙丁戊己庚辛壬癸"_s, 55, 30);
    EXPECT_EQ(name.FontHeight, 9);
    EXPECT_EQ(name.Lines.size(), 2u);

    // Twelve half-wide characters need 6 × the height: 54 at 9 but 48 at 8, which fits the 50. The
    // cell is tall enough for several lines, yet an amount stays on one.
    const FittedText amount = Fit(u"123456789.00"_s, 55, 60);
    EXPECT_EQ(amount.FontHeight, 8);
    EXPECT_EQ(amount.Lines.size(), 1u);
}

TEST(CellText, IsAlignedInsideThePadding)
{
    EXPECT_EQ(Fit(u"路基"_s, 100, 40, ReportAlign::TopLeft).Lines.at(0).TopLeft, QPointF(2, 2));
    EXPECT_EQ(Fit(u"路基"_s, 100, 40).Lines.at(0).TopLeft, QPointF(38, 14));
    // 路基 is 24 wide and 12 high, so 100 - 24 - 2 gives 74 and 40 - 12 - 1 gives 27: the padding is
    // 2 at the right but 1 at the bottom.
    EXPECT_EQ(Fit(u"路基"_s, 100, 40, ReportAlign::BottomRight).Lines.at(0).TopLeft, QPointF(74, 27));
    EXPECT_EQ(Fit(u"路基|路面"_s, 600, 200, ReportAlign::TopLeft).Lines.at(1).TopLeft, QPointF(2, 20));
    EXPECT_TRUE(Fit(u"路基"_s, 0, 40).Lines.empty());
    // The margin of 7.5 is rounded up to 8 and the size of 10 is kept.
    EXPECT_EQ(AlignRect(ReportAlign::Centre, {0, 0, 25, 25}, {0, 0, 10, 10}), (ReportRect{8, 8, 18, 18}));
}

TEST(CellText, PrintedNarrowKeepsClearOfTheRightLine)
{
    // 路基 is 24 pixels wide in a cell of 100 by 40, at the bottom right: 76 to spare, less the padding and the line.
    const struct
    {
        bool narrow;
        QString font;
        QPointF topLeft;
    } cases[] = {
        {false, u"宋体"_s, {74, 27}},
        {true, u"宋体"_s, {72, 27}},
        {false, u"Arial Narrow"_s, {74, 29}},
        {true, u"Arial Narrow"_s, {72, 30}},
    };
    for (const auto& c : cases) {
        const TOutputCellRecord cell{.Text = u"路基"_s,
                                     .Rect = {0, 0, 100, 40},
                                     .Font = {.Name = c.font, .Height = 12},
                                     .Align = ReportAlign::BottomRight,
                                     .Narrow = c.narrow};
        EXPECT_EQ(FitCellText(cell, SquareMeasure()).Lines.at(0).TopLeft, c.topLeft) << c.font.toStdString();
    }
}

TEST(Chart, ScaleEndsAtTheFirstStepAboveTheLargestValue)
{
    // Each scale is its end and its step. For 130 the step is 40, and since 120 falls short the
    // scale ends at 160. Largest values below 1, negative ones included, give a scale of 1.
    const std::pair<double, ChartScale> cases[] = {
        {37, {40, 10}}, {0.2, {1, 1}}, {55, {60, 20}}, {130, {160, 40}}, {-5, {1, 1}}, {4.3e10, {5e10, 1e10}},
    };
    for (const auto& [largest, scale] : cases)
        EXPECT_EQ((TStatisticGraphic{.Values = {{-9, largest}}}.Scale()), scale) << largest;
}

} // namespace

} // namespace kovalt
