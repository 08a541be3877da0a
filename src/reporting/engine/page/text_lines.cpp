/*
 * Breaks a cell's text into lines, lowers its font until they fit, and finds where each line is
 * drawn. FitCellText drives this: FittingLines breaks the text anew at each font height with
 * BreakPieces, then LinePitch spaces the result. BreakLines and TextOfLines belong together, since
 * the second finds its way through the text by the lengths of the first one's lines. Widths come
 * from TextMeasure, as fractions of the font height.
 */
#include "reporting/engine/page/text_lines.h"

#include "reporting/engine/data/value_text.h"
#include "reporting/engine/template/template_words.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr int kSmallestFont = 4;
constexpr int kLineGap = 2;
// The line on the right takes a pixel of the cell, which amounts would otherwise touch.
constexpr int kLineAllowance = 1;
constexpr int kParagraphWidth = 500;

// A cell 100 wide with the usual padding leaves 95.
int TextRoom(int cellWidth, const ReportRect& padding)
{
    return cellWidth - padding.Left - padding.Right - 2;
}

// A 12 pixel font in a cell 40 high gives 37 / 14, so 2 lines. A negative font height counts as 0,
// which keeps the divisor above 0.
int LinesInHeight(int fontHeight, int cellHeight, const ReportRect& padding)
{
    return std::max(1, (cellHeight - padding.Top - padding.Bottom) / (std::max(0, fontHeight) + kLineGap));
}

QStringList BreakPieces(const QStringList& pieces, int cellWidth, const TFontRec& font, const TextMeasure& measure,
                        const ReportRect& padding = kCellPadding)
{
    QStringList lines;
    for (const QString& piece : pieces) {
        const std::vector<double> advances = measure.Advances(piece, font);
        qsizetype start = 0;
        double width = 0;
        for (qsizetype at = 0; at < piece.size(); ++at) {
            const double advance = advances[at] * font.Height;
            // A line takes at least one character, however narrow the cell. Characters without an
            // advance, such as the second half of a surrogate pair, stay with the one before them.
            if (at > start && advance > 0 && width + advance >= TextRoom(cellWidth, padding)) {
                lines.append(piece.sliced(start, at - start));
                start = at;
                width = 0;
            }
            width += advance;
        }
        // An empty piece still yields one empty line, so blank lines keep their place.
        lines.append(start == 0 ? piece : piece.sliced(start));
    }
    return lines;
}

/// Lowers the font's height until the lines fit the box, and returns those that do.
QStringList FittingLines(const TOutputCellRecord& cell, QSize box, TFontRec& font, const TextMeasure& measure)
{
    const QStringList pieces = cell.SplitAtBars ? SplitAtCharMbcs(cell.Text, u'|') : QStringList{cell.Text};
    // Such a text stays on one line at its full height, even if it is wider than the cell.
    if (!cell.Shrink && !cell.Wrap && pieces.size() == 1)
        return pieces;

    // An amount cut in two reads as two amounts, so it gets smaller instead.
    const bool keepWhole = cell.Shrink && LooksNumeric(cell.Text);
    const ReportRect padding = CellPadding(cell);
    const int room = box.height() - padding.Top - padding.Bottom;
    // Wrapped or split cells shrink here even without Shrink. Three lines at 12 in a box 40 high
    // exceed the capacity of 2; at 10 the capacity is 37 / 12 = 3 and they fit. The caller reads
    // the final height from font.
    for (;; --font.Height) {
        const QStringList lines = BreakPieces(pieces, box.width(), font, measure, padding);
        const int capacity = keepWhole ? 1 : LinesInHeight(font.Height, box.height(), padding);
        // A line taller than its cell would run over the cells above and below.
        const bool overhangs = cell.Shrink && font.Height > room;
        if (lines.size() <= capacity && !overhangs)
            return lines;
        // At the smallest size an amount is returned unbroken, though it may overrun, while other
        // text loses the lines beyond the capacity.
        if (font.Height <= kSmallestFont)
            return keepWhole ? pieces : lines.first(capacity);
    }
}

double LinePitch(int lineCount, int fontHeight, QSize box, const TOutputCellRecord& cell)
{
    // Lines share the box evenly, except that a short paragraph in a large box stays together.
    const double even = static_cast<double>(box.height()) / lineCount;
    const ReportAlign align = cell.Align;
    // Two left-aligned lines at 12 in a box 600 by 100 use 2 of 6 possible lines, so they are set
    // 18 apart instead of 50. Centred text and Fill are always spread evenly.
    const bool paragraph = LinesInHeight(fontHeight, box.height(), CellPadding(cell)) - lineCount > 2 &&
                           box.width() > kParagraphWidth && HorizontalStep(align) != 1;
    return paragraph ? std::min<double>(even, fontHeight + fontHeight / 2) : even;
}

} // namespace

