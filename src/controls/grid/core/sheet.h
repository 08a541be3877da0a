#pragma once

#include <QStringList>

#include <vector>

namespace kovalt {

/// A table of texts: the parsed content of the clipboard and the source of a paste.
class TWqSheet
{
public:
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_colCount <= 0 || m_rowCount <= 0; }

    /// These set the extent without touching the texts.
    void SetColCount(int count) { m_colCount = count; }
    void SetRowCount(int count) { m_rowCount = count; }
    /// Makes the extent end with the last row that was written.
    void UpdateRowCount() { m_rowCount = static_cast<int>(m_rows.size()); }

    /// Empty for a cell that was never written.
    QString GetCell(int col, int row) const;
    /// Extends the sheet to hold the cell.
    void SetCell(int col, int row, const QString& text);
    void Clear() { *this = {}; }

    TWqSheet Transposed() const;

private:
    std::vector<QStringList> m_rows;
    int m_colCount = 0;
    int m_rowCount = 0;
};

/// A cell's text as spreadsheets exchange it: in quotes only when it holds a tab or a line break.
QString QuoteCellText(const QString& text);

/// Reads cells separated by tabs and rows ended by CR LF, CR or LF.
TWqSheet ParseSheetText(QStringView text);
/// The same for a csv or txt file, whose cells are separated by commas unless it has tabs.
TWqSheet ParseSheetFileText(QStringView text);

} // namespace kovalt
