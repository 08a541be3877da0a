#pragma once

#include <QByteArray>

namespace kovalt {

class Workbook;

constexpr int kXlsMaxRows = 65'536;

/// The content of an Excel 97-2003 file. Throws when the workbook exceeds that format's limits.
QByteArray WriteXls(const Workbook& workbook);

} // namespace kovalt
