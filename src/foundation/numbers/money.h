#pragma once

#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"

#include <iterator>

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
    // For each count of digits, in ten-thousandths.
    constexpr std::int64_t kPlainLimits[] = {10'000'000'000'000, 10'000'000'000'000, 10'000'000'000'000,
                                             10'000'000'000'000, 10'000'000'000'000, 1'000'000'000'000,
                                             100'000'000'000};
    static_assert(std::size(kPlainLimits) == std::size(kStepSizes));
    const std::int64_t raw = amount.Raw();
    if (digits < 0 || digits >= std::ssize(kPlainLimits) || raw < 0 || raw >= kPlainLimits[digits])
        return RoundToDigits(amount.ToDouble(), digits);
    // A whole number of yuan is left as it is.
    if (raw % Currency::kScale == 0)
        return amount.ToDouble();
    // Constant divisors, which the compiler turns into multiplications.
    const auto nearest = [raw](std::int64_t rawPerStep) { return (raw + rawPerStep / 2) / rawPerStep; };
    std::int64_t steps = raw;
    switch (digits) {
    case 0:
        steps = nearest(10000);
        break;
    case 1:
        steps = nearest(1000);
        break;
    case 2:
        steps = nearest(100);
        break;
    case 3:
        steps = nearest(10);
        break;
    case 5:
        steps = raw * 10;
        break;
    case 6:
        steps = raw * 100;
        break;
    default:
        break;
    }
    return static_cast<double>(kStepSizes[digits] * static_cast<long double>(steps));
}

inline Currency RoundMoneyExtended(Extended yuan, int digits)
{
    return Currency::FromFloat(RoundExtendedTo(-digits, RoundMode::Nearest, yuan));
}

} // namespace kovalt
