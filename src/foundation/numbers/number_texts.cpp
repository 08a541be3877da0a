/*
 * Reads numbers out of texts such as units, and writes numbers into patterns. The lenient readers
 * cut a leading number off with a regular expression and fall back to 1, so a text without a
 * number leaves a product or quotient unchanged. UnitRatio builds on them after bringing two
 * weights to kilograms.
 */
#include "foundation/numbers/number_texts.h"

#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

Extended LeadingNumberOrOne(const QRegularExpression& shape, QStringView text)
{
    // Without a match the captured view is empty, which is no number, so the default of 1 applies.
    return StrToFloatDef(shape.match(text.trimmed().toString()).capturedView(), 1);
}

Extended LeadingIntegerOrOne(QStringView text)
{
    static const QRegularExpression integer(u"^[0-9]+"_s);
    return LeadingNumberOrOne(integer, text);
}

bool IsWeight(const QString& unit)
{
    return unit.contains(u't') || unit.contains(u"kg");
}

QString InKilograms(QString unit)
{
    const std::pair<QString, QString> tonnes[] = {
        {u"100t"_s, u"100000kg"_s}, {u"10t"_s, u"10000kg"_s}, {u"1t"_s, u"1000kg"_s}, {u"t"_s, u"1000kg"_s}};
    for (const auto& [inTonnes, inKilograms] : tonnes) {
        if (unit.startsWith(inTonnes))
            return unit.replace(inTonnes, inKilograms);
    }
    return unit;
}

Extended UnitSize(QStringView unit)
{
    const Extended size = LeadingIntegerOrOne(unit);
    // A unit that starts with 0 counts as 1, which keeps UnitRatio from dividing by zero.
    return size == 0 ? 1 : size;
}

} // namespace

QString FormatTwoRoundedNumbers(const QString& pattern, double first, double second)
{
    constexpr Extended kStep = 1 / 10000.0L;
    QString text = pattern;
    for (const double number : {first, second}) {
        // The search starts afresh for the second number, since the first "%s" is gone by then. A
        // number that finds no "%s" left is dropped. 1.23456 is 12345.6 steps, rounds to 12346 and
        // is written as 1.2346.
        if (const auto position = text.indexOf(u"%s"); position >= 0)
            text.replace(position, 2, FloatToStr(Round(number / kStep) * kStep));
    }
    return text;
}

double NumberOrZero(QStringView text)
{
    return static_cast<double>(StrToFloatDef(text.trimmed(), 0));
}

double StrToFloatDefOne(QStringView text)
{
    // An exponent counts only with digits behind it: "1.5e3x" gives 1500, but "2em" gives 2.
    static const QRegularExpression number(uR"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)"_s);
    return static_cast<double>(LeadingNumberOrOne(number, text));
}

bool IsFloatText(QStringView text)
{
    return TryStrToFloat(text).has_value();
}

double DivideIntTexts(QStringView a, QStringView b, bool enabled)
{
    if (!enabled)
        return 1;
    const Extended divisor = LeadingIntegerOrOne(b);
    if (divisor == 0)
        ThrowDivisionByZero();
    return RequireFinite(LeadingIntegerOrOne(a) / divisor);
}

double UnitRatio(const QString& unitA, const QString& unitB)
{
    QString a = unitA.toLower();
    QString b = unitB.toLower();
    // Converted only when both are weights: "1t" by "100kg" becomes 1000 by 100 and gives 10.
    if (IsWeight(a) && IsWeight(b)) {
        a = InKilograms(a);
        b = InKilograms(b);
    }
    return RequireFinite(UnitSize(a) / UnitSize(b));
}

} // namespace kovalt
