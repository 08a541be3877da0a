/*
 * Writes a number by a pattern of up to three forms, for positive, negative and zero, parted by
 * semicolons. ApplyPattern picks a form, which counts its places when constructed, rounds the
 * number to them and then walks its text again to write digits and literal text. Rounding comes
 * before the final choice, since a number may become zero by it. Without a fitting form,
 * FormatFloat falls back to the plain text of the value.
 */
#include "platform/number_format.h"
#include "platform/values/decimal_digits.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kovalt {
namespace {

bool IsQuote(QChar character)
{
    return character == u'"' || character == u'\'';
}

// Only the character that opened the quote closes it. An unclosed quote runs to the end, and the
// size is returned, so callers must allow for an index past the last character.
qsizetype ClosingQuote(QStringView pattern, qsizetype opening)
{
    const qsizetype closing = pattern.indexOf(pattern[opening], opening + 1);
    return closing < 0 ? pattern.size() : closing;
}

// The length of the "E+00" at a position, or 0 when there is none.
qsizetype ExponentLength(QStringView form, qsizetype at)
{
    if ((form[at] != u'E' && form[at] != u'e') || at + 1 == form.size() ||
        (form[at + 1] != u'+' && form[at + 1] != u'-'))
        return 0;
    // The sign is required but the zeros are not: "E+" alone has length 2, while an E without a
    // sign is literal text.
    qsizetype end = at + 2;
    while (end < form.size() && form[end] == u'0')
        ++end;
    return end - at;
}

struct Forms
{
    QStringView positive;
    QStringView negative;
    QStringView zero;
};

Forms SplitForms(QStringView pattern)
{
    std::array<QStringView, 3> forms;
    qsizetype start = 0;
    for (QStringView& form : forms) {
        qsizetype end = start;
        while (end < pattern.size() && pattern[end] != u';')
            end = (IsQuote(pattern[end]) ? ClosingQuote(pattern, end) : end) + 1;
        // An unclosed quote or a missing form puts start or end past the pattern; mid allows for
        // that and gives a shortened or empty view.
        form = pattern.mid(start, end - start);
        start = end + 1;
    }
    return {forms[0], forms[1], forms[2]};
}

// One of a pattern's forms, which writes a number's magnitude.
class Form
{
public:
    explicit Form(QStringView text)
        : m_text(text)
    {
        bool inFraction = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (IsQuote(text[i])) {
                i = ClosingQuote(text, i);
            } else if (const qsizetype length = ExponentLength(text, i)) {
                m_scientific = true;
                // Skipping the field keeps its zeros from being counted as digit places.
                i += length - 1;
            } else if (text[i] == u'0' || text[i] == u'#') {
                AddPlace(text[i] == u'0', inFraction);
            } else {
                inFraction = inFraction || text[i] == u'.';
                m_grouped = m_grouped || text[i] == u',';
            }
        }
    }

    DecimalDigits Rounded(DecimalDigits number) const
    {
        // Decimals count from the unshifted point, so a scientific form moves them: 12345 in
        // "0.00E+00" has a shift of 1 - 5 = -4, is rounded to -2 decimals and becomes 12300,
        // written 1.23E+04.
        const int shift = m_scientific ? m_wholePlaces - number.point : 0;
        number.RoundToDecimals(m_decimalPlaces + shift, DecimalDigits::Tie::AwayFromZero);
        return number;
    }

    QString Write(DecimalDigits number) const
    {
        // Taken after rounding, so 9.996 in "0.00E+00", rounded to 10, gets exponent 1 and reads
        // 1.00E+01.
        const int exponent = m_scientific && !number.IsZero() ? number.point - m_wholePlaces : 0;
        number.point -= exponent;

        QString out;
        // Digits that have no place of their own go in front of the first one.
        int power = std::max(number.point, m_wholePlaces) - 1;
        int placePower = m_wholePlaces - 1;
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar character = m_text[i];
            if (IsQuote(character)) {
                const qsizetype closing = ClosingQuote(m_text, i);
                out += m_text.sliced(i + 1, closing - i - 1);
                i = closing;
            } else if (const qsizetype length = ExponentLength(m_text, i)) {
                WriteExponent(out, m_text.sliced(i, length), exponent);
                i += length - 1;
            } else if (character == u'0' || character == u'#') {
                // The first place writes all the digits above it as well: 1234 in "0" has power 3
                // and place power 0, so four digits go out here.
                for (; power >= placePower; --power)
                    WriteDigit(out, number, power);
                --placePower;
            } else if (character != u'.' && character != u',') {
                out += character;
            }
        }
        return out;
    }

