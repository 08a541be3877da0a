#pragma once

#include <QSizeF>
#include <QStringView>

#include <optional>

namespace kovalt {

// Upright width and height in centimetres of a paper such as "A4". No printer is asked, so that a report has the same
// pages everywhere.
std::optional<QSizeF> FindPaperSize(QStringView name);

} // namespace kovalt
