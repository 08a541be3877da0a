/*
 * Writes the two error grids into a workbook, one sheet each, and saves it under the given name.
 * The columns supply titles, widths and alignment, and the lines fill the rows below.
 */
#include "interchange/metering/error_list_export.h"

#include "interchange/metering/error_list.h"
#include "platform/strings.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "reporting/workbook/worksheet.h"

namespace kovalt {
namespace {

/// A workbook's column width is counted in digits of its default font, eight pixels each.
constexpr double kPixelsPerDigit = 8;

void AddSheet(Workbook& workbook, const QString& name, const std::vector<ErrorGridColumn>& columns,
              const std::vector<QStringList>& lines)
{
    SheetFormat left;
    left.horizontal = SheetHorizontal::Left;
    SheetFormat centred;
    centred.horizontal = SheetHorizontal::Center;
    const int leftFormat = workbook.AddFormat(left);
    const int centredFormat = workbook.AddFormat(centred);

    Worksheet& sheet = workbook.AddSheet(name);
    for (int col = 0; col < std::ssize(columns); ++col) {
        // The divisor is a double, so fractions survive: 80 pixels give 10 digits, 50 give 6.25.
        sheet.SetColumnWidth(col, columns[col].width / kPixelsPerDigit);
        sheet.SetCell(0, col, columns[col].title, centredFormat);
    }
    for (int row = 0; row < std::ssize(lines); ++row) {
        const QStringList& line = lines[row];
        // The loop runs over the line's own cells because a group heading has just one. A line
        // must never have more cells than there are columns, as each cell looks up its column's
        // alignment.
        for (int col = 0; col < line.size(); ++col)
            sheet.SetCell(row + 1, col, line[col], columns[col].centred ? centredFormat : leftFormat);
    }
}

} // namespace

void ExportErrorList(const TErrorList& errors, const QString& fileName)
{
    Workbook workbook;
    AddSheet(workbook, u"项目节错误"_s, TErrorList::XmjErrorColumns(), errors.XmjErrorLines());
    AddSheet(workbook, u"清单错误"_s, TErrorList::GclErrorColumns(), errors.GclErrorLines());
    // The file name also decides the workbook format.
    SaveWorkbook(workbook, fileName, WorkbookKindOf(fileName));
}

} // namespace kovalt
