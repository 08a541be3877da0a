#pragma once

#include "platform/errors.h"

#include <QHashFunctions>
#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace kovalt {

// The precision of intermediate results.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Roundings are defined for a 64-bit mantissa");

// An exact amount with four decimals. Results are rounded to the fourth decimal with ties to even; overflow and
// division by zero throw ArithmeticError. It never mixes with floating-point numbers unasked: a formula that must
// not be rounded on the way is worked out on ToExtended() values and ends in one FromFloat().
class Currency
{
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromRaw(std::int64_t tenThousandths)
    {
        Currency amount;
        amount.m_raw = tenThousandths;
        return amount;
    }
    static constexpr Currency FromInteger(std::int64_t whole) { return FromRaw(kScale) * whole; }
    static Currency FromFloat(Extended value);
    // Decimal text, with optional blanks, sign and exponent. Parse throws ConversionError.
    static std::optional<Currency> TryParse(QStringView text);
    static Currency Parse(QStringView text);

    constexpr std::int64_t Raw() const { return m_raw; }
    constexpr bool IsZero() const { return m_raw == 0; }
    constexpr double ToDouble() const { return static_cast<double>(m_raw) / kScale; }
    constexpr Extended ToExtended() const { return static_cast<Extended>(m_raw) / kScale; }
    // The nearest whole number, ties to even.
    std::int64_t ToInteger() const;
    // All digits, without trailing zeros: "12.5", "-3", "0".
    QString ToString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;

    friend constexpr Currency operator+(Currency a, Currency b)
    {
        if (__builtin_add_overflow(a.m_raw, b.m_raw, &a.m_raw))
            ThrowOverflow();
        return a;
    }
    friend constexpr Currency operator-(Currency a, Currency b)
    {
        if (__builtin_sub_overflow(a.m_raw, b.m_raw, &a.m_raw))
            ThrowOverflow();
        return a;
    }
    friend constexpr Currency operator-(Currency a) { return Currency{} - a; }
    friend constexpr Currency operator*(Currency a, std::integral auto factor)
    {
        if (__builtin_mul_overflow(a.m_raw, factor, &a.m_raw))
            ThrowOverflow();
        return a;
    }
    friend constexpr Currency operator*(std::integral auto factor, Currency a) { return a * factor; }
    friend Currency operator*(Currency a, Currency b) { return FromRaw(Scaled(a.m_raw, b.m_raw, kScale)); }
    friend Currency operator/(Currency a, Currency b) { return FromRaw(Scaled(a.m_raw, kScale, b.m_raw)); }
    friend Currency operator/(Currency a, std::integral auto divisor)
    {
        return FromRaw(Scaled(a.m_raw, 1, static_cast<std::int64_t>(divisor)));
    }

    constexpr Currency& operator+=(Currency other) { return *this = *this + other; }
    constexpr Currency& operator-=(Currency other) { return *this = *this - other; }
    Currency& operator*=(Currency other) { return *this = *this * other; }
    Currency& operator/=(Currency other) { return *this = *this / other; }

private:
    // value × factor ÷ divisor through 128 bits, rounded once.
    static std::int64_t Scaled(std::int64_t value, std::int64_t factor, std::int64_t divisor);

    std::int64_t m_raw = 0;
};

inline size_t qHash(Currency amount, size_t seed = 0)
{
    return ::qHash(static_cast<qint64>(amount.Raw()), seed);
}

// 12.35_yuan is read digit by digit, so it is exact. More than four decimals do not compile.
consteval Currency operator""_yuan(const char* text)
{
    std::int64_t raw = 0;
    std::int64_t scale = Currency::kScale;
    for (bool inFraction = false; *text != '\0'; ++text) {
        if (*text == '.') {
            inFraction = true;
        } else if (*text != '\'') {
            if (*text < '0' || *text > '9' || scale == 1)
                ThrowOverflow();
            raw = raw * 10 + (*text - '0');
            scale /= inFraction ? 10 : 1;
        }
    }
    return Currency::FromRaw(raw * scale);
}

} // namespace kovalt
