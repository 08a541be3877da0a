/*
 * Turns the report's colours, border sides and fonts into Qt drawing calls. DrawReportCellText
 * fits a cell's text into lines, sets up the rotation if the font is turned, and hands each line
 * to DrawTextLine, which finds the baseline and applies the face's stretching. Transformations are
 * put back afterwards, but the pen and font stay changed, so a caller that needs its own must save
 * the painter.
 */
#include "reporting/output/cell_painter.h"

#include "reporting/engine/page/report_fonts.h"
#include "reporting/engine/page/text_lines.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

// The baseline of Chinese characters, in font heights below the middle of their square.
constexpr double kBaselineBelowMiddle = 0.38;

/// Centres each glyph in the width it was measured at, since the digits of the fonts themselves differ in width. None
/// for a text without digits, or with a character that needs another font.
std::optional<QGlyphRun> WithEvenDigits(const QString& text, const TFontRec& font, const QFont& qfont, double widening)
{
    if (std::ranges::none_of(text, [](QChar character) { return character.isDigit(); }))
        return std::nullopt;
    const QRawFont raw = QRawFont::fromFont(qfont);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // The positions below pair one glyph with one character, so differing counts rule the run out.
    // Glyph 0 means that the font lacks the character; drawText can then take it from another
    // font.
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return std::nullopt;

    const QList<QPointF> own = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    const std::vector<double> measured = ReportTextMeasure().Advances(text, font);
    QList<QPointF> positions;
    double x = 0;
    for (qsizetype at = 0; at < glyphs.size(); ++at) {
        // Divided by the widening because DrawTextLine scales by it again. A measure of 0.5 at
        // height 20 with widening 1.25 gives 8 here and 10 on the page.
        const double width = measured[at] * font.Height / widening;
        // Half the difference goes before the glyph: 1 for a glyph of 6 in a width of 8. A glyph
        // wider than its measure sticks out equally on both sides.
        positions.append({x + (width - own[at].x()) / 2, 0});
        x += width;
    }

    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // A glyph run does not take these lines from the raw font, so they are copied over.
    run.setUnderline(qfont.underline());
    run.setStrikeOut(qfont.strikeOut());
    return run;
}

} // namespace

QColor ReportColor(int color)
{
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

QPen ReportPen(const BorderSide& side)
{
    constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    if (!side.IsDrawn())
        return Qt::NoPen;
    // Style 5 is a side without a line, while an unknown number is drawn solid.
    const Qt::PenStyle style =
        side.Style >= 0 && side.Style < std::ssize(kStyles) ? kStyles[side.Style] : Qt::SolidLine;
    // Square caps reach half a pen width past the ends, which closes the corners where two sides
    // meet.
    return {ReportColor(side.Color), std::ceil(side.Width), style, Qt::SquareCap, Qt::MiterJoin};
}

void DrawCellBorder(QPainter& painter, const ReportRect& rect, const ItemBorder& border)
{
    const auto draw = [&](const BorderSide& side, const QLine& line) {
        if (!side.IsDrawn())
            return;
        painter.setPen(ReportPen(side));
        painter.drawLine(line);
    };
    draw(border.Left, {rect.Left, rect.Top, rect.Left, rect.Bottom});
    draw(border.Right, {rect.Right, rect.Top, rect.Right, rect.Bottom});
    draw(border.Top, {rect.Left, rect.Top, rect.Right, rect.Top});
    draw(border.Bottom, {rect.Left, rect.Bottom, rect.Right, rect.Bottom});
}

void DrawTextLine(QPainter& painter, QPointF topLeft, const QString& text, const TFontRec& font)
{
    const QFont qfont = ReportQFont(font);
    const ReportFace face = FaceFor(font.Name);
    const double widening = face.Stretch * face.Enlargement;
    const auto run = WithEvenDigits(text, font, qfont, widening);
    const auto draw = [&](QPointF start) { run ? painter.drawGlyphRun(start, *run) : painter.drawText(start, text); };

    painter.setFont(qfont);
    painter.setPen(ReportColor(font.Color));
    // Both drawing calls expect the baseline, not the top: at height 20 it lies 0.88 * 20 = 17.6
    // below.
    const QPointF start = topLeft + QPointF(0, font.Height * (0.5 + kBaselineBelowMiddle));
    if (face.Stretch == 1 && face.Enlargement == 1) {
        draw(start);
        return;
    }
    const QTransform outer = painter.worldTransform();
    // The origin moves to the start of the text first, so the scaling stretches the glyphs without
    // shifting where they begin.
    painter.translate(start);
    painter.scale(widening, face.Enlargement);
    draw({});
    painter.setWorldTransform(outer);
}

void DrawReportCellText(QPainter& painter, const TOutputCellRecord& cell)
{
    const FittedText fitted = FitCellText(cell, ReportTextMeasure());
    TFontRec font = cell.Font;
    // The fitted height replaces the cell's own, since the lines were broken and placed for it.
    font.Height = fitted.FontHeight;
    if (!font.IsTurned()) {
        for (const PlacedLine& line : fitted.Lines)
            DrawTextLine(painter, QPointF(cell.Rect.Left, cell.Rect.Top) + line.TopLeft, line.Text, font);
        return;
    }
    const QTransform outer = painter.worldTransform();
    // After the move to the top right corner and the quarter turn, x runs down the cell and y runs
    // to the left, so the lines stack from right to left.
    painter.translate(cell.Rect.Right, cell.Rect.Top);
    painter.rotate(90);
    for (const PlacedLine& line : fitted.Lines)
        DrawTextLine(painter, line.TopLeft, line.Text, font);
    painter.setWorldTransform(outer);
}

} // namespace kovalt
