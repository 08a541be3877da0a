#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace kovalt {

/// A worksheet as read from a file, holding only the cells that have something. Rows and columns count from 0 and
/// keep the numbers the file gives them, so a row the file leaves out reads as empty. Texts come without characters of
/// code 0 and cut to what a cell can hold; cells that the file gives one text share it, however many they are.
class SheetGrid
{
public:
    explicit SheetGrid(QString name = {});

    const QString& Name() const { return m_name; }
    /// One past the last row that holds a cell; 0 for an empty sheet.
    int RowCount() const { return m_rows.empty() ? 0 : m_rows.back().number + 1; }
    /// One past the last cell of the row; 0 for a row that holds none.
    int CellCount(int row) const;
    /// Empty text where there is no cell.
    QString Text(int row, int column) const;
    /// The same without blanks around it.
    QString TrimmedText(int row, int column) const;

    /// Cells may come in any order; a later one replaces an earlier one in the same place. Call Finish afterwards.
    void Add(int row, int column, QString text);
    void Finish();

private:
    struct Cell
    {
        int row;
        int column;
        QString text;
    };
    struct Row
    {
        int number;
        std::vector<std::pair<int, QString>> cells; // by column
    };

    const Row* FindRow(int row) const;
    const QString* FindText(int row, int column) const;
    void PrepareTexts();

    QString m_name;
    std::vector<Cell> m_pending;
    std::vector<Row> m_rows; // by number
    // The trimmed form of each text that has blanks around it, by the text's data, made once for all cells sharing it.
    QHash<const QChar*, QString> m_trimmed;
};

/// The most characters that a cell of a spreadsheet holds; a longer text is made to fill memory, not to be read.
constexpr qsizetype kLongestCellText = 32767;

/// What the import commands read of a workbook: its first sheets, in the workbook's order.
struct LoadedWorkbook
{
    std::vector<SheetGrid> sheets;
};

/// The most sheets read of a workbook: importers look at the first 22 only.
constexpr int kMaxReadSheets = 22;

/// Reads an .xlsx or an .xls file, whatever its name says. Numbers read as FloatToStr writes them, a formula as the
/// value it last had, rich text as its plain text. Any failure (no workbook, damaged, protected by a password, too
/// large) throws a FileError whose message is meant for the user.
LoadedWorkbook LoadWorkbook(const QString& path);

} // namespace kovalt
