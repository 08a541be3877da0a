#pragma once

#include <QByteArray>

namespace kovalt {

class Workbook;

constexpr int kXlsxMaxRows = 1'048'576;

/// The content of an Office Open XML file. Throws when the workbook exceeds that format's limits.
QByteArray WriteXlsx(const Workbook& workbook);

} // namespace kovalt
