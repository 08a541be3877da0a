/*
 * Turns numbers into decimal digits and back. The field point says how many digits stand before
 * the decimal point: "125" with point 2 is 12.5, and "5" with point -1 is 0.05. Of and Parse build
 * such a number, RoundToDecimals shortens it, and LayOut and ToReal turn it into text or a
 * floating-point value. Building and rounding end in Normalize, which leaves no outer zeros; the
 * tie test and the digit counts depend on that.
 */
#include "platform/values/decimal_digits.h"

#include "platform/number_format.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kovalt {
namespace {

constexpr int kCurrencyDecimals = 4;
// Far beyond any value, and far from overflowing an int.
constexpr int kExponentLimit = 1'000'000;

// Walks over the text of a number.
class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_rest(text)
    {
    }

    bool AtEnd() const { return m_rest.isEmpty(); }
    bool AtDigit() const { return !AtEnd() && m_rest.front() >= u'0' && m_rest.front() <= u'9'; }
    bool Take(char16_t character)
    {
        if (!m_rest.startsWith(character))
            return false;
        m_rest = m_rest.sliced(1);
        return true;
    }
    // Uses up a plus sign as well. A "-" after it is left in place, so "+-5" fails for want of
    // digits.
    bool TakeMinusSign() { return !Take(u'+') && Take(u'-'); }
    void TakeDigits(std::string& digits)
    {
        for (; AtDigit(); m_rest = m_rest.sliced(1))
            digits += m_rest.front().toLatin1();
    }
    std::optional<int> TakeExponent()
    {
        const bool negative = TakeMinusSign();
        std::string digits;
        TakeDigits(digits);
        if (digits.empty())
            return std::nullopt;
        int exponent = 0;
        for (const char digit : digits)
            exponent = std::min(exponent * 10 + (digit - '0'), kExponentLimit);
        return negative ? -exponent : exponent;
    }

private:
    QStringView m_rest;
};

// When digits and power of ten are both exact in Real, one operation gives the correctly rounded value.
template <typename Real, int ExactDigits, int ExactPower>
Real ToReal(const DecimalDigits& number)
{
    // The digits are read as a whole number times this power of ten: 12.5 is 125 with -1. A
    // negative power divides, as 0.1 has no exact binary value.
    const int exponent = number.point - number.Count();
    Real value = 0;
    if (number.Count() <= ExactDigits && std::abs(exponent) <= ExactPower) {
        std::uint64_t whole = 0;
        for (const char digit : number.digits)
            whole = whole * 10 + (digit - '0');
        Real power = 1;
        for (int i = std::abs(exponent); i > 0; --i)
            power *= 10;
        value = exponent < 0 ? whole / power : whole * power;
    } else {
        const std::string text = number.digits + 'e' + std::to_string(exponent);
        // from_chars leaves value alone when the result is out of range, so point decides between
        // too large and too small.
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
            value = number.point > 0 ? std::numeric_limits<Real>::infinity() : 0;
    }
    return number.negative ? -value : value;
}

} // namespace

DecimalDigits DecimalDigits::Of(Extended value)
{
    std::array<char, 32> text{};
    const auto print = [&text](auto magnitude) {
        return std::to_chars(text.begin(), text.end(), magnitude, std::chars_format::scientific, kSignificant - 1).ptr;
    };
    const Extended magnitude = std::fabs(value);
    const auto narrow = static_cast<double>(magnitude);
    const char* end = narrow == magnitude ? print(narrow) : print(magnitude);

    // The text is "d.dddddddddddddde+xx".
    DecimalDigits number;
    // The first digit overwrites the dot, so that the digits lie together from text[1] on.
    text[1] = text[0];
    number.digits.assign(&text[1], kSignificant);
    const char* sign = &text[kSignificant + 2];
    int exponent = 0;
    // from_chars accepts no plus sign, so it starts behind the sign. For 12.5 the text holds 1.25
    // and e+01, which gives point 2.
    std::from_chars(sign + 1, end, exponent);
    number.point = (*sign == '-' ? -exponent : exponent) + 1;
    number.negative = value < 0;
    number.Normalize();
    return number;
}

