#pragma once

#include "platform/number_format.h"

#include <utility>

namespace kovalt {

/// A bill item's unit price as its bills show it, rounded up from a half, and the total it gives.
inline std::pair<double, double> PricedRow(double quantity, double total)
{
    const double price = RoundHalfEven((quantity == 0 ? total : total / quantity) + 0.0000001, 2);
    return {price, quantity == 0 ? price : quantity * price};
}

} // namespace kovalt
