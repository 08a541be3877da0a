#pragma once

#include "reporting/engine/page/page_item.h"
#include "reporting/engine/page/text_measure.h"

#include <QPointF>
#include <QStringList>

namespace kovalt {

/// The lines of a text in a cell of that width: "|" starts one, and so does the character that no longer fits.
QStringList BreakLines(const QString& text, int cellWidth, const TFontRec& font, const TextMeasure& measure);

/// The part of the text that the lines from first up to end of its BreakLines cover, with the text's own line breaks
/// between them but none where a line was broken to fit.
QString TextOfLines(QStringView text, const QStringList& lines, qsizetype first, qsizetype end);

/// How many lines a cell has room for; at least 1.
int LineCapacity(int fontHeight, int cellHeight);

/// The least height of a cell that holds one line of a font that high.
int OneLineHeight(int fontHeight);

struct PlacedLine
{
    QString Text;
    QPointF TopLeft; // from the cell's corner; for turned text, from its top right corner and along the text
};

struct FittedText
{
    int FontHeight = 0;
    std::vector<PlacedLine> Lines;
};

/// Breaks the cell's text into lines, shrinks its font until they fit (with 缩放, also until a line is no taller than
/// the cell), and aligns them.
FittedText FitCellText(const TOutputCellRecord& cell, const TextMeasure& measure);

/// 0 for the left, 1 for the centre, 2 for the right.
constexpr int HorizontalStep(ReportAlign align)
{
    return align == ReportAlign::Fill ? 1 : static_cast<int>(align) % 3;
}

/// 0 for the top, 1 for the middle, 2 for the bottom.
constexpr int VerticalStep(ReportAlign align)
{
    return align == ReportAlign::Fill ? 1 : static_cast<int>(align) / 3;
}

/// Inner, moved to where the alignment puts it in outer; Fill gives outer.
ReportRect AlignRect(ReportAlign align, const ReportRect& outer, const ReportRect& inner);

} // namespace kovalt
