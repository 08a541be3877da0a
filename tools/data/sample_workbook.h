#pragma once

#include <QString>

namespace kovalt::datatool {

/// Writes the rows of a CSV file as the one sheet of an Excel workbook: cells that read as numbers become numbers.
/// Throws SourceError or Error.
void BuildSampleWorkbook(const QString& csvFile, const QString& sheetName, const QString& output);

} // namespace kovalt::datatool