DecimalDigits DecimalDigits::Of(Currency value)
{
    DecimalDigits number;
    number.negative = value.Raw() < 0;
    const auto raw = static_cast<std::uint64_t>(value.Raw());
    // Negated as an unsigned number, which also works for the smallest 64-bit value.
    number.digits = std::to_string(number.negative ? 0 - raw : raw);
    number.point = number.Count() - kCurrencyDecimals;
    number.Normalize();
    return number;
}

std::optional<DecimalDigits> DecimalDigits::Parse(QStringView text)
{
    Scanner scanner(text.trimmed());
    DecimalDigits number;
    number.negative = scanner.TakeMinusSign();
    scanner.TakeDigits(number.digits);
    number.point = number.Count();
    if (scanner.Take(u'.'))
        scanner.TakeDigits(number.digits);
    // Either side of the dot may be empty, as in "5." and ".5", but not both.
    if (number.digits.empty())
        return std::nullopt;

    if (scanner.Take(u'e') || scanner.Take(u'E')) {
        const auto exponent = scanner.TakeExponent();
        if (!exponent)
            return std::nullopt;
        number.point += *exponent;
    }
    if (!scanner.AtEnd())
        return std::nullopt;
    number.Normalize();
    return number;
}

void DecimalDigits::RoundToDecimals(int decimals, Tie tie)
{
    // The number of digits that stay. 12.345 to two decimals keeps 4: the 5 is a tie and the 4
    // before it is even, so ToEven gives 12.34, while rounding ties up gives 12.35.
    const int kept = point + std::clamp(decimals, -kExponentLimit, kExponentLimit);
    if (kept >= Count())
        return;

    // There are no trailing zeros, so a 5 is an exact tie just when it is the last digit.
    const bool isTie = At(kept) == '5' && kept + 1 == Count();
    const bool keptIsEven = (At(kept - 1) - '0') % 2 == 0;
    const bool up = At(kept) >= '5' && !(isTie && tie == Tie::ToEven && keptIsEven);
    digits.resize(std::max(kept, 0));
    if (up) {
        // Nines that carry are dropped, since places past the digits count as zero. If no digit is
        // left, the value is the next power of ten: 9.99 to one decimal becomes "1" with point 2,
        // which is 10.
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits.push_back('1');
            ++point;
        } else {
            ++digits.back();
        }
    }
    Normalize();
}

template <typename Text>
void DecimalDigits::LayOut(Text& text, int decimals) const
{
    if (negative)
        text.Append('-');
    // Below 1 the loop starts one place before the point to write the leading zero: 0.05 has point
    // -1, so it runs from -2 and writes "0", ".0" and "5".
    for (int i = std::min(0, point - 1); i < point + decimals; ++i) {
        if (i == point)
            text.Append('.');
        text.Append(At(i));
    }
}

QString DecimalDigits::ToFixed(int decimals) const
{
    // Laid out as bytes, then widened at once: numbers are written by the hundred thousand.
    constexpr qsizetype kUsualLength = 40;
    struct Bytes
    {
        QVarLengthArray<char, kUsualLength> chars;
        void Append(char character) { chars.push_back(character); }
    } text;
    text.chars.reserve(std::max(point, 1) + decimals + 2);
    LayOut(text, decimals);
    return QString::fromLatin1(text.chars.data(), text.chars.size());
}

void DecimalDigits::AppendFixed(NumberText& text) const
{
    LayOut(text, std::max(Count() - point, 0));
}

QString DecimalDigits::ToFixed() const
{
    return ToFixed(std::max(Count() - point, 0));
}

double DecimalDigits::ToDouble() const
{
    // 15 digits stay below 2^53, and 10^22 is the largest power of ten that a double holds
    // exactly.
    return ToReal<double, 15, 22>(*this);
}

Extended DecimalDigits::ToExtended() const
{
    // These limits need a 64-bit significand: 19 digits stay below 2^64, and so does 5^27, the odd
    // part of 10^27.
    return ToReal<Extended, 19, 27>(*this);
}

void DecimalDigits::Normalize()
{
    // Zeros at the end go without a change to point, while those at the front move it. Zero itself
    // ends up with no digits, point 0 and no sign, so "-0" is written as "0".
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) {
        point = 0;
        negative = false;
        return;
    }
    const auto leadingZeros = digits.find_first_not_of('0');
    digits.erase(0, leadingZeros);
    point -= static_cast<int>(leadingZeros);
}

} // namespace kovalt
