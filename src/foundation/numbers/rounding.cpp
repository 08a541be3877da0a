/*
 * Rounds by dividing a value by a power of ten, taking a whole number of steps and multiplying
 * back. The routines for each precision first pass through RoundWithEpsilon, which leaves whole
 * values alone and nudges the others; RoundDoubleTo tries the quicker ClearlyNearestSteps before
 * that. Both ways have to give the same result, so their step sizes are compared when the code is
 * compiled.
 */
#include "foundation/numbers/rounding.h"

#include "platform/errors.h"
#include "platform/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kovalt {
namespace {

constexpr Extended kTwoTo63 = 0x1p63L;
constexpr int kTabledExponents = 27;

constexpr Extended ComputePowerOfTen(int exponent)
{
    Extended power = 1;
    // One of the two conditions fails at once, so the loop runs as often as the exponent's
    // magnitude. A negative power is a single division at the end, just as kStepSizes is written,
    // and so the two agree to the bit.
    for (int i = 0; i < exponent || i < -exponent; ++i)
        power *= 10;
    return exponent < 0 ? 1 / power : power;
}

constexpr auto kPowersOfTen = [] {
    std::array<Extended, 2 * kTabledExponents + 1> powers{};
    for (int exponent = -kTabledExponents; exponent <= kTabledExponents; ++exponent)
        powers[exponent + kTabledExponents] = ComputePowerOfTen(exponent);
    return powers;
}();

[[gnu::noinline]] Extended UntabledPowerOfTen(int exponent)
{
    // Beyond this limit the power would overflow to infinity.
    constexpr int kLimit = std::numeric_limits<Extended>::max_exponent10;
    return ComputePowerOfTen(std::clamp(exponent, -kLimit, kLimit));
}

// Every rounding asks for one, so the common case stays inline.
inline Extended PowerOfTen(int exponent)
{
    if (exponent >= -kTabledExponents && exponent <= kTabledExponents) [[likely]]
        return kPowersOfTen[exponent + kTabledExponents];
    return UntabledPowerOfTen(exponent);
}

// What a conversion to a 64-bit integer and back would give, without the slow switch of the processor's rounding
// mode: next to 2^63 the mantissa has no room for a fraction.
Extended WholePart(Extended y)
{
    const Extended magnitude = __builtin_fabsl(y);
    // Written as a negation so that a value that is not a number is caught too.
    if (!(magnitude < kTwoTo63)) [[unlikely]]
        ThrowOverflow();
    // The sum lies between 2^63 and 2^64, where a 64-bit mantissa has steps of 1, so the addition
    // rounds to a whole number. That may be one too high: 2.7 becomes 3 and is brought back to 2.
    Extended whole = (magnitude + kTwoTo63) - kTwoTo63;
    if (whole > magnitude)
        whole -= 1;
    return y < 0 ? 0 - whole : whole; // never minus zero
}

template <typename Real>
bool IsWhole(Real x)
{
    // The cast to a 64-bit integer is defined only within its range, hence the bound. Values that
    // are not numbers fail the comparison as well and end in the throw below.
    if (std::abs(x) < Real{0x1p62}) [[likely]]
        return static_cast<Real>(static_cast<std::int64_t>(x)) == x;
    if (!std::isfinite(x))
        ThrowOverflow();
    return std::trunc(x) == x;
}

template <typename Real>
Extended RoundWithEpsilon(int exponent, RoundMode mode, Real x, Extended epsilon)
{
    if (IsWhole(x))
        return exponent < 0 ? x : RoundToPowerOfTen(exponent, mode, x);
    // Above 1 the nudge grows with the value; below that, and for all negative values, it is the
    // bare epsilon.
    const auto nudge = static_cast<Real>(x > 1 ? x * epsilon : epsilon);
    return RoundToPowerOfTen(exponent, mode, static_cast<Real>(static_cast<Extended>(x) + nudge));
}

// The inline copy in the header must give the same steps as the rest of this file.
static_assert([] {
    for (std::size_t digits = 0; digits < std::size(kStepSizes); ++digits) {
        if (kStepSizes[digits] != kPowersOfTen[kTabledExponents - digits])
            return false;
    }
    return true;
}());

} // namespace

long double RoundToPowerOfTen(int exponent, RoundMode mode, long double x)
{
    const Extended power = PowerOfTen(exponent);
    const Extended steps = x / power;
    switch (mode) {
    case RoundMode::Nearest:
        // WholePart cuts toward zero, so the half is added away from zero: 2.5 steps give 3 and
        // -2.5 give -3.
        return power * WholePart(x >= 0 ? steps + 0.5L : steps - 0.5L);
    case RoundMode::Up:
        // Cutting already moves a negative value up: -2.1 steps give -2, while 2.1 become 3.1 and
        // give 3.
        return power * WholePart(steps > WholePart(steps) ? steps + 1 : steps);
    case RoundMode::TowardZero:
        return power * WholePart(steps);
    }
    return x;
}

long double RoundSingleTo(int exponent, RoundMode mode, float x)
{
    return RoundWithEpsilon(exponent, mode, x, 1e-7L);
}

long double RoundDoubleTo(int exponent, RoundMode mode, double x)
{
    if (mode == RoundMode::Nearest && !IsWhole(x)) {
        if (const auto steps = ClearlyNearestSteps(-exponent, x))
            return kStepSizes[-exponent] * *steps;
    }
    return RoundWithEpsilon(exponent, mode, x, 1e-14L);
}

long double RoundExtendedTo(int exponent, RoundMode mode, long double x)
{
    // A value that a double holds exactly is taken to carry a double's error and gets the larger
    // nudge.
    if (IsExactDouble(x))
        return RoundDoubleTo(exponent, mode, static_cast<double>(x));
    return RoundWithEpsilon(exponent, mode, x, 1e-16L);
}

bool IsExactDouble(long double x)
{
    return static_cast<double>(x) == x;
}

double RoundToSixSignificant(float x)
{
    constexpr int kSignificantDigits = 6;
    // The digits before the point decide how many decimals are left: 123.456f has three, so the
    // exponent is -3; 0.1f has none, so it is -6.
    return static_cast<double>(RoundSingleTo(DigitCountOfInt64(Round(x)) - kSignificantDigits, RoundMode::Nearest, x));
}

int DigitCountOfInt64(std::int64_t n)
{
    int count = 0;
    for (; n != 0; n /= 10)
        ++count;
    return count;
}

} // namespace kovalt
