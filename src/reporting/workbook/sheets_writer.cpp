/*
 * Drives a writer over a workbook that is still whole: all sheets go through AddSheet first, since
 * the texts they share are complete only then.
 */
#include "reporting/workbook/sheets_writer.h"

#include "reporting/workbook/workbook.h"

namespace kovalt {

void SheetsWriter::SaveWhole(const Workbook& workbook, const QString& fileName)
{
    AddSheets(workbook);
    Save(workbook, fileName);
}

QByteArray SheetsWriter::BytesOfWhole(const Workbook& workbook)
{
    AddSheets(workbook);
    return ToBytes(workbook);
}

void SheetsWriter::AddSheets(const Workbook& workbook)
{
    for (const Worksheet& sheet : workbook.Sheets())
        AddSheet(sheet);
}

} // namespace kovalt
