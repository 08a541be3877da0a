#pragma once

#include "reporting/workbook/numbered_set.h"
#include "reporting/workbook/sheet_format.h"
#include "reporting/workbook/worksheet.h"

#include <QSet>

#include <deque>
#include <functional>

namespace kovalt {

/// A spreadsheet in memory, ready to be saved as .xlsx or .xls (see workbook_file.h).
class Workbook
{
public:
    Workbook();

    /// The name is made acceptable to spreadsheet programs: no forbidden characters, at most 31 long, and "(2)",
    /// "(3)"... after one that is taken. Where the name is too long, it is cut before the ending, which stays whole.
    /// The reference stays valid as long as the workbook.
    Worksheet& AddSheet(const QString& name, const QString& ending = {});
    const std::deque<Worksheet>& Sheets() const { return m_sheets; }

    /// The number by which cells refer to the format. Equal formats share one; 0 is `SheetFormat{}`.
    int AddFormat(const SheetFormat& format) { return m_formats.Add(format); }
    const std::vector<SheetFormat>& Formats() const { return m_formats.Values(); }

    /// What becomes of each sheet once it is filled, such as being written to the file at once (WorkbookFile).
    /// Without one, every sheet stays whole until the workbook is saved.
    using SheetFinisher = std::function<void(const Worksheet& sheet)>;
    void SetSheetFinisher(SheetFinisher finish) { m_finishSheet = std::move(finish); }
    /// Says that the sheet, and every one before it, is filled. With a finisher, each sheet that it has not had yet
    /// goes to it, in order, and then the workbook lets go of the sheet's cells; the sheet keeps its name.
    void FinishSheet(const Worksheet& sheet);

private:
    std::deque<Worksheet> m_sheets;
    QSet<QString> m_foldedNames;
    NumberedSet<SheetFormat> m_formats;
    SheetFinisher m_finishSheet;
    size_t m_finishedSheets = 0;
};

/// Throws unless the workbook has a sheet.
void RequireSheets(const Workbook& workbook);
/// Throws unless the sheet fits the given size.
void CheckSheetSize(const Worksheet& sheet, int maxRows, int maxColumns, QStringView extension);

} // namespace kovalt
