/*
 * Applies the operators of the formula language to whole columns, row by row. An operand is a
 * parameter, a field or a computed column, and Values makes all three look like one list of
 * values. ApplyOperator takes the longer operand's length, lets ApplyToRow compute each row, and
 * writes to the report only for an assignment.
 */
#include "reporting/engine/formula/formula_operand.h"

#include "platform/errors.h"
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kovalt {
namespace {

// Whole numbers stay whole while they fit.
template <typename Operation>
Variant Calculate(const Variant& a, const Variant& b, Operation operation)
{
    constexpr Extended kLargestWhole = 9e18L;
    const auto* x = a.GetIf<std::int64_t>();
    const auto* y = b.GetIf<std::int64_t>();
    if (x && y) {
        const Extended exact = operation(static_cast<Extended>(*x), static_cast<Extended>(*y));
        // The bound lies just below the largest 64-bit integer, about 9.22e18, so the cast cannot
        // overflow. 3 * 4 stays the whole number 12, while 5e9 * 5e9 exceeds the bound and is
        // calculated again from ReportNumber values.
        if (std::abs(exact) < kLargestWhole)
            return static_cast<std::int64_t>(exact);
    }
    return RequireFinite(operation(ReportNumber(a), ReportNumber(b)));
}

// A date moved by a number of days is still a date.
Variant DateIfShifted(const Variant& result, const Variant& a, const Variant& b)
{
    // Exactly one side must be a date: a date plus 1 is a date, but the difference of two dates is
    // a number of days.
    const bool oneDate = (a.GetIf<DateTime>() != nullptr) != (b.GetIf<DateTime>() != nullptr);
    return oneDate ? Variant(DateTime(result.ToDouble())) : result;
}

Variant Divide(const Variant& a, const Variant& b)
{
    const double divisor = ReportNumber(b);
    // A zero, null or blank divisor gives 0 instead of an error. Whole numbers are not kept whole
    // here: 7 / 2 is 3.5.
    return divisor == 0 ? 0 : RequireFinite(ReportNumber(a) / divisor);
}

Variant Power(const Variant& a, const Variant& b)
{
    const Extended base = ReportNumber(a);
    // A null or blank base counts as 0 and throws too, whatever the exponent.
    if (base <= 0)
        throw ArithmeticError(u"乘方的底数必须大于0。"_s);
    return RequireFinite(std::pow(base, static_cast<Extended>(ReportNumber(b))));
}

Variant ElementOf(const TFieldRec* field, const Variant& index)
{
    if (!field)
        return 0;
    // Rows count from 0 and fractions are cut, so 2.9 reads row 2. The range is tested on the
    // double, before the cast to int, and an index outside it gives null.
    const double row = std::trunc(ReportNumber(index));
    return row >= 0 && row < field->Count() ? field->At(static_cast<int>(row)) : Variant();
}

Variant Truth(bool holds)
{
    return holds ? 1 : 0;
}

Variant ApplyToRow(FormulaOperator operation, const FormulaOperand& left, const Variant& b, int row)
{
    const Variant& a = left.At(row);
    switch (operation) {
    case FormulaOperator::Add:
        return AddValues(a, b);
    case FormulaOperator::Subtract:
        return DateIfShifted(Calculate(a, b, std::minus()), a, b);
    case FormulaOperator::Multiply:
        return Calculate(a, b, std::multiplies());
    case FormulaOperator::Divide:
        return Divide(a, b);
    case FormulaOperator::Power:
        return Power(a, b);
    case FormulaOperator::Assign:
        return b;
    case FormulaOperator::Index:
        return ElementOf(left.field, b);
    case FormulaOperator::Less:
        return Truth(CompareReportValues(a, b) < 0);
    case FormulaOperator::LessOrEqual:
        return Truth(CompareReportValues(a, b) <= 0);
    case FormulaOperator::Greater:
        return Truth(CompareReportValues(a, b) > 0);
    case FormulaOperator::GreaterOrEqual:
        return Truth(CompareReportValues(a, b) >= 0);
    case FormulaOperator::NotEqual:
        return Truth(!SameReportValue(a, b));
    case FormulaOperator::Equal:
        return Truth(SameReportValue(a, b));
    case FormulaOperator::And:
        // The right side is converted only if the left does not decide, so text there that is not
        // a number throws only when it is needed.
        return Truth(ReportNumber(a) != 0 && ReportNumber(b) != 0);
    case FormulaOperator::Or:
        return Truth(ReportNumber(a) != 0 || ReportNumber(b) != 0);
    }
    Q_UNREACHABLE();
}

} // namespace

std::span<const Variant> FormulaOperand::Values() const
{
    if (param)
        return {&param->Value, 1};
    // Reads the field's Values directly, which is why MarkHowFieldsAreRead keeps fields used by
    // formulas from being Compact.
    return field ? field->Values : values;
}

const Variant& FormulaOperand::At(int row) const
{
    static const Variant kNull;
    const std::span<const Variant> column = Values();
    // A short column repeats its last value, so a single number or a parameter serves for every
    // row. An empty one reads as null.
    return column.empty() ? kNull : column[std::min<size_t>(row, column.size() - 1)];
}

int FormulaOperand::Whole() const
{
    return Variant(ReportNumber(First())).ToInt();
}

int ResultLength(std::span<const FormulaOperand> operands)
{
    size_t length = 1;
    for (const FormulaOperand& operand : operands)
        length = std::max(length, operand.Values().size());
    return static_cast<int>(length);
}

Variant AddValues(const Variant& a, const Variant& b)
{
    // Null adds nothing and leaves the other value's type alone, so null plus "A" is "A".
    // Subtraction differs: there null counts as 0.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() ? b : a;
    // Only two texts are joined: "1" + "2" is "12", but "1" + 2 is 3.
    if (a.IsText() && b.IsText())
        return a.ToString() + b.ToString();
    return DateIfShifted(Calculate(a, b, std::plus()), a, b);
}

ValueColumn ApplyOperator(FormulaOperator operation, const FormulaOperand& left, const FormulaOperand& right)
{
    const int length = std::max(ResultLength({&left, 1}), ResultLength({&right, 1}));
    ValueColumn result;
    result.reserve(length);
    for (int row = 0; row < length; ++row)
        result.push_back(ApplyToRow(operation, left, right.At(row), row));
    // Written only after all rows are computed, so a right side that reads the same field sees its
    // old values. A field keeps at least its length: one number assigned to three rows fills all
    // three. A parameter takes the last row's value, and a left side that is no field must be a
    // parameter.
    if (operation == FormulaOperator::Assign && left.field)
        left.field->Values = result;
    else if (operation == FormulaOperator::Assign)
        left.param->Value = result.back();
    return result;
}

} // namespace kovalt
