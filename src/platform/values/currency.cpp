/*
 * Holds an amount as a 64-bit count of ten-thousandths. Text is rounded as decimal digits by
 * DecimalDigits and never passes through a floating-point value, and Scaled multiplies in 128 bits
 * before it divides. TryParse, ToInteger and Scaled round a tie to the even neighbour.
 */
#include "platform/currency.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/values/decimal_digits.h"

#include <utility>

namespace kovalt {
namespace {

using Wide = __int128;

constexpr int kDecimals = 4;
// The largest raw value is an amount of 15 whole digits. Refusing longer numbers also keeps the
// loop in TryParse short when the exponent is huge.
constexpr int kMaxWholeDigits = 15;

template <typename Whole>
Whole DivideHalfEven(Whole dividend, Whole divisor)
{
    const Whole quotient = dividend / divisor;
    const Wide remainder = dividend % divisor;
    const Wide twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
    const Wide magnitude = divisor < 0 ? -Wide{divisor} : Wide{divisor};
    // 25000 / 10000 is a tie and stays at the even 2; 35000 / 10000 moves from 3 to 4. The
    // direction below comes from the operands, as a quotient of 0 has no sign: -7 / 10 gives -1.
    if (twiceRemainder < magnitude || (twiceRemainder == magnitude && quotient % 2 == 0))
        return quotient;
    return (dividend < 0) == (divisor < 0) ? quotient + 1 : quotient - 1;
}

bool Fits(Wide value)
{
    return value == static_cast<std::int64_t>(value);
}

} // namespace

Currency Currency::FromFloat(Extended value)
{
    return FromRaw(Round(value * kScale));
}

std::optional<Currency> Currency::TryParse(QStringView text)
{
    auto number = DecimalDigits::Parse(text);
    if (!number || number->point > kMaxWholeDigits)
        return std::nullopt;
    number->RoundToDecimals(kDecimals, DecimalDigits::Tie::ToEven);

    Wide raw = 0;
    // "12.5" has the digits 125 and point 2, so six places are read, 1 2 5 0 0 0, which makes
    // 125000.
    for (int i = 0; i < number->point + kDecimals; ++i)
        raw = raw * 10 + (number->At(i) - '0');
    if (number->negative)
        raw = -raw;
    if (!Fits(raw))
        return std::nullopt;
    return FromRaw(static_cast<std::int64_t>(raw));
}

Currency Currency::Parse(QStringView text)
{
    if (const auto amount = TryParse(text))
        return *amount;
    throw ConversionError(u"“%1”不是有效的数值。"_s.arg(text));
}

std::int64_t Currency::ToInteger() const
{
    return DivideHalfEven(m_raw, kScale);
}

QString Currency::ToString() const
{
    return CurrencyText(*this).ToString();
}

// The test for a positive divisor also keeps the smallest value divided by -1 out of the 64-bit
// path, where the quotient would overflow.
std::int64_t Currency::Scaled(std::int64_t value, std::int64_t factor, std::int64_t divisor)
{
    if (divisor == 0)
        ThrowDivisionByZero();
    const Wide product = Wide{value} * factor;
    // Nearly every product fits 64 bits, where dividing is several times faster.
    if (Fits(product) && divisor > 0)
        return DivideHalfEven(static_cast<std::int64_t>(product), divisor);

    const Wide result = DivideHalfEven<Wide>(product, divisor);
    if (!Fits(result))
        ThrowOverflow();
    return static_cast<std::int64_t>(result);
}

} // namespace kovalt
