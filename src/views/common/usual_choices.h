#pragma once

#include <QStringList>

// What the drop-down lists of several windows offer.

namespace kovalt {

/// The five classes of road.
QStringList RoadLevelNames();
QStringList UsualProfitRates();
QStringList UsualTaxRates();
/// In the order of their stored numbers.
QStringList MaterialCategoryNames();

} // namespace kovalt
