#pragma once

#include <QString>

namespace kovalt {

class Workbook;

enum class WorkbookKind { Xlsx, Xls };

/// The most rows that a sheet of the kind holds.
int MaxSheetRows(WorkbookKind kind);

/// Xls for a name that ends in ".xls", in any case; otherwise Xlsx.
WorkbookKind WorkbookKindOf(const QString& fileName);

/// Writes the file. On any failure it throws, and a file that was there stays as it was.
void SaveWorkbook(const Workbook& workbook, const QString& fileName, WorkbookKind kind);

} // namespace kovalt