private:
    void AddPlace(bool required, bool inFraction)
    {
        if (inFraction) {
            ++m_decimalPlaces;
            // The last 0 makes the decimals before it required too, while the first 0 of the whole
            // part does so for the places after it: "0.0#0" requires three decimals, "#0#" two
            // whole digits.
            if (required)
                m_requiredDecimals = m_decimalPlaces;
        } else {
            ++m_wholePlaces;
            if (required || m_requiredWhole > 0)
                ++m_requiredWhole;
        }
    }

    void WriteDigit(QString& out, const DecimalDigits& number, int power) const
    {
        // A place is shown if the number reaches it or the form requires it. The decimal point
        // comes with the first decimal shown, so 5 in "0.##" reads 5, without a trailing point.
        const bool shown = power >= 0 ? power < std::max(number.point, m_requiredWhole)
                                      : -power <= std::max(number.Count() - number.point, m_requiredDecimals);
        if (!shown)
            return;
        if (power == -1)
            out += u'.';
        out += QLatin1Char(number.At(number.point - 1 - power));
        if (m_grouped && power > 0 && power % 3 == 0)
            out += u',';
    }

    static void WriteExponent(QString& out, QStringView field, int exponent)
    {
        out += field[0];
        // A field with a plus always shows the sign, one with a minus only for negative exponents.
        // The zeros give the least width, not a limit.
        if (exponent < 0 || field[1] == u'+')
            out += exponent < 0 ? u'-' : u'+';
        out += QString::number(std::abs(exponent)).rightJustified(field.size() - 2, u'0');
    }

    QStringView m_text;
    int m_wholePlaces = 0;
    int m_requiredWhole = 0;
    int m_decimalPlaces = 0;
    int m_requiredDecimals = 0;
    bool m_grouped = false;
    bool m_scientific = false;
};

// Nothing when the pattern has no form for the number.
std::optional<QString> ApplyPattern(QStringView pattern, const DecimalDigits& number)
{
    const Forms forms = SplitForms(pattern);
    const bool hasOwnSign = number.negative && !forms.negative.isEmpty();
    const QStringView text = hasOwnSign ? forms.negative : forms.positive;
    const Form form(text);
    const DecimalDigits rounded = text.isEmpty() ? number : form.Rounded(number);

    // Decided on the rounded number, so 0.001 in a form with two decimals takes the zero form if
    // there is one.
    if (rounded.IsZero() && !forms.zero.isEmpty())
        return Form(forms.zero).Write(rounded);
    if (text.isEmpty())
        return std::nullopt;
    // A negative number that rounds to zero starts over as zero, so -0.001 in "0.00;(0.00)"
    // doesn't read (0.00). This ends only because the rounded zero is no longer negative.
    if (rounded.IsZero() && hasOwnSign)
        return ApplyPattern(pattern, rounded);
    // The minus goes before the whole form, literal text included; a negative form brings its own
    // sign.
    return rounded.negative && !hasOwnSign ? u'-' + form.Write(rounded) : form.Write(rounded);
}

} // namespace

QString FormatFloat(QStringView pattern, Extended value)
{
    const auto text = std::isfinite(value) ? ApplyPattern(pattern, DecimalDigits::Of(value)) : std::nullopt;
    return text ? *text : FloatToStr(value);
}

QString FormatFloat(QStringView pattern, Currency value)
{
    const auto text = ApplyPattern(pattern, DecimalDigits::Of(value));
    return text ? *text : value.ToString();
}

} // namespace kovalt
