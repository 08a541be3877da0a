#pragma once

#include "platform/currency.h"
#include "platform/date_time.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace kovalt {

// A value of any column type, or null. Cheap to copy: texts and bytes are shared.
class Variant
{
public:
    enum class Type { Null, Boolean, Integer, Float, Currency, DateTime, Text, Bytes };

    Variant() = default;
    // A template, so that a pointer never turns into a Boolean.
    template <std::same_as<bool> Boolean>
    Variant(Boolean value)
        : m_value(value)
    {
    }
    template <typename Whole>
    requires(std::is_enum_v<Whole> || (std::integral<Whole> && !std::same_as<Whole, bool>)) Variant(Whole value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    template <std::floating_point Real>
    Variant(Real value)
        : m_value(static_cast<double>(value))
    {
    }
    Variant(Currency value)
        : m_value(value)
    {
    }
    Variant(DateTime value)
        : m_value(value)
    {
    }
    Variant(QString value)
        : m_value(std::move(value))
    {
    }
    Variant(QStringView value)
        : m_value(value.toString())
    {
    }
    Variant(const char16_t* text)
        : m_value(QString::fromUtf16(text))
    {
    }
    Variant(const char* utf8)
        : m_value(QString::fromUtf8(utf8))
    {
    }
    Variant(QByteArray value)
        : m_value(std::move(value))
    {
    }

    Type GetType() const { return static_cast<Type>(m_value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsText() const { return GetType() == Type::Text; }
    // Integer, Float or Currency.
    bool IsNumber() const { return GetType() >= Type::Integer && GetType() <= Type::Currency; }
    // The held value if it is a T (bool, std::int64_t, double, Currency, DateTime, QString, QByteArray), else null.
    template <typename T>
    const T* GetIf() const
    {
        return std::get_if<T>(&m_value);
    }

    // Null converts to false, 0 or nothing, and true to 1. Fractions become whole with ties to even. A text is
    // parsed; one that is no such value (the empty text too) throws ConversionError, as does an int out of range.
    bool ToBool() const;
    int ToInt() const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    Extended ToExtended() const;
    Currency ToCurrency() const;
    DateTime ToDateTime() const;
    // Booleans read "True" and "False"; bytes are decoded as text input is.
    QString ToString() const;
    // Anything but bytes gives its text in UTF-8.
    QByteArray ToBytes() const;

    // Equal as CompareVariants sees it: 1, 1.0 and 1_yuan are equal.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, Currency, DateTime, QString, QByteArray> m_value;
};

// Negative, zero or positive. Null comes first; numbers, dates and Booleans compare by value; texts in ordinal order.
// A text against a number is read as a number; if it is none, it comes after the number. Never throws.
int CompareVariants(const Variant& a, const Variant& b);

} // namespace kovalt
