#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace kovalt {

/// The content of the first stream named `name` (case ignored) in a compound file, the container of an .xls
/// workbook. Nothing when the container is damaged or holds no such stream. Every sector number and length is
/// checked against the file, and a chain that runs in a circle ends the reading.
std::optional<QByteArray> ReadCompoundStream(QByteArrayView file, QStringView name);

} // namespace kovalt
