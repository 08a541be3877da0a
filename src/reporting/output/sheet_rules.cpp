/*
 * Turns the cells and papers of a report's output into what a spreadsheet stores: sizes, texts,
 * formats, numbers and page setups. For a cell, SheetEntryOf takes the format from SheetFormatOf,
 * lets ReadFigure decide whether the text becomes a number, and falls back on SheetText if not.
 * SheetPageSetupOf picks one of three page setups. The SheetRules passed in decide wherever the
 * exports differ, and nothing is kept between calls.
 */
#include "reporting/output/sheet_rules.h"

#include "platform/number_format.h"
#include "reporting/engine/page/text_lines.h"
#include "reporting/engine/template/template_words.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

constexpr double kPointsPerPixel = 72.0 / kReportPixelsPerInch;
constexpr double kCentimetresPerInch = 2.54;

bool AllDigits(QStringView text)
{
    // Only ASCII digits count; QChar::isDigit would also accept those of other scripts. An empty
    // text passes, so the callers check for that themselves.
    return std::ranges::all_of(text, [](QChar character) { return character >= u'0' && character <= u'9'; });
}

/// The digits before the point as a report writes them: no leading zero, and either no separators or groups of three
/// after the first. Whether they are grouped; nothing for any other text.
std::optional<bool> ReadWholeDigits(QStringView whole)
{
    if (whole.isEmpty() || (whole.size() > 1 && whole.front() == u'0'))
        return std::nullopt;
    // "1,234" splits into groups of 1 and 3 and is grouped; "1234,567" fails on its first group,
    // "1,23" on its second. A lone group may have any length, so "1234" is read as ungrouped.
    const QList<QStringView> groups = whole.split(u',');
    for (qsizetype index = 0; index < groups.size(); ++index) {
        const qsizetype size = groups[index].size();
        const bool fits = index == 0 ? size > 0 && (groups.size() == 1 || size <= 3) : size == 3;
        if (!fits || !AllDigits(groups[index]))
            return std::nullopt;
    }
    return groups.size() > 1;
}

double Millimetres(int pixels)
{
    return static_cast<double>(pixels) / kReportPixelsPerInch * 25.4;
}

double ToThousandths(double value)
{
    return std::nearbyint(value * 1000) / 1000;
}

SheetLine LineOf(const BorderSide& side, SheetRules rules)
{
    constexpr int kNoLineStyle = 5;
    if (!side.IsDrawn() || side.Style == kNoLineStyle)
        return SheetLine::None;
    const bool xls = rules == SheetRules::XlsPages;
    // With halves rounded to even, the default, an .xls width of 4 gives 4.5, then 4, then 1,
    // which is thin; 5 ends at 1.5, medium, and 9 at 2.5, thick. The other rules compare the width
    // itself, so there 2 is already medium.
    const double steps = xls ? std::nearbyint(side.Width + 0.5) / 4 : side.Width;
    return steps <= 1 ? SheetLine::Thin : steps <= 2 ? SheetLine::Medium : SheetLine::Thick;
}

/// A report's colours are 0xBBGGRR.
int RgbOf(int reportColor)
{
    // 0x112233 becomes 0x332211: the outer bytes trade places and the middle one stays.
    return (reportColor & 0xFF) << 16 | (reportColor & 0xFF00) | (reportColor >> 16 & 0xFF);
}

/// A spreadsheet aligns turned text in the cell as it stands, not along the text.
void Align(SheetFormat& format, ReportAlign align)
{
    int across = HorizontalStep(align);
    int down = VerticalStep(align);
    // Text at the left and top, steps 0 and 0, goes to the right and top when turned clockwise (2
    // and 0), and to the left and bottom when turned anticlockwise (0 and 2). The pair is built
    // before the assignment, so both steps are read before either changes.
    if (format.rotation == SheetRotation::Clockwise)
        std::tie(across, down) = std::pair(2 - down, across);
    else if (format.rotation == SheetRotation::Anticlockwise)
        std::tie(across, down) = std::pair(down, 2 - across);

    // The steps index these arrays, so both must lie between 0 and 2; a mirrored step stays in
    // that range.
    constexpr SheetHorizontal kAcross[] = {SheetHorizontal::Left, SheetHorizontal::Center, SheetHorizontal::Right};
    constexpr SheetVertical kDown[] = {SheetVertical::Top, SheetVertical::Center, SheetVertical::Bottom};
    format.horizontal = kAcross[across];
    format.vertical = kDown[down];
}

