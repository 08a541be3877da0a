#pragma once

#include <QString>

#include <optional>

namespace kovalt {

/// The unit-price file that a document names for a bill. The name comes from another computer, so only a file of the
/// user's folder is taken as stated; otherwise the unit-price folder is searched for its name. None when neither has
/// it.
std::optional<QString> ResolveUnitPriceFile(const QString& path);

} // namespace kovalt
