#pragma once

#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace kovalt {

/// A formula as typed after "=", such as "RANK(E4,E4:E10,0)", with the value it had when written, which a reader
/// shows until it calculates.
struct SheetFormula
{
    QString text;
    double cached = 0;

    bool operator==(const SheetFormula&) const = default;
};

/// Nothing, a text (a line feed starts a new line), a number or a formula.
using SheetValue = std::variant<std::monostate, QString, double, SheetFormula>;

struct SheetCell
{
    SheetValue value;
    int format = 0; // from Workbook::AddFormat
    bool merged = false;
};

struct SheetRow
{
    std::vector<SheetCell> cells;
    std::optional<double> height; // points; 0 hides the row
};

/// A block of cells. Rows and columns count from 0, and the last ones belong to the block.
struct SheetRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool operator==(const SheetRange&) const = default;
};

/// How a sheet prints. Margins are in inches.
struct SheetPageSetup
{
    int paperCode = 9; // 8 is A3, 9 is A4; 0 leaves the paper to the printer
    bool landscape = false;
    double left = 0.75;
    double right = 0.75;
    double top = 1;
    double bottom = 1;
    bool fitToWidth = false; // shrinks the sheet where it would not fit across one page
};

/// One sheet of a workbook. It grows to hold whatever is set; rows and columns count from 0.
class Worksheet
{
public:
    static constexpr double kMaxRowHeight = 409;
    static constexpr double kMaxColumnWidth = 255;
    static constexpr size_t kMaxRowBreaks = 1023;

    const QString& Name() const { return m_name; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return m_columnCount; }

    /// Throws for a text of more than 32,767 characters and for a number that is not finite.
    void SetCell(int row, int column, SheetValue value, int format = 0);
    /// An empty cell where nothing was set.
    const SheetCell& Cell(int row, int column) const;
    const std::vector<SheetRow>& Rows() const { return m_rows; }

    /// Merges the block and gives all of it the format of its first cell, so that its lines show. Spreadsheet
    /// programs reject overlapping blocks: such a block is left as it is, with the result false.
    bool Merge(const SheetRange& range);
    const std::vector<SheetRange>& Merges() const { return m_merges; }

    void SetRowHeight(int row, double points);
    /// In digits of the default font, which are 8 pixels wide; 0 hides the column.
    void SetColumnWidth(int column, double digits);
    const std::map<int, double>& ColumnWidths() const { return m_columnWidths; }

    /// Starts a printed page at the row. Rows must come in order; a sheet holds no more than kMaxRowBreaks.
    void AddRowBreak(int row);
    const std::vector<int>& RowBreaks() const { return m_rowBreaks; }

    void SetPageSetup(const SheetPageSetup& setup) { m_pageSetup = setup; }
    const SheetPageSetup& PageSetup() const { return m_pageSetup; }

private:
    friend class Workbook;
    explicit Worksheet(QString name);

    SheetRow& RowAt(int row);
    SheetCell& CellAt(int row, int column);

    QString m_name;
    std::vector<SheetRow> m_rows;
    int m_columnCount = 0;
    std::vector<SheetRange> m_merges;
    std::map<int, double> m_columnWidths;
    std::vector<int> m_rowBreaks;
    SheetPageSetup m_pageSetup;
};

/// "A" for 0, "Z" for 25, "AA" for 26.
QString ColumnLetters(int index);

} // namespace kovalt
