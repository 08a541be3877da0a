#pragma once

#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"

#include <algorithm>

// Money with quantities. A product or quotient is first taken to four decimals, with ties to even, and only then
// rounded to the digits of its column.

namespace kovalt {

inline Currency Times(Currency amount, Extended factor)
{
    return Currency::FromRaw(Round(static_cast<Extended>(amount.Raw()) * factor));
}

inline Currency Over(Currency amount, Extended divisor)
{
    return Currency::FromRaw(Round(static_cast<Extended>(amount.Raw()) / divisor));
}

inline Currency RoundMoney(double yuan, int digits)
{
    // Below a hundred billion yuan the steps, and the ten-thousandths they make, are exact in a double; so a value that
    // is plainly not next to a half needs no extended arithmetic.
    constexpr double kPlainYuan = 1e11;
    constexpr std::int64_t kRawPerStep[] = {10000, 1000, 100, 10, 1};
    if (digits >= 0 && digits < std::ssize(kRawPerStep) && std::abs(yuan) < kPlainYuan) {
        if (const auto steps = ClearlyNearestSteps(digits, yuan))
            return Currency::FromRaw(static_cast<std::int64_t>(*steps) * kRawPerStep[digits]);
    }
    return Currency::FromFloat(RoundDoubleTo(-digits, RoundMode::Nearest, yuan));
}

inline Currency RoundMoney(Currency amount, int digits)
{
    return amount.IsZero() ? amount : RoundMoney(amount.ToDouble(), digits);
}

/// The same double as RoundToDigits(amount.ToDouble(), digits), to the bit. The amount is held in ten-thousandths, so
/// for a usual price its steps are whole numbers: a half goes up, as the general rounding's nudge takes a positive one.
/// Negative amounts take the general way, and so do those with so many steps that the general rounding's nudge can
/// move a result (from a billion yuan at four digits or fewer, ten million at six).
inline double RoundToDigits(Currency amount, int digits)
{
    constexpr int kHeldDigits = 4;
    constexpr std::int64_t kPlainSteps = 10'000'000'000'000;
    constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};
    const std::int64_t raw = amount.Raw();
    if (digits < 0 || digits >= std::ssize(kStepSizes) || raw < 0 ||
        raw >= kPlainSteps / kPowersOfTen[std::max(0, digits - kHeldDigits)])
        return RoundToDigits(amount.ToDouble(), digits);
    // A whole number of yuan is left as it is.
    if (raw % Currency::kScale == 0)
        return amount.ToDouble();
    const std::int64_t steps = digits < kHeldDigits
                                   ? (raw + kPowersOfTen[kHeldDigits - digits] / 2) / kPowersOfTen[kHeldDigits - digits]
                                   : raw * kPowersOfTen[digits - kHeldDigits];
    return static_cast<double>(kStepSizes[digits] * static_cast<long double>(steps));
}

inline Currency RoundMoneyExtended(Extended yuan, int digits)
{
    return Currency::FromFloat(RoundExtendedTo(-digits, RoundMode::Nearest, yuan));
}

} // namespace kovalt
