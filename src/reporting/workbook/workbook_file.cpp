#include "reporting/workbook/workbook_file.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "reporting/workbook/xls_writer.h"
#include "reporting/workbook/xlsx_writer.h"

namespace kovalt {

WorkbookKind WorkbookKindOf(const QString& fileName)
{
    return fileName.endsWith(u".xls"_s, Qt::CaseInsensitive) ? WorkbookKind::Xls : WorkbookKind::Xlsx;
}

int MaxSheetRows(WorkbookKind kind)
{
    return kind == WorkbookKind::Xls ? kXlsMaxRows : kXlsxMaxRows;
}

void SaveWorkbook(const Workbook& workbook, const QString& fileName, WorkbookKind kind)
{
    ReplaceFile(fileName, kind == WorkbookKind::Xls ? WriteXls(workbook) : WriteXlsx(workbook));
}

} // namespace kovalt
