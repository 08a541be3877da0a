/*
 * Turns field values into the text that report items print, and gives grouping and summing one
 * shared idea of blank, equal and numeric values. A cell goes from Variant to plain text, then
 * through rounding, the zero test, thousands separators and finally the affixes. The order
 * matters, since each step reads the text that the one before it left. Nothing here keeps state
 * between calls.
 */
#include "reporting/engine/data/value_text.h"

#include "platform/number_format.h"
#include "reporting/engine/data/number_text.h"

#include <QLocale>

#include <algorithm>

namespace kovalt {
namespace {

QString RoundedText(const QString& text, const TShowInfoRec& show, NumberSwitches switches)
{
    return FormatNumberText(text, show.Precision, switches.PadDecimals ? ZeroFill::On : ZeroFill::Off);
}

QString GroupedText(const QString& text, const TShowInfoRec& show, NumberSwitches switches)
{
    return switches.ThousandsSeparator ? GroupThousands(text, show.Thousands) : text;
}

QString DateText(ReportDataType type, const Variant& value)
{
    // Text in a date field is shown as it stands, without a conversion to a date.
    if (value.IsText())
        return value.ToString();
    const DateTime moment = value.ToDateTime();
    // Day 0 is what a missing date is read as.
    if (moment == DateTime())
        return {};
    return type == ReportDataType::Date ? moment.ToDateString() : moment.ToString();
}

} // namespace

bool IsBlankValue(const Variant& value)
{
    const auto* text = value.GetIf<QString>();
    return text ? QStringView(*text).trimmed().isEmpty() : value.IsNull();
}

QString VariantToText(ReportDataType type, const Variant& value)
{
    if (value.IsNull() || type == ReportDataType::Blob)
        return {};
    if (type == ReportDataType::Bool && !value.IsText())
        return value.ToBool() ? u"TRUE"_s : u"FALSE"_s;
    return IsDateType(type) ? DateText(type, value) : value.ToString();
}

QString AffixText(const TShowInfoRec& show, const QString& text)
{
    return show.Prefix + text + show.Suffix;
}

QString FormatReportNumber(const QString& text, const TShowInfoRec& show, NumberSwitches switches)
{
    return GroupedText(RoundedText(text, show, switches), show, switches);
}

QString FormatReportNumber(double value, const TShowInfoRec& show, NumberSwitches switches)
{
    return FormatReportNumber(FloatToStr(value), show, switches);
}

QString ItemValueText(ReportDataType type, const QString& text, const TShowInfoRec& show, NumberSwitches switches)
{
    const bool formatted = IsRealType(type) || type == ReportDataType::String;
    // Rounding comes before the zero test, so with two decimals 0.004 becomes a zero and is hidden
    // when ShowZero is off. Separators go in only after the test has read the number. An empty
    // text returns before the affixes, which leaves no lone prefix or suffix.
    const QString rounded = formatted ? RoundedText(text, show, switches) : text;
    const bool hidesZero = !show.ShowZero && (formatted || IsWholeType(type));
    if (rounded.isEmpty() || (hidesZero && NumberTextValue(rounded) == 0.0))
        return {};
    return AffixText(show, formatted ? GroupedText(rounded, show, switches) : rounded);
}

QString FieldValueText(const TFieldRec& field, int row, const TShowInfoRec& show, NumberSwitches switches)
{
    QString text = VariantToText(field.DataType, field.At(row));
    // ItemValueText formats only real types and strings, so a Decimal gets its precision and
    // separators here.
    if (field.DataType == ReportDataType::Decimal)
        text = FormatReportNumber(text, show, switches);
    return ItemValueText(field.DataType, text, show, switches);
}

QString TotalText(double amount, const TSumRec& total, NumberSwitches switches)
{
    // ShowZero is not consulted, so a total of 0 still prints. An amount in capitals skips
    // precision and separators.
    return AffixText(total.ShowInfo,
                     total.Capital ? AmountInCapitals(amount) : FormatReportNumber(amount, total.ShowInfo, switches));
}

bool IsFigureText(ReportDataType type, QStringView text)
{
    if (IsRealType(type) || type == ReportDataType::Decimal)
        return true;
    // In a text field "123" stays a text, while "12.50" counts as a figure.
    return type == ReportDataType::String && !IsIntegerText(text);
}

bool LooksNumeric(QStringView text)
{
    text = text.trimmed();
    const auto isFigure = [](QChar character) { return QStringView(u"0123456789.,/%").contains(character); };
    return !text.isEmpty() &&
           (IsNumberText(text) || std::ranges::all_of(text.mid(text.startsWith(u'-') ? 1 : 0), isFigure));
}

double ReportNumber(const Variant& value)
{
    return IsBlankValue(value) ? 0 : value.ToDouble();
}

int CompareReportValues(const Variant& a, const Variant& b)
{
    // A single null takes the kind of the other value: against 5 it is read as 0, against "A" as
    // the empty text, and so comes below both.
    const auto nothingLike = [](const Variant& other) { return other.IsText() ? Variant(QString()) : Variant(0); };
    if (a.IsNull() == b.IsNull())
        return CompareVariants(a, b);
    return a.IsNull() ? CompareVariants(nothingLike(b), b) : CompareVariants(a, nothingLike(a));
}

bool SameReportValue(const Variant& a, const Variant& b)
{
    return CompareReportValues(a, b) == 0;
}

QString ReportValueKey(const Variant& value)
{
    // Whole numbers keep their own digits, because a double holds all of them exactly only up to
    // 2^53. Values that go through the double get its shortest form, so 2.50 gives "2.5".
    if (value.IsNull() || value.IsText() || value.GetIf<std::int64_t>() || value.GetIf<QByteArray>())
        return value.ToString();
    // Adding 0 turns -0 into 0.
    return QString::number(value.ToDouble() + 0.0, 'f', QLocale::FloatingPointShortest);
}

} // namespace kovalt
