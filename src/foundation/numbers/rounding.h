#pragma once

#include <cstdint>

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

/// The everyday case: the nearest value with so many decimals, kept as a double.
inline double RoundToDigits(double x, int digits)
{
    return static_cast<double>(RoundDoubleTo(-digits, RoundMode::Nearest, x));
}

bool IsExactDouble(long double x);

/// Recovers the figure that was typed from its single-precision copy: 0.1f gives 0.1.
double RoundToSixSignificant(float x);

/// The number of decimal digits; 0 has none.
int DigitCountOfInt64(std::int64_t n);

} // namespace kovalt
