#include "foundation/codes/code_order.h"

#include "foundation/ascii.h"
#include "foundation/codes/chinese_numerals.h"
#include "foundation/codes/code_parts.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <limits>

#include <QStringList>

namespace kovalt {
namespace {

constexpr int kNoNumeral = -1;
constexpr QStringView kSummaryMarkers[] = {u"【估总", u"【概总", u"【预总", u"【招预总"};

bool HoldsSummaryMarker(const QString& title)
{
    return std::ranges::any_of(kSummaryMarkers, [&title](QStringView marker) { return title.contains(marker); });
}

int Difference(qint64 a, qint64 b)
{
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(a - b, -kLimit, kLimit));
}

bool IsDigit(QChar c)
{
    return ascii::IsDigit(c.unicode());
}

QStringView FromFirstDigit(QStringView text)
{
    return {std::ranges::find_if(text, IsDigit), text.end()};
}

/// Takes the leading digits off the text and gives them without leading zeros.
QStringView TakeNumber(QStringView& text)
{
    QStringView digits(text.begin(), std::ranges::find_if_not(text, IsDigit));
    text = text.sliced(digits.size());
    while (digits.startsWith(u'0'))
        digits = digits.sliced(1);
    return digits;
}

int FirstNumber(QStringView text)
{
    text = FromFirstDigit(text);
    return StrToIntDef(TakeNumber(text), 0);
}

QString NormalisedCode(const QString& code)
{
    const QString trimmed = Trim(code);
    return trimmed.size() > 1 && trimmed.startsWith(u'-') ? trimmed.sliced(1).rightJustified(2) : trimmed;
}

int NumeralValue(const QString& code)
{
    return GbkLength(code) > code.size() ? ChineseNumeralValue(code) : kNoNumeral;
}

int CompareNames(QStringView a, QStringView b)
{
    if (a.contains(u'…') || b.contains(u'…'))
        return -CompareOrdinalIgnoringCase(a, b);
    if (a.contains(u"清单") && b.contains(u"清单"))
        return FirstNumber(a) - FirstNumber(b);
    return CompareOrdinalIgnoringCase(a, b);
}

/// 0 when one text is the beginning of the other.
int CompareNumbersByValue(QStringView a, QStringView b)
{
    while (!a.isEmpty() && !b.isEmpty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            const QStringView numberA = TakeNumber(a);
            const QStringView numberB = TakeNumber(b);
            if (numberA != numberB)
                return numberA.size() == numberB.size() ? numberA.compare(numberB)
                                                        : Difference(numberA.size(), numberB.size());
            if (a.startsWith(u'-') != b.startsWith(u'-'))
                return a.startsWith(u'-') ? 1 : -1;
        } else {
            if (const int order = CompareOrdinalIgnoringCase(a.first(1), b.first(1)))
                return order;
            a = a.sliced(1);
            b = b.sliced(1);
        }
    }
    return 0;
}

} // namespace

int CompareCodeNameItems(const QString& code1, const QString& name1, const QString& code2, const QString& name2)
{
    const QString a = NormalisedCode(code1);
    const QString b = NormalisedCode(code2);
    if (a != b && a.startsWith(u"GD"))
        return 1;
    if (a.isEmpty() || b.isEmpty() || SameText(a, b))
        return CompareNames(Trim(name1), Trim(name2));
    const int valueA = NumeralValue(a);
    const int valueB = NumeralValue(b);
    return valueA == kNoNumeral && valueB == kNoNumeral ? CompareDashedCodes(a, b) : valueA - valueB;
}

bool IsPlainlyOrdered(const QString& code, const QString& name)
{
    constexpr qsizetype kLongestNumber = 9; // so that it reads as an int
    const QString normalised = NormalisedCode(code);
    if (normalised.isEmpty() || normalised.startsWith(u"GD") || name.contains(u'…') || name.contains(u"清单"))
        return false;
    if (std::ranges::any_of(normalised, [](QChar c) { return c.unicode() >= 0x80; }))
        return false;
    const QStringList parts = normalised.split(u'-');
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const QString& part = parts[at];
        const bool digits = !part.isEmpty() && std::ranges::all_of(part, IsDigit);
        const bool number = digits && part.size() <= kLongestNumber && (part == u"0" || !part.startsWith(u'0'));
        const bool word =
            !part.isEmpty() && std::ranges::none_of(part, [](QChar c) { return IsDigit(c) || c == u'$'; });
        if (!number && !(word && at == parts.size() - 1))
            return false;
    }
    return true;
}

int CompareDashedCodes(const QString& a, const QString& b)
{
    QString restA = a;
    QString restB = b;
    while (HasDash(restA) && HasDash(restB) && SameText(TextBeforeFirstDash(restA), TextBeforeFirstDash(restB))) {
        restA = TextAfterFirstDash(restA);
        restB = TextAfterFirstDash(restB);
    }
    const QString partA = TextBeforeFirstDash(restA);
    const QString partB = TextBeforeFirstDash(restB);
    const auto numberA = TryStrToInt(partA);
    const auto numberB = TryStrToInt(partB);
    if (!numberA || !numberB)
        return CompareOrdinalIgnoringCase(partA, partB);
    return numberA == numberB ? int{HasDash(restA)} - int{HasDash(restB)} : Difference(*numberA, *numberB);
}

int CompareCodesNatural(const QString& a, const QString& b)
{
    // Summary tables come before every other report; among themselves they are ordered like the rest.
    const bool aIsSummary = HoldsSummaryMarker(a);
    if (aIsSummary != HoldsSummaryMarker(b))
        return aIsSummary ? -1 : 1;
    const bool aHasDigit = !FromFirstDigit(a).isEmpty();
    const bool bHasDigit = !FromFirstDigit(b).isEmpty();
    if (aHasDigit != bHasDigit)
        return aHasDigit ? 1 : -1;
    if (!aHasDigit)
        return CompareOrdinalIgnoringCase(a, b);
    const int order = CompareNumbersByValue(a, b);
    return order != 0 ? order : Difference(a.size(), b.size());
}

} // namespace kovalt
