#pragma once

#include "reporting/engine/template/report_fields.h"

#include <span>

namespace kovalt {

using ValueColumn = std::vector<Variant>;

// What an operator or function of a formula works on: a field, a parameter, a written number or an earlier result.
struct FormulaOperand
{
    TFieldRec* field = nullptr;
    TParamRec* param = nullptr;
    bool literal = false;
    ValueColumn values; // of a number or a result

    std::span<const Variant> Values() const;
    // A column repeats its last value beyond its end; an empty one gives null.
    const Variant& At(int row) const;
    const Variant& First() const { return At(0); }
    // The first value as a whole number.
    int Whole() const;
};

// The rows that an operation over these operands runs for; at least 1.
int ResultLength(std::span<const FormulaOperand> operands);

enum class FormulaOperator {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Assign,
    Index,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    NotEqual,
    Equal,
    And,
    Or
};

// Texts join; a text met with a number is read as a number.
Variant AddValues(const Variant& a, const Variant& b);
ValueColumn ApplyOperator(FormulaOperator operation, const FormulaOperand& left, const FormulaOperand& right);

} // namespace kovalt
