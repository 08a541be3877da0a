#pragma once

#include <QString>

namespace kovalt {

class TErrorList;

/// Writes both error grids, the section items first, as two sheets of a workbook. Throws when it cannot; a file that
/// was there then stays.
void ExportErrorList(const TErrorList& errors, const QString& fileName);

} // namespace kovalt
