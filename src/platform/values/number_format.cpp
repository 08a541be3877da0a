/*
 * Writes numbers as text, reads them back and rounds them by their decimal digits. Floating-point
 * values pass through DecimalDigits both ways, while CurrencyText and the integer functions work
 * straight on the characters. Parsing happens in the Try functions, which return nothing on
 * failure; the throwing and defaulting functions wrap them. RequireInt64 and RequireFinite throw
 * on values that don't fit before a cast is made.
 */
#include "platform/number_format.h"

#include "platform/strings.h"
#include "platform/values/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kovalt {
namespace {

constexpr Extended kInt64Limit = 0x1p63L;
// 0.00001 is the smallest magnitude written without an exponent.
constexpr int kLowestFixedPoint = -4;
constexpr int kMaxFixedDecimals = 30;

// NaN fails both comparisons, so the negated test throws for it too. The upper bound stops at 2^63
// - 0.5 because Round would take that to the even neighbour 2^63, one more than an int64 holds.
void RequireInt64(Extended value)
{
    if (!(value >= -kInt64Limit && value < kInt64Limit - 0.5L))
        ThrowOverflow();
}

QString ToFixed(DecimalDigits number, int decimals)
{
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    number.RoundToDecimals(decimals, DecimalDigits::Tie::AwayFromZero);
    return number.ToFixed(decimals);
}

bool TakePrefix(QStringView& text, QStringView prefix)
{
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    text = text.sliced(prefix.size());
    return true;
}

} // namespace

std::int64_t Round(Extended value)
{
    RequireInt64(value);
    // llrint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return std::llrint(value);
}

std::int64_t Trunc(Extended value)
{
    RequireInt64(value);
    return static_cast<std::int64_t>(value);
}

// The tie is judged on the decimal digits: 2.675 is stored as slightly less, but its digits read
// 2.675, so two decimals give 2.68, while 2.665 gives 2.66.
double RoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    auto number = DecimalDigits::Of(value);
    number.RoundToDecimals(decimals, DecimalDigits::Tie::ToEven);
    return number.ToDouble();
}

double ToDecimal(Extended value)
{
    // Most quantities are short decimals already, which can be seen without printing them.
    constexpr double kShortScale = 1e6;
    constexpr double kShortLimit = 1e9;
    const double narrow = RequireFinite(value);
    if (narrow == 0)
        return 0;
    // Below 1e9 the scaled value stays under 1e15, where a double holds whole numbers exactly, so
    // the division gives the double nearest to a decimal of six places. For the double sum 0.1 +
    // 0.2 that is 0.3, one step below it, and 0.3 is returned.
    if (std::fabs(narrow) < kShortLimit) {
        const double shortest = std::rint(narrow * kShortScale) / kShortScale;
        if (shortest == narrow)
            return narrow;
        // A double next to a short decimal, as a product in extended precision leaves one, is within a fraction of
        // the fifteenth digit of it, so that digit gives the decimal back.
        if (shortest != 0 && value == narrow && std::nextafter(shortest, narrow) == narrow)
            return shortest;
    }
    // Rounding to fifteen digits can carry the largest doubles out of range, as
    // 1.7976931348623157e308 becomes 1.79769313486232e308, so the result is checked again.
    return RequireFinite(DecimalDigits::Of(value).ToDouble());
}

double RequireFinite(Extended value)
{
    // Negated so that NaN throws as the infinities do.
    if (!(std::fabs(value) <= std::numeric_limits<double>::max()))
        ThrowOverflow();
    return static_cast<double>(value);
}

void NumberText::Append(char character)
{
    Q_ASSERT(m_size < kCapacity);
    m_chars[m_size++] = character;
}

void NumberText::Append(QLatin1StringView text)
{
    Q_ASSERT(m_size + text.size() <= kCapacity);
    std::copy(text.begin(), text.end(), m_chars.begin() + m_size);
    m_size += text.size();
}

QString FloatToStr(Extended value)
{
    return FloatText(value).ToString();
}

