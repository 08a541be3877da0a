/*
 * Turns delimited text into a table of strings and quotes a single cell's text for the way out.
 * The public parse functions only pick the delimiter; Parse then walks the text with one position
 * that ReadCell moves from a cell's first character to the separator behind it. Rows grow as cells
 * are written and may differ in length, so a read past a row's end gives an empty text.
 */
#include "controls/grid/core/sheet.h"

#include "platform/strings.h"

#include <algorithm>
#include <optional>

namespace kovalt {
namespace {

constexpr QChar kQuote = u'"';

constexpr QChar kTab = u'\t';
constexpr QChar kComma = u',';

bool IsSeparator(QChar c, QChar delimiter)
{
    return c == delimiter || c == u'\r' || c == u'\n';
}

// Between tabs, quotes count as quoting only around a text that needs it; elsewhere they are inch marks and the like.
std::optional<qsizetype> ClosingQuote(QStringView text, qsizetype start, QChar delimiter)
{
    if (text[start] != kQuote)
        return std::nullopt;
    // A comma file always honours quotes. Between tabs, "a" in quotes keeps them as part of the
    // text, while a quoted text with a line break inside loses them.
    bool needsQuoting = delimiter == kComma;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text[i] != kQuote)
            needsQuoting = needsQuoting || IsSeparator(text[i], delimiter);
        else if (i + 1 < text.size() && text[i + 1] == kQuote)
            ++i;
        else
            return needsQuoting ? std::optional(i) : std::nullopt;
    }
    return std::nullopt;
}

/// Reads the cell at `position` and leaves `position` on the separator behind it.
QString ReadCell(QStringView text, qsizetype& position, QChar delimiter)
{
    QString cell;
    if (const auto closing = ClosingQuote(text, position, delimiter)) {
        cell = text.sliced(position + 1, *closing - position - 1).toString().replace(u"\"\""_s, u"\""_s);
        // Whatever stands between the closing quote and the next separator is appended as it is:
        // "a,b"c in a comma file reads as a,bc.
        position = *closing + 1;
    }
    const qsizetype start = position;
    while (position < text.size() && !IsSeparator(text[position], delimiter))
        ++position;
    return cell.append(text.sliced(start, position - start));
}

TWqSheet Parse(QStringView text, QChar delimiter)
{
    TWqSheet sheet;
    int col = 0;
    int row = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        sheet.SetCell(col++, row, ReadCell(text, position, delimiter));
        const QStringView rest = text.sliced(position);
        if (rest.startsWith(delimiter))
            continue;
        // CR LF counts as one row end; the loop's own increment skips the second character. A line
        // break at the very end adds no empty row, because the loop stops there.
        if (rest.startsWith(u"\r\n"))
            ++position;
        col = 0;
        ++row;
    }
    return sheet;
}

} // namespace

QString TWqSheet::GetCell(int col, int row) const
{
    return row >= 0 && row < std::ssize(m_rows) ? m_rows[row].value(col) : QString();
}

void TWqSheet::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0)
        return;
    if (row >= std::ssize(m_rows))
        m_rows.resize(row + 1);
    if (col >= m_rows[row].size())
        m_rows[row].resize(col + 1);
    m_rows[row][col] = text;
    m_colCount = std::max(m_colCount, col + 1);
    m_rowCount = std::max(m_rowCount, row + 1);
}

TWqSheet TWqSheet::Transposed() const
{
    // Cells that were never written are copied as empty texts, so ragged rows come out filled to
    // the full extent.
    TWqSheet result;
    for (int y = 0; y < m_rowCount; ++y) {
        for (int x = 0; x < m_colCount; ++x)
            result.SetCell(y, x, GetCell(x, y));
    }
    return result;
}

QString QuoteCellText(const QString& text)
{
    // Quotes alone do not call for quoting, which matches how ClosingQuote reads text between
    // tabs.
    if (std::ranges::none_of(text, [](QChar c) { return IsSeparator(c, kTab); }))
        return text;
    return kQuote + QString(text).replace(kQuote, u"\"\""_s) + kQuote;
}

TWqSheet ParseSheetText(QStringView text)
{
    return Parse(text, kTab);
}

TWqSheet ParseSheetFileText(QStringView text)
{
    // One tab anywhere makes tabs the delimiter of the whole text, and commas then stay in the
    // cells.
    return Parse(text, text.contains(kTab) ? kTab : kComma);
}

} // namespace kovalt
