#pragma once

#include "foundation/numbers/money.h"
#include "platform/number_format.h"

// Material prices are worked out on whole ten-thousandths, so that an exact half is recognised as one.

namespace kovalt {

/// Rations, routes and sources are priced to a tenth of a fen.
inline constexpr int kRowPriceDigits = 3;

inline Extended RawOf(Currency amount)
{
    return static_cast<Extended>(amount.Raw());
}

/// Ties go to the even ten-thousandth.
inline Currency AmountOfRaw(Extended tenThousandths)
{
    return Currency::FromRaw(Round(tenThousandths));
}

inline Extended RawProduct(Currency a, Currency b)
{
    return RawOf(a) * RawOf(b) / Currency::kScale;
}

inline Currency PercentOf(Currency amount, Currency percent)
{
    return AmountOfRaw(RawOf(amount) * RawOf(percent) / (100 * Currency::kScale));
}

inline Extended RoundedExtended(Extended value, int digits)
{
    return RoundExtendedTo(-digits, RoundMode::Nearest, value);
}

} // namespace kovalt
