/*
 * Picks the writer for the kind of file and ties it to a workbook. In a WorkbookFile, finished
 * sheets go straight to the writer, so by the time the file is saved the workbook still has their
 * names and the formats, but no longer their cells.
 */
#include "reporting/workbook/workbook_file.h"

#include "platform/strings.h"
#include "reporting/workbook/xls_writer.h"
#include "reporting/workbook/xlsx_writer.h"

namespace kovalt {

namespace {

std::unique_ptr<SheetsWriter> MakeSheetsWriter(WorkbookKind kind)
{
    if (kind == WorkbookKind::Xls)
        return std::make_unique<XlsWriter>();
    return std::make_unique<XlsxWriter>();
}

} // namespace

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
    MakeSheetsWriter(kind)->SaveWhole(workbook, fileName);
}

WorkbookFile::WorkbookFile(QString fileName, WorkbookKind kind)
    : m_fileName(std::move(fileName))
    , m_writer(MakeSheetsWriter(kind))
{
    // The lambda keeps this, so the object must stay where it is.
    m_workbook.SetSheetFinisher([this](const Worksheet& sheet) { m_writer->AddSheet(sheet); });
}

// Defined here because unique_ptr needs the complete SheetsWriter to delete it.
WorkbookFile::~WorkbookFile() = default;

void WorkbookFile::Save()
{
    // Finishing the last sheet also finishes those before it.
    if (!m_workbook.Sheets().empty())
        m_workbook.FinishSheet(m_workbook.Sheets().back());
    m_writer->Save(m_workbook, m_fileName);
}

} // namespace kovalt
