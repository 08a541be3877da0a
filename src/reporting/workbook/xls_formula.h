#pragma once

#include <QByteArray>
#include <QString>

namespace kovalt {

/// The parsed tokens of a formula as an .xls file stores them. It knows cell references, blocks such as E4:E10,
/// numbers and the functions RANK and SUM; anything else throws Error.
QByteArray CompileXlsFormula(const QString& text);

} // namespace kovalt
