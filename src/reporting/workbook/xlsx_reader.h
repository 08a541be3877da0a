#pragma once

#include "platform/zip.h"
#include "reporting/workbook/sheet_grid.h"

#include <QByteArray>

namespace kovalt {

/// The bounds that keep a hostile workbook from taking the memory: each part as unpacked, and the cells of all sheets.
struct XlsxLimits
{
    ZipEntryBounds part;
    qsizetype maxCells = 0;
    int maxSheets = kMaxReadSheets;
};

/// The sheets of an .xlsx file's bytes. Throws an Error when the bytes are no workbook or exceed a bound.
std::vector<SheetGrid> ReadXlsxSheets(QByteArray bytes, const XlsxLimits& limits);

} // namespace kovalt
