#pragma once

#include "platform/currency.h"

#include <optional>
#include <string>

namespace kovalt {

class NumberText;

// A number as decimal digits, 0.digits × 10^point: the form in which numbers are rounded on their way to and from text.
struct DecimalDigits
{
    enum class Tie { AwayFromZero, ToEven };
    static constexpr int kSignificant = 15;

    // The significant digits of a finite value.
    static DecimalDigits Of(Extended value);
    static DecimalDigits Of(Currency value);
    static std::optional<DecimalDigits> Parse(QStringView text);

    bool IsZero() const { return digits.empty(); }
    int Count() const { return static_cast<int>(digits.size()); }
    // Zero outside the digits.
    char At(int index) const { return index >= 0 && index < Count() ? digits[index] : '0'; }

    void RoundToDecimals(int decimals, Tie tie);
    // Without an exponent, and with exactly that many decimals or with all that it has.
    QString ToFixed(int decimals) const;
    QString ToFixed() const;
    // ToFixed() at the end of a short text; the number has at most 15 digits before and 15 after the point.
    void AppendFixed(NumberText& text) const;
    // The nearest value; infinite when it is too large.
    double ToDouble() const;
    Extended ToExtended() const;

    // Neither begins nor ends with a zero.
    std::string digits;
    int point = 0;
    bool negative = false;

private:
    template <typename Text>
    void LayOut(Text& text, int decimals) const;
    void Normalize();
};

} // namespace kovalt