/// 0 for a paper that spreadsheets do not know.
int PaperCodeOf(const QString& name)
{
    constexpr std::pair<QStringView, int> kCodes[] = {{u"A3", 8},     {u"A4", 9},    {u"A5", 11},       {u"B5", 13},
                                                      {u"LETTER", 1}, {u"LEGAL", 5}, {u"EXECUTIVE", 7}, {u"16K", 93}};
    const QString wanted = NormalizePaperName(name).toUpper();
    for (const auto& [known, code] : kCodes) {
        if (known == wanted)
            return code;
    }
    return 0;
}

SheetPageSetup ReportSetup(const OutputPaper& paper)
{
    // A left margin of 2 cm gives 0.7875, stored as 0.79 inches. The right margin is capped at 0.3
    // cm, and the top and bottom are fixed whatever the paper asks for.
    const auto inches = [](double centimetres) { return RoundHalfEven(centimetres * 0.39375, 2); };
    return {PaperCodeOf(paper.Name),
            paper.Landscape,
            inches(paper.LeftMargin),
            inches(std::min(0.3, paper.RightMargin)),
            0.315,
            0.315};
}

SheetPageSetup XlsxPagesSetup(const OutputPaper& paper, int code)
{
    constexpr int kA3 = 8, kA4 = 9, kA5 = 11;
    const double topAndBottom = (paper.Landscape ? 0.7 : 0.6) / kCentimetresPerInch;
    // Any paper but A3 and A5 is set up as A4, even one with code 0. The paper's own top and
    // bottom margins are not used; its orientation alone decides them.
    return {code == kA3 || code == kA5 ? code : kA4,
            paper.Landscape,
            paper.LeftMargin / kCentimetresPerInch,
            std::min(0.7, paper.RightMargin) / kCentimetresPerInch,
            topAndBottom,
            topAndBottom};
}

SheetPageSetup XlsPagesSetup(const OutputPaper& paper, int code, int lowestEdge)
{
    // A page that is full to the foot gets a little more room, or it would spill onto a second sheet.
    const double relief = paper.PixelHeight() - lowestEdge <= 55 ? 0.11811 : 0;
    // Clamped because a right margin of 0.2 cm, about 0.079 inches, would turn negative once 0.1
    // is taken off.
    const auto inches = [](double centimetres, double less) {
        return std::max(0.0, centimetres / kCentimetresPerInch - less);
    };
    return {code,
            paper.Landscape,
            inches(paper.LeftMargin, 0),
            inches(paper.RightMargin, 0.1),
            inches(paper.TopMargin, relief),
            inches(paper.BottomMargin, relief)};
}

} // namespace

double SheetColumnWidth(int pixels, SheetRules rules)
{
    if (rules == SheetRules::Report)
        return ToThousandths(Millimetres(pixels) / 2.117);
    // Rounded to whole 1/256 of a character, the unit in which .xls stores a width: 80 pixels give
    // 2562 / 256, about 10.008.
    return std::nearbyint(pixels * 32.025) / 256;
}

double SheetRowHeight(int pixels, SheetRules rules)
{
    return rules == SheetRules::Report ? ToThousandths(Millimetres(pixels) / 0.3612) : pixels * kPointsPerPixel;
}

QString SheetText(const TOutputCellRecord& cell, SheetRules rules)
{
    // The cell wraps a text by itself, so it keeps only the text's own line breaks.
    const QString& written = cell.TextAsWritten.isEmpty() ? cell.Text : cell.TextAsWritten;
    QString text = cell.SplitAtBars ? SplitAtCharMbcs(written, u'|').join(u'\n') : written;
    text.replace(u"\r\n"_s, u"\n"_s);
    if (rules != SheetRules::Report)
        text.replace(u'à', u"m3"_s).replace(u'㎡', u"m2"_s);
    return text;
}

