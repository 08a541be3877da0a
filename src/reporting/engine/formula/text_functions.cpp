#include "platform/number_format.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"
#include "reporting/engine/template/template_words.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kovalt {
namespace {

// Converts a field into a field row by row, or a parameter into a parameter.
template <typename Conversion>
void Convert(const FormulaOperand& source, const FormulaOperand& target, Conversion convert)
{
    if (source.param && target.param) {
        target.param->Value = convert(source.param->Value);
    } else if (source.field && target.field) {
        GrowFieldValues(*target.field, source.field->Count());
        std::ranges::transform(source.field->Values, target.field->Values.begin(), convert);
    }
}

// extractinteger(target, source)
void ExtractInteger(const FormulaCall& call)
{
    static const QRegularExpression kDigits(u"[0-9]+"_s);
    Convert(call[1], call[0], [](const Variant& value) { return kDigits.match(value.ToString()).captured(); });
}

// converttostr(target, source[, decimals])
void ConvertToText(const FormulaCall& call)
{
    const FormulaOperand& source = call[1];
    if (!source.field && !source.param)
        return;
    const ReportDataType type = source.field ? source.field->DataType : source.param->DataType;
    if (type > ReportDataType::Blob) {
        if (source.field && call[0].field)
            GrowFieldValues(call.Field(0), source.field->Count());
        return;
    }
    const int decimals = source.field && call.Count() > 2 ? call[2].Whole() : -1;
    Convert(source, call[0], [type, decimals](const Variant& value) {
        if (IsRealType(type))
            return FormatNumberText(FloatToStr(ReportNumber(value)), decimals, ZeroFill::On);
        if (type == ReportDataType::Bool)
            return BoolToText(!IsBlankValue(value) && value.ToBool());
        if (type == ReportDataType::Blob)
            return u"Blob"_s;
        return VariantToText(IsDateType(type) ? ReportDataType::DateTime : type, value);
    });
}

// convertcap(source, target)
void ConvertAmountToCapitals(const FormulaCall& call)
{
    Convert(call[0], call[1], [](const Variant& value) { return AmountInCapitals(ReportNumber(value)); });
}

// convertdatecap(source, target, format)
void ConvertDateToCapitals(const FormulaCall& call)
{
    const QString format = call[2].field || call[2].param ? call[2].First().ToString() : u"YMD"_s;
    Convert(call[0], call[1], [&format](const Variant& value) {
        const DateTime date = IsBlankValue(value) ? DateTime() : value.ToDateTime();
        return date == DateTime() ? QString() : DateInCapitals(date.Date(), format);
    });
}

QString JoinRun(const TFieldRec& values, RowRun run, const QString& separator)
{
    const bool joinsRepeats = values.DataType <= ReportDataType::Double;
    QString joined = values.At(run.first).ToString();
    QSet<QString> seen{joined};
    for (int row = run.first + 1; row < run.end; ++row) {
        const QString text = values.At(row).ToString();
        if (!IsBlankValue(text) && (joinsRepeats || !seen.contains(text))) {
            joined += separator + text;
            seen.insert(text);
        }
    }
    return joined;
}

// combinedata(n, group1 … groupn, values, separator)
void CombineData(const FormulaCall& call)
{
    const std::vector<TFieldRec*> groups = call.Fields(1, call[0].Whole());
    const int valuesAt = 1 + static_cast<int>(groups.size());
    if (groups.empty() || valuesAt + 1 >= call.Count() || !call[valuesAt].field)
        return;
    TFieldRec& values = call.Field(valuesAt);
    const QString separator = call[valuesAt + 1].First().ToString();
    for (const RowRun run : RunsOfEqualRows(groups, std::min(groups.front()->Count(), values.Count()))) {
        const Variant joined = JoinRun(values, run, separator);
        std::fill(values.Values.begin() + run.first, values.Values.begin() + run.end, joined);
    }
}

// joindata(target, separator, mode, base, f1, f2, …)
void JoinData(const FormulaCall& call)
{
    const auto isZero = [](const Variant& value) { return IsBlankValue(value) || SameReportValue(value, 0); };
    TFieldRec& target = call.Field(0);
    const TFieldRec& base = call.Field(3);
    const QString separator = call[1].First().ToString();
    const int mode = call[2].Whole();
    if (mode != 0 && mode != 1)
        return;
    const bool skipsZeros = mode == 1;
    for (int index = 4; index < call.Count() && call[index].field; ++index) {
        for (int row = 0; row < target.Count(); ++row) {
            const Variant& addition = call.Field(index).At(row);
            QString text = skipsZeros && isZero(base.At(row)) ? QString() : base.At(row).ToString();
            if (!skipsZeros || !isZero(addition))
                text += separator + addition.ToString();
            target.Values[row] = text;
        }
    }
}

ValueColumn CurrentYear(const FormulaCall&)
{
    return {DateTime::Today().Format(u"yyyy")};
}

ValueColumn CurrentMonth(const FormulaCall&)
{
    return {DateTime::Today().Format(u"mm")};
}

ValueColumn CurrentDay(const FormulaCall&)
{
    return {DateTime::Today().Format(u"dd")};
}

ValueColumn CurrentTime(const FormulaCall&)
{
    return {DateTime::FromDate(DateTime().Date(), QTime::currentTime())};
}

ValueColumn CurrentMoment(const FormulaCall&)
{
    return {DateTime::Now()};
}

constexpr FormulaFunction kFunctions[] = {
    {u"extractinteger", "??", ExtractInteger},
    {u"converttostr", "??+", ConvertToText},
    {u"convertcap", "??", ConvertAmountToCapitals},
    {u"convertdatecap", "???", ConvertDateToCapitals},
    {u"combinedata", "?f??+", CombineData},
    {u"joindata", "f??ff+", JoinData},
    {.name = u"year", .arguments = "?", .value = CurrentYear},
    {.name = u"month", .arguments = "?", .value = CurrentMonth},
    {.name = u"date", .arguments = "?", .value = CurrentDay},
    {.name = u"time", .arguments = "?+", .value = CurrentTime},
    {.name = u"now", .arguments = "?+", .value = CurrentMoment},
};

} // namespace

std::span<const FormulaFunction> TextFunctions()
{
    return kFunctions;
}

} // namespace kovalt
