/*
 * Holds a sheet's cells in rows that grow on demand. Writes go through CellAt and RowAt, which
 * fill gaps with default cells, while Cell only reads and never grows anything. Merging marks the
 * covered cells, and those marks are what keeps two merges from overlapping.
 */
#include "reporting/workbook/worksheet.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

constexpr qsizetype kMaxTextLength = 32767;

void CheckValue(const SheetValue& value)
{
    if (const auto* text = std::get_if<QString>(&value); text && text->size() > kMaxTextLength)
        throw Error(u"单元格的文字超过了 %1 个字符，无法写入工作簿。"_s.arg(kMaxTextLength));
    if (const auto* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        throw Error(u"单元格的数值无效，无法写入工作簿。"_s);
}

} // namespace

Worksheet::Worksheet(QString name)
    : m_name(std::move(name))
{
}

void Worksheet::SetCell(int row, int column, SheetValue value, int format)
{
    // Checked before CellAt, so that a refused value leaves the sheet as it was.
    CheckValue(value);
    SheetCell& cell = CellAt(row, column);
    cell.value = std::move(value);
    cell.format = format;
}

const SheetCell& Worksheet::Cell(int row, int column) const
{
    static const SheetCell empty;
    if (row < 0 || row >= RowCount() || column < 0 || column >= std::ssize(m_rows[row].cells))
        return empty;
    return m_rows[row].cells[column];
}

bool Worksheet::Merge(const SheetRange& range)
{
    if (range.lastRow <= range.firstRow && range.lastColumn <= range.firstColumn)
        return false;
    // The whole range is checked before a cell changes, so an overlapping merge is refused without
    // leaving marks behind.
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (Cell(row, column).merged)
                return false;
        }
    }

    const int format = Cell(range.firstRow, range.firstColumn).format;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            SheetCell& cell = CellAt(row, column);
            cell.format = format;
            cell.merged = true;
        }
    }
    m_merges.push_back(range);
    return true;
}

void Worksheet::SetRowHeight(int row, double points)
{
    RowAt(row).height = std::clamp(points, 0.0, kMaxRowHeight);
}

void Worksheet::SetColumnWidth(int column, double digits)
{
    m_columnWidths[column] = std::clamp(digits, 0.0, kMaxColumnWidth);
}

void Worksheet::AddRowBreak(int row)
{
    // Breaks have to rise, and 0 stands in for the missing first one, so a break at row 0, a
    // repeated one or one out of order is dropped silently.
    const int previous = m_rowBreaks.empty() ? 0 : m_rowBreaks.back();
    if (row > previous && m_rowBreaks.size() < kMaxRowBreaks)
        m_rowBreaks.push_back(row);
}

SheetRow& Worksheet::RowAt(int row)
{
    Q_ASSERT(row >= 0);
    if (row >= RowCount())
        m_rows.resize(row + 1);
    return m_rows[row];
}

SheetCell& Worksheet::CellAt(int row, int column)
{
    Q_ASSERT(column >= 0);
    m_columnCount = std::max(m_columnCount, column + 1);
    auto& cells = RowAt(row).cells;
    if (column >= std::ssize(cells)) {
        // A new row gets room for the widest row so far, which spares it regrowing cell by cell.
        if (cells.empty())
            cells.reserve(m_columnCount);
        cells.resize(column + 1);
    }
    return cells[column];
}

QString ColumnLetters(int index)
{
    constexpr int kLetters = 26;
    QString letters;
    // These digits have no zero, hence the - 1: 27 gives B, then 27 / 26 - 1 = 0 gives A, so "AB";
    // 25 gives "Z" and ends at -1.
    for (int rest = index; rest >= 0; rest = rest / kLetters - 1)
        letters.prepend(QChar(u'A' + rest % kLetters));
    return letters;
}

} // namespace kovalt