SheetFormat SheetFormatOf(const TOutputCellRecord& cell, SheetRules rules)
{
    const TFontRec& font = cell.Font;
    const FittedText fitted = FitCellText(cell, ReportTextMeasure());
    const bool hasBreak = cell.SplitAtBars && cell.Text.contains(u'|');

    SheetFormat format;
    // A spreadsheet only shrinks a single line, so a text that the page shows on several wraps here too.
    format.wrap = cell.Wrap || fitted.Lines.size() > 1 || hasBreak || (rules != SheetRules::Report && !cell.Shrink);
    // Wrapping wins when both are asked for. A wrapped text takes the fitted height below, while a
    // shrunk one keeps the font's own height and leaves the shrinking to the spreadsheet.
    format.shrink = cell.Shrink && !format.wrap;
    format.font = {
        .name = font.Name,
        .size = std::clamp(NearestPixel((format.wrap ? fitted.FontHeight : font.Height) * kPointsPerPixel), 1, 409),
        .bold = font.IsBold(),
        .italic = font.Italic > 0,
        .underline = font.Underline > 0,
        .strikeOut = font.StrikeOut > 0};
    const ItemBorder& border = cell.Border;
    format.border = {LineOf(border.Left, rules),   LineOf(border.Right, rules), LineOf(border.Top, rules),
                     LineOf(border.Bottom, rules), RgbOf(border.Left.Color),    RgbOf(border.Right.Color),
                     RgbOf(border.Top.Color),      RgbOf(border.Bottom.Color)};
    if (font.IsTurned()) {
        const bool back = font.Angle < 0 && rules == SheetRules::Report;
        format.rotation = back ? SheetRotation::Anticlockwise : SheetRotation::Clockwise;
    }
    // Must follow the rotation, which Align reads to swap the two directions.
    Align(format, cell.Align);
    return format;
}

std::optional<SheetFigure> ReadFigure(QStringView text)
{
    // A double holds 15 significant decimal digits exactly.
    constexpr qsizetype kMostDigits = 15;
    const bool negative = text.startsWith(u'-');
    const QStringView number = text.sliced(negative ? 1 : 0);
    const qsizetype point = number.indexOf(u'.');
    const QStringView decimals = point < 0 ? QStringView() : number.sliced(point + 1);
    const std::optional<bool> grouped = ReadWholeDigits(point < 0 ? number : number.first(point));
    if (!grouped || (point >= 0 && (decimals.isEmpty() || !AllDigits(decimals))))
        return std::nullopt;

    // "-1,234.50" leaves "123450", six significant digits; "0.05" leaves "005", just one. Trailing
    // zeros count and leading ones do not.
    const QString digits = number.toString().remove(u',').remove(u'.');
    const qsizetype significant =
        digits.cend() - std::ranges::find_if(digits, [](QChar digit) { return digit != u'0'; });
    if ((negative && significant == 0) || significant > kMostDigits)
        return std::nullopt;

    QString format = *grouped ? u"#,##0"_s : u"0"_s;
    if (!decimals.isEmpty())
        format += u'.' + QString(decimals.size(), u'0');
    return SheetFigure{text.toString().remove(u',').toDouble(), format};
}

SheetEntry SheetEntryOf(const TOutputCellRecord& cell, SheetRules rules)
{
    SheetEntry entry{{}, SheetFormatOf(cell, rules)};
    // Only a cell marked as a figure is tried, so digits in another cell stay text. A blank text
    // leaves the value unset but keeps the format, and so the borders.
    if (const auto figure = cell.Figure ? ReadFigure(cell.Text) : std::nullopt) {
        entry.value = figure->value;
        entry.format.numberFormat = figure->numberFormat;
    } else if (!cell.Text.trimmed().isEmpty()) {
        entry.value = SheetText(cell, rules);
    }
    return entry;
}

SheetPageSetup SheetPageSetupOf(const OutputPaper& paper, int lowestEdge, SheetRules rules)
{
    if (rules == SheetRules::Report)
        return ReportSetup(paper);
    const int named = PaperCodeOf(paper.Name);
    // A known name wins over the paper's own code, which serves only for names the table lacks.
    const int code = named != 0 ? named : paper.Code;
    return rules == SheetRules::XlsPages ? XlsPagesSetup(paper, code, lowestEdge) : XlsxPagesSetup(paper, code);
}

} // namespace kovalt
