#pragma once

#include "model/rations/glj_record.h"

#include <optional>

namespace kovalt {

/// The line whose quantity is the price of its ration at the library's prices.
inline const QString kBasePriceCode = QStringLiteral("9999001");

/// What the shares of a stabilised-soil mix add up to.
inline constexpr double kWholeMix = 100;

inline std::optional<double> CustomQuantityOf(const TKvGLJRecord& line)
{
    return line.HasCustomQuantity() ? std::optional(line.CustomQuantity()) : std::nullopt;
}

} // namespace kovalt
