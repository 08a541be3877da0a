#pragma once

#include "reporting/workbook/numbered_set.h"
#include "reporting/workbook/sheet_format.h"
#include "reporting/workbook/worksheet.h"

#include <QSet>

#include <deque>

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

private:
    std::deque<Worksheet> m_sheets;
    QSet<QString> m_foldedNames;
    NumberedSet<SheetFormat> m_formats;
};

/// Throws unless the workbook has a sheet and every sheet fits the given size.
void CheckWorkbookSize(const Workbook& workbook, int maxRows, int maxColumns, QStringView extension);

} // namespace kovalt
