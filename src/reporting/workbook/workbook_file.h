#pragma once

#include "reporting/workbook/workbook.h"

#include <QString>

#include <memory>

namespace kovalt {

class SheetsWriter;

enum class WorkbookKind { Xlsx, Xls };

/// The most rows that a sheet of the kind holds.
int MaxSheetRows(WorkbookKind kind);

/// Xls for a name that ends in ".xls", in any case; otherwise Xlsx.
WorkbookKind WorkbookKindOf(const QString& fileName);

/// Writes the file. On any failure it throws, and a file that was there stays as it was.
void SaveWorkbook(const Workbook& workbook, const QString& fileName, WorkbookKind kind);

/// A workbook that is written as it is filled: each sheet, once finished (Workbook::FinishSheet), is written at once
/// and its cells let go, so that a report of thousands of pages is never held whole as cells. The file itself is
/// written only by Save.
class WorkbookFile
{
public:
    WorkbookFile(QString fileName, WorkbookKind kind);
    ~WorkbookFile();
    Q_DISABLE_COPY_MOVE(WorkbookFile)

    Workbook& Book() { return m_workbook; }
    /// Writes the sheets not yet written, then the file. On any failure it throws, and a file that was there stays as
    /// it was.
    void Save();

private:
    QString m_fileName;
    std::unique_ptr<SheetsWriter> m_writer;
    Workbook m_workbook;
};

} // namespace kovalt
