#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"

#include <QHash>

namespace kovalt {
namespace {

ValueColumn CountValues(const FormulaCall& call)
{
    return {call[0].field ? call.Field(0).Count() : 0};
}

// converttoparam(x, param, index)
void ConvertToParam(const FormulaCall& call)
{
    if (const int row = call[2].Whole(); row >= 0 && row < call.Field(0).Count())
        call[1].param->Value = call.Field(0).At(row);
}

// shrink(source, target, mode)
void Shrink(const FormulaCall& call)
{
    constexpr int kSourceValues = 0;
    constexpr int kOwnValues = 3;
    TFieldRec& source = call.Field(0);
    TFieldRec& target = call.Field(1);
    const int mode = call[2].Whole();
    if (mode != kSourceValues && !(mode == kOwnValues && target.Count() == source.Count()))
        return;
    ValueColumn kept;
    for (const RowRun run : RunsOfEqualRows(source))
        kept.push_back((mode == kOwnValues ? target : source).At(run.first));
    target.Values = std::move(kept);
}

// addnull(target, rows)
void AddNull(const FormulaCall& call)
{
    TFieldRec& target = call.Field(0);
    Variant empty = QString();
    if (target.DataType == ReportDataType::Bool)
        empty = false;
    else if (target.DataType < ReportDataType::Bool || IsDateType(target.DataType))
        empty = 0;
    target.Values.assign(call.Field(1).Count(), empty);
}

// refcopy(keys, values, lookup, target)
void CopyByKey(const FormulaCall& call)
{
    const TFieldRec& keys = call.Field(0);
    const TFieldRec& lookup = call.Field(2);
    TFieldRec& target = call.Field(3);
    // Backwards, so that the first row of a key is the one that stays.
    QHash<QString, Variant> valueByKey;
    for (int row = keys.Count() - 1; row >= 0; --row)
        valueByKey.insert(ReportValueKey(keys.At(row)), call.Field(1).At(row));
    GrowFieldValues(target, lookup.Count());
    for (int row = 0; row < lookup.Count(); ++row)
        target.Values[row] = valueByKey.value(ReportValueKey(lookup.At(row)), target.At(row));
}

// refcopyex1(cond, source, value, target)
void CopyWhereEqual(const FormulaCall& call)
{
    const TFieldRec& condition = call.Field(0);
    const Variant wanted = call[2].First();
    TFieldRec& target = call.Field(3);
    GrowFieldValues(target, condition.Count());
    for (int row = 0; row < condition.Count(); ++row) {
        if (SameReportValue(condition.At(row), wanted))
            target.Values[row] = call.Field(1).At(row);
    }
}

// sql(driver, kind, text, number, sqltext, n, p1 … pn, m, c1 … cm)
void RunQuery(const FormulaCall& call)
{
    constexpr int kStatement = 4;
    constexpr int kFirstParameter = 6;
    const auto isSql = [](ReportDriver driver) {
        return driver >= ReportDriver::FirstAlias && driver <= ReportDriver::Sql;
    };
    if (!isSql(static_cast<ReportDriver>(call[0].Whole())) || call.report.Database.Driver != ReportDriver::Sql)
        return;
    const int parameterCount = call[kFirstParameter - 1].Whole();
    if (parameterCount < 0 || parameterCount >= call.Count() - kFirstParameter)
        return;
    ValueColumn parameters;
    for (const FormulaOperand& argument : call.arguments.subspan(kFirstParameter, parameterCount))
        parameters.push_back(argument.First());
    const int fieldCountAt = kFirstParameter + parameterCount;
    const std::vector<TFieldRec*> fields = call.Fields(fieldCountAt + 1, call[fieldCountAt].Whole());
    if (!fields.empty())
        RunReportQuery(call.report.Name, {.SQL = call[kStatement].First().ToString()}, parameters, fields, call.hooks);
}

constexpr FormulaFunction kFunctions[] = {
    {.name = u"count", .arguments = "?", .value = CountValues},
    {u"converttoparam", "fp?", ConvertToParam},
    {u"shrink", "ff?", Shrink},
    {u"addnull", "ff", AddNull},
    {u"refcopy", "ffff", CopyByKey},
    {u"refcopyex1", "ff?f", CopyWhereEqual},
    {u"sql", "????????+", RunQuery},
};

} // namespace

std::span<const FormulaFunction> TableFunctions()
{
    return kFunctions;
}

} // namespace kovalt