ReportRect CellPadding(const TOutputCellRecord& cell)
{
    // Figures printed narrow keep clear of the line on their right; the narrow face, drawn in a taller line, may
    // reach further down.
    constexpr int kNarrowRightExtra = 2;
    const bool narrowFigures = cell.Font.Name == u"Arial Narrow";
    ReportRect padding = kCellPadding;
    if (cell.Narrow)
        padding.Right += kNarrowRightExtra;
    if (narrowFigures)
        padding.Bottom = cell.Narrow ? -2 : -1;
    return padding;
}

QStringList BreakLines(const QString& text, int cellWidth, const TFontRec& font, const TextMeasure& measure)
{
    return BreakPieces(SplitAtCharMbcs(text, u'|'), cellWidth, font, measure);
}

// The lines must come from BreakLines on this same text, and first must be below end, or start
// stays at the beginning of the text.
QString TextOfLines(QStringView text, const QStringList& lines, qsizetype first, qsizetype end)
{
    qsizetype start = 0;
    qsizetype at = 0;
    for (qsizetype line = 0; line < end; ++line) {
        if (line == first)
            start = at;
        at += lines[line].size();
        // Steps over a line break of the text's own. The one after the last line wanted is left
        // out of the result.
        if (line + 1 < end)
            at += CutLengthMbcs(text.sliced(at), u'|');
    }
    return text.sliced(start, at - start).toString();
}

int LineCapacity(int fontHeight, int cellHeight)
{
    return LinesInHeight(fontHeight, cellHeight, kCellPadding);
}

int OneLineHeight(int fontHeight)
{
    // The gap is between lines; a single one needs only the padding around it.
    return fontHeight + kCellPadding.Top + kCellPadding.Bottom;
}

FittedText FitCellText(const TOutputCellRecord& cell, const TextMeasure& measure)
{
    QSize box(cell.Rect.Width(), cell.Rect.Height());
    if (cell.Text.isEmpty() || box.isEmpty())
        return {cell.Font.Height, {}};
    // Turned text runs along the cell's height, so breaking and placing work in a box with its
    // sides swapped.
    if (cell.Font.IsTurned())
        box.transpose();

    constexpr int kLargestFont = 1000;
    TFontRec font = cell.Font;
    // The upper bound also limits how often the shrinking loop can run.
    font.Height = std::clamp(font.Height, 1, kLargestFont);
    const QStringList lines = FittingLines(cell, box, font, measure);
    const double pitch = LinePitch(static_cast<int>(lines.size()), font.Height, box, cell);
    const ReportRect padding = CellPadding(cell);
    // Offsets within a line's slot, in the order of VerticalStep. Two lines at 12 in a box 40 high
    // have slots of 20; in the middle they start at 4 and 24.
    const double downInSlot[] = {static_cast<double>(padding.Top), (pitch - font.Height) / 2,
                                 pitch - padding.Bottom - font.Height};

    FittedText fitted{font.Height, {}};
    for (const QString& line : lines) {
        // Negative when the line is wider than the box; centred text then sticks out equally on
        // both sides.
        const double spare = box.width() - measure.Width(line, font);
        const double across[] = {static_cast<double>(padding.Left), spare / 2, spare - padding.Right - kLineAllowance};
        // The number of lines placed so far is this line's index, so it must be read before the
        // push.
        const double down = std::ssize(fitted.Lines) * pitch + downInSlot[VerticalStep(cell.Align)];
        fitted.Lines.push_back({line, QPointF(across[HorizontalStep(cell.Align)], NearestPixel(down))});
    }
    return fitted;
}

ReportRect AlignRect(ReportAlign align, const ReportRect& outer, const ReportRect& inner)
{
    if (align == ReportAlign::Fill)
        return outer;
    // Steps 0, 1 and 2 give none, half or all of the spare room: 40 within 100 starts at 0, 30 or
    // 60. Inner keeps its size even when it is larger than outer.
    const int left = outer.Left + NearestPixel((outer.Width() - inner.Width()) * HorizontalStep(align) / 2.0);
    const int top = outer.Top + NearestPixel((outer.Height() - inner.Height()) * VerticalStep(align) / 2.0);
    return {left, top, left + inner.Width(), top + inner.Height()};
}

} // namespace kovalt
