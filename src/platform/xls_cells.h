#pragma once

#include "platform/errors.h"

#include <QString>

#include <variant>
#include <vector>

namespace kovalt {

/// A cell of an Excel 97-2003 sheet that holds something. Dates come as text ("yyyy-mm-dd"), as the file keeps them.
struct XlsCell
{
    int row = 0;
    int column = 0;
    std::variant<double, QString> value;
};

struct XlsSheet
{
    QString name;
    std::vector<XlsCell> cells; // by row, then by column
};

struct XlsLimits
{
    int maxSheets = 0;
    qsizetype maxCells = 0; // over all sheets read
};

/// The first sheets of an .xls file, in the workbook's order. A file that is no workbook, is damaged, is protected by
/// a password or holds more cells than allowed throws a FileError that says which.
std::vector<XlsSheet> ReadXlsSheets(const QString& path, const XlsLimits& limits);

} // namespace kovalt
