#pragma once

#include <QByteArray>
#include <QStringView>

namespace kovalt {

/// A compound file (the container of an .xls workbook) that holds one stream.
QByteArray MakeCompoundFile(QStringView streamName, QByteArray stream);

} // namespace kovalt
