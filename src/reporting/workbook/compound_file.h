#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QStringView>

#include <span>

namespace kovalt {

/// A compound file (the container of an .xls workbook) that holds one stream, made of the parts in order.
QByteArray MakeCompoundFile(QStringView streamName, std::span<const QByteArray> parts);
QByteArray MakeCompoundFile(QStringView streamName, const QByteArray& stream);
/// The same a piece at a time, the parts never being joined.
void WriteCompoundFile(QStringView streamName, std::span<const QByteArray> parts, const PieceSink& write);

} // namespace kovalt
