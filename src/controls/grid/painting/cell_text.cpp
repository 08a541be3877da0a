/*
 * Draws the text of a cell on one line or wrapped, and works out the sizes that such text needs.
 * Drawing and measuring share the margins and WrapFlagsFor, so a height measured with the drawing
 * font's metrics breaks the lines where the drawing does.
 */
#include "controls/grid/painting/cell_text.h"

#include <QPainter>

namespace kovalt {
namespace {

constexpr int kRightMargin = 2;
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

/// Breaks between words, and within a word only when one is too long for the line.
int WrapFlagsFor(const QFontMetrics& metrics, int width, const QString& text)
{
    // Word wrapping cannot split a word, so a bounding rectangle wider than the line means that
    // one word is too long.
    const bool fits = metrics.boundingRect(0, 0, width, 0, kWrapFlags, text).width() <= width;
    return fits ? kWrapFlags : Qt::TextWrapAnywhere | Qt::TextExpandTabs;
}

void DrawLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal)
{
    constexpr int kFlags = Qt::TextSingleLine | Qt::TextExpandTabs;
    const QFontMetrics metrics = painter.fontMetrics();
    const bool fits = metrics.horizontalAdvance(text) <= rect.width();
    painter.drawText(rect, kFlags | (horizontal | Qt::AlignVCenter).toInt(),
                     fits ? text : metrics.elidedText(text, Qt::ElideRight, rect.width(), kFlags));
}

void DrawWrapped(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int flags = WrapFlagsFor(metrics, rect.width(), text);
    const bool fits = metrics.boundingRect(rect, flags, text).height() <= rect.height();
    // With a font height of 16, a cell lower than 24 pixels shows one shortened line instead of a
    // wrapped text cut off in its second. Higher cells start at the top, so that the first lines
    // are the ones seen.
    if (!fits && rect.height() < metrics.height() * 3 / 2)
        DrawLine(painter, rect, text, horizontal);
    else
        painter.drawText(rect, flags | (horizontal | (fits ? Qt::AlignVCenter : Qt::AlignTop)).toInt(), text);
}

} // namespace

void DrawCellText(QPainter& painter, const QRect& rect, int leftMargin, int topMargin, const QString& text,
                  Qt::Alignment horizontal, TextWrap wrap)
{
    if (text.isEmpty())
        return;
    // The helpers add their own vertical alignment, which must not be combined with one from the
    // caller.
    horizontal &= Qt::AlignHorizontal_Mask;
    // Half the top margin goes below the text, which keeps it level with wrapped text and with the editor's.
    if (wrap == TextWrap::SingleLine)
        DrawLine(painter, rect.adjusted(leftMargin, topMargin / 2, -kRightMargin, -topMargin / 2), text, horizontal);
    else
        DrawWrapped(painter, rect.adjusted(leftMargin, 0, -kRightMargin, 0), text, horizontal);
}

void DrawCellText(QPainter& painter, const QRect& rect, int leftMargin, int topMargin, const QString& text,
                  TextAlign code, TextWrap wrap)
{
    DrawCellText(painter, rect, leftMargin, topMargin, text, ToAlignment(code), wrap);
}

int TextWidthIn(int cellWidth)
{
    // The 1 is the grid line: a cell of 100 pixels leaves 95.
    return cellWidth - 1 - kCellTextMargin - kRightMargin;
}

int FigureCellWidth(const QFontMetrics& metrics, int textWidth)
{
    // TextWidthIn(0) is -5, so subtracting it adds the margins and the grid line. A figure of 40
    // with a digit of 7 needs 52.
    return textWidth + metrics.horizontalAdvance(u'0') - TextWidthIn(0);
}

int WrappedTextHeight(const QFontMetrics& metrics, int cellWidth, const QString& text)
{
    const int width = TextWidthIn(cellWidth);
    return metrics.boundingRect(0, 0, width, 0, WrapFlagsFor(metrics, width, text), text).height();
}

} // namespace kovalt
