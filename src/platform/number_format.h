#pragma once

#include "platform/currency.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Numbers as text and back. The decimal separator is always ".", whatever the locale.

namespace kovalt {

// The nearest whole number, ties to even. Both throw ArithmeticError when the result does not fit.
std::int64_t Round(Extended value);
// The whole part, towards zero.
std::int64_t Trunc(Extended value);
// Rounds to a number of decimals (tens, hundreds… when negative), ties to even, on the 15 significant digits shown.
double RoundHalfEven(double value, int decimals);
// The double nearest to the value's 15 significant digits: what a decimal column holds.
double ToDecimal(Extended value);
// The value as a double; throws ArithmeticError for infinity, NaN and anything too large.
double RequireFinite(Extended value);

// The text of a number, held without the heap: for writers of many numbers.
class NumberText
{
public:
    static constexpr qsizetype kCapacity = 48;

    void Append(char character);
    void Append(QLatin1StringView text);
    QLatin1StringView View() const { return {m_chars.data(), m_size}; }
    QString ToString() const { return View(); }

private:
    std::array<char, kCapacity> m_chars{};
    qsizetype m_size = 0;
};

// At most 15 significant digits without trailing zeros; scientific ("1.5E20", "1E-7") below 0.00001 and from 1E15.
QString FloatToStr(Extended value);
NumberText FloatText(Extended value);
// As Currency::ToString writes it.
NumberText CurrencyText(Currency value);
NumberText IntegerText(std::int64_t value);
// Exactly that many decimals. Here and in FormatFloat a shown 5 rounds away from zero, and zero has no sign.
QString FormatFixed(Extended value, int decimals);
QString FormatFixed(Currency value, int decimals);
// Patterns such as "#,##0.##", "0.00E+00" or "0.00;(0.00);-": "0" is a digit, "#" a digit unless it is a leading or
// trailing zero, "," asks for groups of thousands, ";" divides the forms for positive, negative and zero values.
// Quoted text and other characters stand for themselves. An empty pattern gives FloatToStr.
QString FormatFloat(QStringView pattern, Extended value);
QString FormatFloat(QStringView pattern, Currency value);

// Optional blanks, sign, digits with at most one ".", optional exponent, optional blanks. Never infinity or NaN.
std::optional<Extended> TryStrToFloat(QStringView text);
Extended StrToFloat(QStringView text); // throws ConversionError
Extended StrToFloatDef(QStringView text, Extended fallback);

// Optional leading blanks and sign, then decimal digits, or hexadecimal ones after "$" or "0x".
std::optional<std::int64_t> TryStrToInt64(QStringView text);
std::optional<int> TryStrToInt(QStringView text);
int StrToInt(QStringView text); // throws ConversionError
int StrToIntDef(QStringView text, int fallback);

} // namespace kovalt
