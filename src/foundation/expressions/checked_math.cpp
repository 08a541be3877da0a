/*
 * Computes in Extended and hands each result back as an Outcome, which holds either a double or an
 * error. Arguments are tested first where they decide the case, and otherwise the result is
 * tested. No operation here throws: an error travels on as a value, through Ratio for the
 * quotients, so a caller must look at it before trusting the number. FindFunction opens the
 * constant table of named functions, whose entries call the helpers above it and Factorial.
 */
#include "foundation/expressions/checked_math.h"

#include "platform/currency.h"

#include <cmath>
#include <numbers>

namespace kovalt::checked {
namespace {

constexpr auto kNoError = ExpressionError::None;
constexpr auto kOverflow = ExpressionError::Overflow;
constexpr auto kDomain = ExpressionError::Domain;

constexpr double kLargestValue = 1e37;
constexpr double kLargestExponent = 85; // e^85 is just below the largest value
constexpr double kLargestToSquare = 1e19;
constexpr int kLargestFactorial = 32;
constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Zero counts as overflow, as the logarithm falls without bound there; a negative argument is
// outside the domain.
Outcome Logarithm(Extended (*logarithm)(Extended), double x)
{
    if (x <= 0)
        return x < 0 ? kDomain : kOverflow;
    return logarithm(x);
}

Outcome Exp(double x)
{
    if (x >= kLargestExponent)
        return kOverflow;
    // Far below zero the result is taken as 0, being at most about 1e-37, so only large positive
    // arguments fail.
    return x <= -kLargestExponent ? 0 : expl(x);
}

Outcome Sinh(double x)
{
    return std::abs(x) > kLargestExponent ? Outcome(kOverflow) : (expl(x) - expl(-x)) / 2;
}

Outcome Cosh(double x)
{
    return std::abs(x) > kLargestExponent ? Outcome(kOverflow) : (expl(x) + expl(-x)) / 2;
}

// An error in the dividend wins over one in the divisor, and Divide adds the test for zero.
// CSCH(0) is thus a division by zero, and TANH(100) an overflow because Sinh(100) is one.
Outcome Ratio(Outcome dividend, Outcome divisor)
{
    if (dividend.error != kNoError)
        return dividend;
    return divisor.error != kNoError ? divisor : Divide(dividend.value, divisor.value);
}

Extended OtherLeg(Extended x)
{
    return sqrtl(1 - x * x);
}

Outcome ArcSine(double x)
{
    if (std::abs(x) > 1)
        return kDomain;
    // At 1 and -1 OtherLeg is 0 and cannot be the divisor, so half of pi is given with the sign of
    // x. For 0.6 the other leg is 0.8, which makes atan(0.75).
    return std::abs(x) == 1 ? x * kPi / 2 : atanl(x / OtherLeg(x));
}

Outcome ArcCosine(double x)
{
    if (std::abs(x) > 1)
        return kDomain;
    // Adding pi moves the negative arctangent of a negative x into the upper half of the range:
    // for -0.6, about -0.927 becomes 2.214.
    return x == 0 ? kPi / 2 : atanl(OtherLeg(x) / x) + (x < 0 ? kPi : 0);
}

// A name comes before any other that is its beginning.
constexpr Function kFunctions[] = {
    {u"ABS", [](double x) { return Outcome(std::abs(x)); }},
    {u"SQRT", [](double x) { return x < 0 ? Outcome(kDomain) : sqrtl(x); }},
    {u"SQR", [](double x) { return x >= kLargestToSquare ? Outcome(kOverflow) : Extended{x} * x; }},
    {u"LNG", [](double x) { return Logarithm(logl, x); }},
    {u"LOG", [](double x) { return Logarithm(log10l, x); }},
    {u"EXP", Exp},
    {u"FACT", Factorial},
    {u"SINH", Sinh},
    {u"COSH", Cosh},
    {u"TANH", [](double x) { return Ratio(Sinh(x), Cosh(x)); }},
    {u"SECH", [](double x) { return Ratio(1, Cosh(x)); }},
    {u"CSCH", [](double x) { return Ratio(1, Sinh(x)); }},
    {u"COTH", [](double x) { return Ratio(Cosh(x), Sinh(x)); }},
    {u"SIN", [](double x) { return Outcome(sinl(x)); }},
    {u"COS", [](double x) { return Outcome(cosl(x)); }},
    {u"TAN", [](double x) { return Ratio(sinl(x), cosl(x)); }},
    {u"SEC", [](double x) { return Ratio(1, cosl(x)); }},
    {u"CSC", [](double x) { return Ratio(1, sinl(x)); }},
    {u"COT", [](double x) { return Ratio(cosl(x), sinl(x)); }},
    {u"ASIN", ArcSine},
    {u"ACOS", ArcCosine},
    {u"ATAN", [](double x) { return Outcome(atanl(x)); }},
};

Outcome UnlessGrownTooLarge(double left, Extended result)
{
    return std::abs(left) > 1 && std::abs(result) > kLargestValue ? Outcome(kOverflow) : result;
}

} // namespace

Outcome::Outcome(long double result)
{
    // NaN fails this comparison too and so ends as an overflow.
    if (std::abs(result) <= std::numeric_limits<double>::max())
        value = static_cast<double>(result);
    else
        error = kOverflow;
}

Outcome Add(double a, double b)
{
    const Extended sum = Extended{a} + b;
    return std::abs(sum) > kLargestValue ? Outcome(kOverflow) : sum;
}

Outcome Multiply(double a, double b)
{
    return UnlessGrownTooLarge(a, Extended{a} * b);
}

Outcome Divide(double a, double b)
{
    return b == 0 ? ExpressionError::DivisionByZero : UnlessGrownTooLarge(a, Extended{a} / b);
}

Outcome Power(double base, double exponent)
{
    if (base == 0 || (base < 0 && std::trunc(exponent) != exponent))
        return kDomain;
    // The power is formed as e^(exponent * ln|base|), which is why a base of zero cannot get this
    // far. 10^36 gives a product of about 82.9 and passes; 10^37 gives about 85.2 and overflows.
    const Extended logarithm = logl(std::abs(base));
    const Extended product = exponent * logarithm;
    if ((std::abs(logarithm) > 1 && std::abs(product) > kLargestValue) || product > kLargestExponent)
        return kOverflow;
    // The logarithm has lost the sign of the base, so an odd exponent puts it back: (-2)^3 is -8.
    return base < 0 && std::fmod(exponent, 2) != 0 ? -expl(product) : expl(product);
}

Outcome Factorial(double x)
{
    if (x < 0 || std::trunc(x) != x)
        return ExpressionError::Factorial;
    // Tested before the loop, which keeps the loop short however large x is. For 0 and 1 the loop
    // does not run and the result is 1.
    if (x > kLargestFactorial)
        return kOverflow;
    Extended product = 1;
    for (int factor = 2; factor <= x; ++factor)
        product *= factor;
    return product;
}

const Function* FindFunction(QStringView text)
{
    // The first match wins, so SINH has to stand before SIN in the table. The comparison is
    // case-sensitive, and whatever follows the name is left to the caller.
    for (const Function& function : kFunctions) {
        if (text.startsWith(function.name))
            return &function;
    }
    return nullptr;
}

} // namespace kovalt::checked
