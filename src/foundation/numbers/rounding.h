#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

// The rounding of every quantity, price, fee and total. Stored totals depend on its exact steps and precisions.
//
// The result is a multiple of 10^exponent, so two decimals are exponent -2. A value that is infinite, not a number,
// or more than 2^63 steps from zero throws Error.

namespace kovalt {

enum class RoundMode : std::uint8_t {
    Nearest = 0,
    Up = 1, // toward plus infinity
    TowardZero = 2,
};

/// The bare rounding, with halves going away from zero. Calculations use the three routines below.
long double RoundToPowerOfTen(int exponent, RoundMode mode, long double x);

// These first add a small positive amount to a value that is not whole, so that 2.675, which is stored as 2.67499...,
// gives 2.68. Hence positive halves go away from zero and negative ones toward it: -1.005 gives -1.00.
long double RoundSingleTo(int exponent, RoundMode mode, float x);
long double RoundDoubleTo(int exponent, RoundMode mode, double x);
long double RoundExtendedTo(int exponent, RoundMode mode, long double x);

/// The nearest whole number of steps of 10^-digits where neither the nudge nor the precision can matter, which is
/// wherever the value is not next to a half; nothing elsewhere. Plain doubles find it several times faster.
inline std::optional<double> ClearlyNearestSteps(int digits, double x)
{
    constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    constexpr double kNoRoomForFraction = 0x1.8p52;
    constexpr double kAbsoluteDoubt = 1e-7;
    constexpr double kRelativeDoubt = 2e-14;
    if (digits < 0 || digits >= std::ssize(kScales))
        return std::nullopt;

    const double steps = x * kScales[digits];
    const double nearest = (steps + kNoRoomForFraction) - kNoRoomForFraction;
    const double doubt = kAbsoluteDoubt + kRelativeDoubt * std::abs(steps);
    return std::abs(steps - nearest) < 0.5 - doubt ? std::optional(nearest) : std::nullopt;
}

/// 10^-digits in the precision of the routines above, for the digits that ClearlyNearestSteps takes.
inline constexpr long double kStepSizes[] = {1.0L, 1 / 1e1L, 1 / 1e2L, 1 / 1e3L, 1 / 1e4L, 1 / 1e5L, 1 / 1e6L};

/// The everyday case: the nearest value with so many decimals, kept as a double.
inline double RoundToDigits(double x, int digits)
{
    // RoundDoubleTo's own first step, without the call, for a value that is plainly no whole number.
    constexpr double kSurelyFractional = 0x1p62;
    if (std::abs(x) < kSurelyFractional && static_cast<double>(static_cast<std::int64_t>(x)) != x) {
        if (const auto steps = ClearlyNearestSteps(digits, x))
            return static_cast<double>(kStepSizes[digits] * *steps);
    }
    return static_cast<double>(RoundDoubleTo(-digits, RoundMode::Nearest, x));
}

bool IsExactDouble(long double x);

/// Recovers the figure that was typed from its single-precision copy: 0.1f gives 0.1.
double RoundToSixSignificant(float x);

/// The number of decimal digits; 0 has none.
int DigitCountOfInt64(std::int64_t n);

} // namespace kovalt
