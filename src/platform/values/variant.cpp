/*
 * Converts a variant to the type a caller asks for and puts variants of different types in order.
 * Most numeric conversions run through ToExtended, which parses texts and decoded bytes; types
 * that would lose something on that way are handled before it. CompareVariants deals with null,
 * bytes and texts in turn, so that CompareNumbers is left with values that convert without
 * parsing.
 */
#include "platform/variant.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <utility>

namespace kovalt {
namespace {

using Type = Variant::Type;

template <typename T>
int Order(const T& a, const T& b)
{
    return (b < a) - (a < b);
}

// Integers, amounts and Booleans are compared as Extended, since whole numbers above 2^53 may lose
// digits as doubles.
int CompareNumbers(const Variant& a, const Variant& b)
{
    // An amount and the double typed with the same digits are equal only as doubles.
    const auto isExact = [](const Variant& v) { return v.GetType() != Type::Float && v.GetType() != Type::DateTime; };
    return isExact(a) && isExact(b) ? Order(a.ToExtended(), b.ToExtended()) : Order(a.ToDouble(), b.ToDouble());
}

std::optional<bool> BoolOfWord(QStringView text)
{
    if (SameText(text, u"True"))
        return true;
    if (SameText(text, u"False"))
        return false;
    return std::nullopt;
}

// The text is read first as the other value's own type, then as a number, so both "True" and "1"
// equal true. Unreadable text gives 1, which places it after the number. Only parsers that don't
// throw are used.
int CompareTextWithNumber(const QString& text, const Variant& number)
{
    if (const auto* moment = number.GetIf<DateTime>()) {
        if (const auto parsed = DateTime::TryParse(text))
            return Order(*parsed, *moment);
    }
    if (const auto* flag = number.GetIf<bool>()) {
        if (const auto parsed = BoolOfWord(text))
            return Order(*parsed, *flag);
    }
    const auto parsed = TryStrToFloat(text);
    return parsed ? Order(static_cast<double>(*parsed), number.ToDouble()) : 1;
}

} // namespace

bool Variant::ToBool() const
{
    if (const auto* text = GetIf<QString>()) {
        if (const auto word = BoolOfWord(*text))
            return *word;
    }
    return ToExtended() != 0;
}

int Variant::ToInt() const
{
    // The range is checked instead of wrapping: the text "$FFFFFFFF" throws here, though StrToInt
    // gives -1 for it.
    const std::int64_t value = ToInt64();
    if (!std::in_range<int>(value))
        throw ConversionError(u"“%1”超出了整数的范围。"_s.arg(value));
    return static_cast<int>(value);
}

std::int64_t Variant::ToInt64() const
{
    if (const auto* whole = GetIf<std::int64_t>())
        return *whole;
    // Whole numbers in text are read directly, which keeps all their digits; others such as "2.5"
    // are parsed as fractions and rounded, here to 2.
    if (const auto* text = GetIf<QString>()) {
        if (const auto whole = TryStrToInt64(*text))
            return *whole;
    }
    return Round(ToExtended());
}

double Variant::ToDouble() const
{
    if (const auto* amount = GetIf<Currency>())
        return amount->ToDouble();
    return static_cast<double>(ToExtended());
}

Extended Variant::ToExtended() const
{
    switch (GetType()) {
    case Type::Null:
        return 0;
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer:
        return static_cast<Extended>(std::get<std::int64_t>(m_value));
    case Type::Float:
        return std::get<double>(m_value);
    case Type::Currency:
        return std::get<Currency>(m_value).ToExtended();
    case Type::DateTime:
        return std::get<DateTime>(m_value).Days();
    case Type::Text:
    case Type::Bytes:
        break;
    }
    return StrToFloat(ToString());
}

Currency Variant::ToCurrency() const
{
    if (const auto* amount = GetIf<Currency>())
        return *amount;
    // Parsed as an amount directly, without passing through a binary fraction.
    if (const auto* text = GetIf<QString>())
        return Currency::Parse(*text);
    return Currency::FromFloat(ToExtended());
}

DateTime Variant::ToDateTime() const
{
    // A text that reads as a number is taken as a count of days, and only other texts are parsed
    // as dates.
    if (const auto* text = GetIf<QString>(); text && !TryStrToFloat(*text))
        return DateTime::Parse(*text);
    return DateTime(ToDouble());
}

QString Variant::ToString() const
{
    switch (GetType()) {
    case Type::Null:
        break;
    case Type::Boolean:
        return std::get<bool>(m_value) ? u"True"_s : u"False"_s;
    case Type::Integer:
        return QString::number(std::get<std::int64_t>(m_value));
    case Type::Float:
        // At most fifteen digits are written, so the text may not give the same double back: the
        // sum 0.1 + 0.2 reads 0.3.
        return FloatToStr(std::get<double>(m_value));
    case Type::Currency:
        return std::get<Currency>(m_value).ToString();
    case Type::DateTime:
        return std::get<DateTime>(m_value).ToString();
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::Bytes:
        return DecodeText(std::get<QByteArray>(m_value));
    }
    return {};
}

QByteArray Variant::ToBytes() const
{
    const auto* bytes = GetIf<QByteArray>();
    return bytes ? *bytes : ToString().toUtf8();
}

// Equality isn't transitive across types: the texts "1" and "1.0" both equal the integer 1 but not
// each other.
bool operator==(const Variant& a, const Variant& b)
{
    return a.GetType() == b.GetType() ? a.m_value == b.m_value : CompareVariants(a, b) == 0;
}

int CompareVariants(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull())
        return Order(!a.IsNull(), !b.IsNull());

    const auto* aBytes = a.GetIf<QByteArray>();
    const auto* bBytes = b.GetIf<QByteArray>();
    // Bytes come after everything else. This has to be settled before the text and number steps,
    // where converting bytes to a number could throw.
    if (aBytes || bBytes)
        return aBytes && bBytes ? aBytes->compare(*bBytes) : Order(aBytes != nullptr, bBytes != nullptr);

    const auto* aText = a.GetIf<QString>();
    const auto* bText = b.GetIf<QString>();
    if (aText && bText)
        return CompareOrdinal(*aText, *bText);
    if (aText)
        return CompareTextWithNumber(*aText, b);
    // The helper takes the text first, so its result is turned round.
    if (bText)
        return -CompareTextWithNumber(*bText, a);
    return CompareNumbers(a, b);
}

} // namespace kovalt
