/*
 * Copies the cells of a CSV file to the same rows and columns of a worksheet and saves it in the
 * kind that the output's name calls for.
 */
#include "tools/data/sample_workbook.h"

#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "tools/data/csv.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt::datatool {
namespace {

// A code such as 101 or 1001001 stays text, as an estimator types it; only later columns hold figures.
constexpr int kFirstNumberColumn = 2;

SheetValue ValueOf(const CsvCell& cell, int column)
{
    // Columns count from 0, so the third is the first that may hold numbers. There 12.5 becomes a
    // number, while a quoted "12.5" stays text, as does anything that doesn't parse.
    if (column >= kFirstNumberColumn && !cell.quoted) {
        if (const auto number = TryStrToFloat(cell.text))
            return static_cast<double>(*number);
    }
    return cell.text;
}

} // namespace

void BuildSampleWorkbook(const QString& csvFile, const QString& sheetName, const QString& output)
{
    const std::vector<CsvRow> rows = ParseCsv(ReadTextFile(csvFile), csvFile);
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(sheetName);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
            // Empty cells are not created, but still take up their place.
            if (!rows[row][column].text.isEmpty())
                sheet.SetCell(row, column, ValueOf(rows[row][column], column));
        }
    }
    CreateFolder(QFileInfo(output).absolutePath());
    SaveWorkbook(workbook, output, WorkbookKindOf(output));
}

} // namespace kovalt::datatool
