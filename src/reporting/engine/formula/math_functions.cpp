/*
 * Provides the numeric formula functions as a table of names, argument patterns and handlers.
 * Those built by OfNumbers combine or convert their arguments one row at a time through ForEachRow
 * and return a new column. In contrast, sum and sum_s add down a column and write the result into
 * a target argument.
 */
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovalt {
namespace {

template <typename RowValue>
ValueColumn ForEachRow(const FormulaCall& call, RowValue rowValue)
{
    // Arguments shorter than the result repeat their last value through At(), so max(x, 0)
    // compares each row of x with 0.
    ValueColumn result(ResultLength(call.arguments));
    for (int row = 0; row < std::ssize(result); ++row)
        result[row] = rowValue(row);
    return result;
}

// Applies a real or whole-number function to the first argument.
template <auto function>
ValueColumn Map(const FormulaCall& call)
{
    return ForEachRow(call, [&call](int row) -> Variant {
        const auto result = function(ReportNumber(call[0].At(row)));
        // An integer result is kept as it is; only a real one can be infinite or NaN, as for
        // sqrt(-1), and goes through RequireFinite.
        if constexpr (std::is_integral_v<decltype(result)>)
            return result;
        else
            return RequireFinite(result);
    });
}

// Combines all arguments, row by row.
template <auto combine>
ValueColumn Fold(const FormulaCall& call)
{
    return ForEachRow(call, [&call](int row) {
        Extended result = ReportNumber(call[0].At(row));
        for (const FormulaOperand& argument : call.arguments.subspan(1))
            result = combine(result, ReportNumber(argument.At(row)));
        return RequireFinite(result);
    });
}

// clang-format off
Extended Sine(Extended x) { return std::sin(x); }
Extended Cosine(Extended x) { return std::cos(x); }
Extended Tangent(Extended x) { return std::tan(x); }
Extended Cotangent(Extended x) { return 1 / std::tan(x); }
Extended ArcSine(Extended x) { return std::asin(x); }
Extended ArcCosine(Extended x) { return std::acos(x); }
Extended ArcTangent(Extended x) { return std::atan(x); }
// Takes one argument, although it is registered as arctan2. The test for 0 avoids dividing by it
// and gives both signed zeros pi/2; negative arguments give negative angles, so -1 gives -pi/4.
Extended ArcCotangent(Extended x) { return x == 0 ? std::numbers::pi_v<Extended> / 2 : std::atan(1 / x); }
Extended Absolute(Extended x) { return std::abs(x); }
Extended Square(Extended x) { return x * x; }
Extended SquareRoot(Extended x) { return std::sqrt(x); }
Extended WholePart(Extended x) { return std::trunc(x); }
// Keeps the sign: -2.75 gives -0.75 where WholePart gives -2, so the two add up to x.
Extended Fraction(Extended x) { return x - std::trunc(x); }
Extended Larger(Extended a, Extended b) { return std::max(a, b); }
Extended Smaller(Extended a, Extended b) { return std::min(a, b); }
Extended Plus(Extended a, Extended b) { return a + b; }
// clang-format on

ValueColumn Average(const FormulaCall& call)
{
    // Averages the arguments within a row, not down a column: avg(2,4,9) is 15 / 3 = 5.
    ValueColumn result = Fold<Plus>(call);
    for (Variant& value : result)
        value = value.ToDouble() / call.Count();
    return result;
}

double SumOf(const TFieldRec& field, RowRun rows)
{
    Extended total = 0;
    for (int row = rows.first; row < rows.end; ++row)
        total += ReportNumber(field.At(row));
    return RequireFinite(total);
}

// sum(x, target)
void Sum(const FormulaCall& call)
{
    // The total is taken before the target is written, so x may be its own target: 1, 2, 3 becomes
    // 6, 6, 6. An empty target field gets one row.
    const double total = SumOf(call.Field(0), {0, call.Field(0).Count()});
    if (TFieldRec* field = call[1].field)
        field->Values.assign(std::max(field->Count(), 1), total);
    else if (TParamRec* param = call[1].param)
        param->Value = total;
}

// sum_s(groups, values, target)
void SumByGroup(const FormulaCall& call)
{
    const TFieldRec& values = call.Field(1);
    ValueColumn sums;
    // Each resize appends the sum for the rows of its run, so runs must come in row order without
    // gaps. Keys A, A, B with values 1, 2, 5 give 3, 3, 5.
    for (const RowRun run : RunsOfEqualRows(call.Fields(0, 1), values.Count()))
        sums.resize(run.end, SumOf(values, run));
    call.Field(2).Values = std::move(sums);
}

constexpr FormulaFunction OfNumbers(QStringView name, ValueColumn (*value)(const FormulaCall&))
{
    return {.name = name, .arguments = "?+", .value = value};
}

constexpr FormulaFunction kFunctions[] = {
    OfNumbers(u"sin", Map<Sine>),
    OfNumbers(u"cos", Map<Cosine>),
    OfNumbers(u"tan", Map<Tangent>),
    OfNumbers(u"cotan", Map<Cotangent>),
    OfNumbers(u"arcsin", Map<ArcSine>),
    OfNumbers(u"arccos", Map<ArcCosine>),
    OfNumbers(u"arctan", Map<ArcTangent>),
    OfNumbers(u"arctan2", Map<ArcCotangent>),
    OfNumbers(u"abs", Map<Absolute>),
    OfNumbers(u"sqr", Map<Square>),
    OfNumbers(u"sqrt", Map<SquareRoot>),
    OfNumbers(u"round", Map<Round>),
    OfNumbers(u"trunc", Map<Trunc>),
    OfNumbers(u"int", Map<WholePart>),
    OfNumbers(u"frac", Map<Fraction>),
    OfNumbers(u"max", Fold<Larger>),
    OfNumbers(u"min", Fold<Smaller>),
    OfNumbers(u"avg", Average),
    {u"sum", "f?", Sum},
    {u"sum_s", "fff", SumByGroup},
};

} // namespace

std::span<const FormulaFunction> MathFunctions()
{
    return kFunctions;
}

} // namespace kovalt
