/*
 * Checks, rounds and groups numbers while they stay text, and spells amounts and dates in Chinese
 * numerals. ParseDecimal splits a text into sign, whole digits and decimals, the rounding helpers
 * work on those digits with a manual carry, and ToString joins them again, so no binary fraction
 * distorts a result. A text that does not parse is handed back unchanged by the formatting
 * functions.
 */
#include "reporting/engine/data/number_text.h"

#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

constexpr int kMaxDecimals = 100;
// Bounds the zeros that MovePoint may write: 1E400 becomes 401 digits, and a larger exponent is
// not parsed at all.
constexpr int kMaxExponent = 400;

bool IsDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool AllZeros(QStringView digits)
{
    return std::ranges::all_of(digits, [](QChar digit) { return digit == u'0'; });
}

QString WithoutLeadingZeros(QString digits)
{
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    return digits;
}

// A number as the digits before and after its point.
struct DecimalText
{
    bool negative = false;
    QString whole;
    QString decimals;

    QString ToString() const
    {
        // Rounding can leave nothing but zeros: -0.4 without decimals prints as 0, not -0.
        const bool showSign = negative && !(AllZeros(whole) && AllZeros(decimals));
        return (showSign ? u"-"_s : QString()) + whole + (decimals.isEmpty() ? QString() : u'.' + decimals);
    }
};

// Zeros are added on whichever side the point leaves the digits. 12.5E-3 has digits 125 and point
// -1, so two zeros go in front and 00125 splits into 0.0125; 12.5E3 has point 5 and is padded to
// 12500.
void MovePoint(DecimalText& number, int exponent)
{
    QString digits = number.whole + number.decimals;
    qsizetype point = number.whole.size() + exponent;
    if (point < 1) {
        digits.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    digits = digits.leftJustified(point, u'0');
    number.whole = WithoutLeadingZeros(digits.left(point));
    number.decimals = digits.mid(point);
}

std::optional<DecimalText> ParseDecimal(QString text)
{
    if (!IsNumberText(text))
        return std::nullopt;
    text.remove(u' ');
    std::optional<int> exponent;
    if (const qsizetype mark = text.indexOf(u'E', 0, Qt::CaseInsensitive); mark >= 0) {
        exponent = TryStrToInt(QStringView(text).mid(mark + 1));
        if (!exponent || *exponent > kMaxExponent || *exponent < -kMaxExponent)
            return std::nullopt;
        text.truncate(mark);
    }
    DecimalText number{.negative = text.startsWith(u'-')};
    const qsizetype start = number.negative ? 1 : 0;
    const qsizetype point = text.indexOf(u'.');
    number.whole = text.mid(start, point < 0 ? -1 : point - start);
    number.decimals = point < 0 ? QString() : text.mid(point + 1);
    // A lone point passes IsNumberText but has no digits to work on. One side may be empty: .5
    // goes on as 0.5.
    if (number.whole.isEmpty() && number.decimals.isEmpty())
        return std::nullopt;
    if (number.whole.isEmpty())
        number.whole = u"0"_s;
    if (exponent)
        MovePoint(number, *exponent);
    return number;
}

// True when the carry runs out of the digits.
bool Increment(QString& digits)
{
    // Empty digits count as run out, so when no decimals are kept the carry passes straight to the
    // whole part.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = u'0';
    }
    return true;
}

// Cutting 9.96 to one decimal drops the 6, turns the 9 into 0 with a carry, then the whole 9 into
// 0 with another, and the 1 put in front gives 10.0.
void CutDecimals(DecimalText& number, int decimals, bool roundUp)
{
    number.decimals.truncate(decimals);
    if (roundUp && Increment(number.decimals) && Increment(number.whole))
        number.whole.prepend(u'1');
}

// Digit strings of equal length compare as their numbers do, so nothing is converted and nothing
// can overflow. Leading zeros count towards the length, and the limit itself is already beyond.
bool IsBeyondInteger(const QString& digits)
{
    const QString limit = u"2147483647"_s;
    return digits.size() > limit.size() || (digits.size() == limit.size() && digits >= limit);
}

void RoundToWhole(DecimalText& number)
{
    // So long a run of digits with a zero in front is an item code, whose zero must stay.
    if (!IsBeyondInteger(number.whole))
        number.whole = WithoutLeadingZeros(number.whole);
    if (number.decimals.isEmpty())
        return;
    const QChar next = number.decimals.front();
    // Only an exact half looks at the digit before it: 2.5 gives 2 and 3.5 gives 4, but 2.51 is no
    // tie and gives 3.
    const bool tie = next == u'5' && AllZeros(QStringView(number.decimals).mid(1));
    CutDecimals(number, 0, tie ? number.whole.back().digitValue() % 2 == 1 : next >= u'5');
}

// The sign plays no part, so halves move away from zero: -1.005 to two decimals is -1.01. Trailing
// zeros go only when digits were cut: to three decimals 1.5004 becomes 1.5, while 1.500 stays.
void RoundToDecimals(DecimalText& number, int decimals, ZeroFill fill)
{
    if (number.decimals.size() > decimals) {
        CutDecimals(number, decimals, number.decimals[decimals] >= u'5');
        while (number.decimals.endsWith(u'0'))
            number.decimals.chop(1);
    }
    if (fill == ZeroFill::On)
        number.decimals = number.decimals.leftJustified(decimals, u'0');
}