NumberText FloatText(Extended value)
{
    NumberText text;
    if (std::isnan(value)) {
        text.Append(QLatin1StringView("NAN"));
    } else if (std::isinf(value)) {
        text.Append(value < 0 ? QLatin1StringView("-INF") : QLatin1StringView("INF"));
    } else if (auto number = DecimalDigits::Of(value);
               number.point >= kLowestFixedPoint && number.point <= DecimalDigits::kSignificant) {
        number.AppendFixed(text);
    } else {
        // With the point set to 1, one digit stands before it, and the old point less 1 is the
        // exponent: 0.123 × 10^18 reads 1.23E17.
        const int exponent = std::exchange(number.point, 1) - 1;
        number.AppendFixed(text);
        text.Append('E');
        text.Append(IntegerText(exponent).View());
    }
    return text;
}

NumberText CurrencyText(Currency value)
{
    // Straight from the ten-thousandths, which is what DecimalDigits would give, without a string of digits.
    constexpr std::uint64_t kUnit = 10'000;
    const std::int64_t raw = value.Raw();
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude 2^63 has no
    // positive int64.
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    NumberText text;
    if (raw < 0)
        text.Append('-');
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.begin(), digits.end(), magnitude / kUnit).ptr;
    text.Append(QLatin1StringView(digits.data(), end));
    if (std::uint64_t fraction = magnitude % kUnit) {
        text.Append('.');
        // Stops once the fraction is used up, so no trailing zeros appear: raw 10500 leaves 500,
        // which gives 0 at place 1000 and 5 at place 100, hence 1.05.
        for (std::uint64_t place = kUnit / 10; fraction != 0; place /= 10) {
            text.Append(static_cast<char>('0' + fraction / place));
            fraction %= place;
        }
    }
    return text;
}

NumberText IntegerText(std::int64_t value)
{
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.begin(), digits.end(), value).ptr;
    NumberText text;
    text.Append(QLatin1StringView(digits.data(), end));
    return text;
}

QString FormatFixed(Extended value, int decimals)
{
    return std::isfinite(value) ? ToFixed(DecimalDigits::Of(value), decimals) : FloatToStr(value);
}

QString FormatFixed(Currency value, int decimals)
{
    return ToFixed(DecimalDigits::Of(value), decimals);
}

std::optional<Extended> TryStrToFloat(QStringView text)
{
    const auto number = DecimalDigits::Parse(text);
    if (!number)
        return std::nullopt;
    const Extended value = number->ToExtended();
    // A number beyond the range of double counts as no number, even where Extended could hold it.
    if (std::fabs(value) > std::numeric_limits<double>::max())
        return std::nullopt;
    return value;
}

Extended StrToFloat(QStringView text)
{
    if (const auto value = TryStrToFloat(text))
        return *value;
    throw ConversionError(u"“%1”不是有效的数值。"_s.arg(text));
}

Extended StrToFloatDef(QStringView text, Extended fallback)
{
    return TryStrToFloat(text).value_or(fallback);
}

std::optional<std::int64_t> TryStrToInt64(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    // At most one sign is taken: after a plus, a minus stays in the text, and from_chars refuses
    // it when reading an unsigned number.
    const bool negative = !TakePrefix(text, u"+") && TakePrefix(text, u"-");
    const int base = TakePrefix(text, u"$") || TakePrefix(text, u"0x") ? 16 : 10;

    const QByteArray digits = text.toLatin1();
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), magnitude, base);
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // The whole text must be used up, so trailing spaces fail. A negative number may reach 2^63,
    // one more than a positive one.
    if (error != std::errc{} || end != digits.end() || magnitude > kLargest + (negative ? 1 : 0))
        return std::nullopt;
    return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

std::optional<int> TryStrToInt(QStringView text)
{
    const auto value = TryStrToInt64(text);
    if (!value)
        return std::nullopt;
    // Eight hexadecimal digits are a bit pattern, such as a system colour.
    const bool isBitPattern =
        std::in_range<std::uint32_t>(*value) && (text.contains(u'$') || text.contains(u'x', Qt::CaseInsensitive));
    if (!std::in_range<int>(*value) && !isBitPattern)
        return std::nullopt;
    // A bit pattern wraps into the sign: $FFFFFFFF gives -1, whereas the decimal 4294967295 was
    // refused above.
    return static_cast<int>(*value);
}

int StrToInt(QStringView text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(u"“%1”不是有效的整数。"_s.arg(text));
}

int StrToIntDef(QStringView text, int fallback)
{
    return TryStrToInt(text).value_or(fallback);
}

} // namespace kovalt