QChar DateDigit(int digit)
{
    return QStringView(u"零一二三四五六七八九")[digit];
}

// Ten has no digit before it and round tens none after: 10 is 十, 20 is 二十, 21 is 二十一.
QString MonthOrDayInCapitals(int number)
{
    QString text;
    if (number >= 20)
        text += DateDigit(number / 10);
    if (number >= 10)
        text += u'十';
    if (number % 10 != 0)
        text += DateDigit(number % 10);
    return text;
}

} // namespace

bool IsIntegerText(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text.mid(text.startsWith(u'-') ? 1 : 0), IsDigit);
}

bool IsNumberText(QStringView text, Blanks blanks)
{
    if (blanks == Blanks::Remove && text.contains(u' '))
        return IsNumberText(text.toString().remove(u' '), Blanks::Refuse);
    if (text.isEmpty() || text == u"-")
        return false;
    bool digit = false;
    bool point = false;
    bool exponent = false;
    int signs = 0;
    // A minus may stand in front or after the exponent mark, so -1E-5 passes with two signs and
    // 1-5 fails. The mark needs a digit before it and something after it, which rules out E5 and
    // 5E.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (IsDigit(character))
            digit = true;
        else if (character == u'.' && !point)
            point = true;
        else if ((character == u'E' || character == u'e') && digit && !exponent && i + 1 < text.size())
            exponent = true;
        else if (character != u'-' || (i > 0 && !exponent) || ++signs > 2)
            return false;
    }
    return true;
}

std::optional<double> NumberTextValue(QStringView text)
{
    if (!IsNumberText(text))
        return std::nullopt;
    const auto value = text.contains(u' ') ? TryStrToFloat(text.toString().remove(u' ')) : TryStrToFloat(text);
    // Tested after narrowing to double, so a number beyond its range, such as 1E400, gives none
    // instead of infinity.
    if (!value || !std::isfinite(static_cast<double>(*value)))
        return std::nullopt;
    return static_cast<double>(*value);
}

QString FormatNumberText(const QString& text, int decimals, ZeroFill fill)
{
    auto number = decimals < 0 ? std::nullopt : ParseDecimal(text);
    if (!number)
        return text;
    if (decimals == 0)
        RoundToWhole(*number);
    else
        RoundToDecimals(*number, std::min(decimals, kMaxDecimals), fill);
    return number->ToString();
}

QString GroupThousands(const QString& text, QStringView separator)
{
    auto number = separator.isEmpty() ? std::nullopt : ParseDecimal(text);
    if (!number)
        return text;
    // Working from the right keeps the positions still to come valid: 1234567 is split at 4, then
    // at 1.
    for (qsizetype position = number->whole.size() - 3; position > 0; position -= 3)
        number->whole.insert(position, separator);
    return number->ToString();
}

QString AmountInCapitals(double amount)
{
    constexpr QStringView kDigits = u"零壹贰叁肆伍陆柒捌玖";
    constexpr QStringView kPlaces = u"分角元拾佰仟万拾佰仟亿拾佰仟万";
    // In this order: zeros lose their places and run together, then vanish before 亿, 万 and 元.
    static const std::pair<QString, QString> kContractions[] = {
        {u"零仟"_s, u"零"_s}, {u"零佰"_s, u"零"_s}, {u"零拾"_s, u"零"_s}, {u"零角"_s, u"零"_s}, {u"零分"_s, u"整"_s},
        {u"零零"_s, u"零"_s}, {u"零零"_s, u"零"_s}, {u"零亿"_s, u"亿"_s}, {u"零万"_s, u"万"_s}, {u"亿万"_s, u"亿零"_s},
        {u"零零"_s, u"零"_s}, {u"零元"_s, u"元"_s}, {u"零整"_s, u"整"_s}};

    // Without its point the amount is a count of fen: 0.05 becomes 005 and then 5. Anything that
    // rounds to 0 returns before a sign is added.
    const QString fen = WithoutLeadingZeros(FormatFixed(std::abs(RequireFinite(amount)), 2).remove(u'.'));
    if (fen == u"0")
        return u"零元整"_s;
    if (fen.size() > kPlaces.size())
        throw ArithmeticError(u"金额%1过大，无法转换为大写。"_s.arg(FloatToStr(amount)));
    QString text = amount < 0 ? u"负"_s : QString();
    for (qsizetype i = 0; i < fen.size(); ++i) {
        text += kDigits[fen[i].digitValue()];
        text += kPlaces[fen.size() - 1 - i];
    }
    // For 10005 the loop above gives 壹万零仟零佰零拾伍元零角零分. The place rules leave 壹万零零零伍元零整, the doubled
    // zeros shrink to one in two passes, and the last rule gives 壹万零伍元整. Reordering the rules
    // would break this.
    for (const auto& [from, to] : kContractions)
        text.replace(from, to);
    return text;
}

QString DateInCapitals(QDate date, QStringView format)
{
    QString year;
    for (const QChar digit : u"%1"_s.arg(std::abs(date.year()), 4, 10, QChar(u'0')))
        year += DateDigit(digit.digitValue());
    // The replacements run one after another, which works because no inserted text contains Y, M
    // or D.
    return format.toString()
        .replace(u'Y', year + u'年')
        .replace(u'M', MonthOrDayInCapitals(date.month()) + u'月')
        .replace(u'D', MonthOrDayInCapitals(date.day()) + u'日');
}

} // namespace kovalt
