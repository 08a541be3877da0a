#pragma once

#include "reporting/engine/formula/formula_operand.h"
#include "reporting/engine/template/report_template.h"

namespace kovalt {

struct FormulaFunction;

struct FunctionStep
{
    const FormulaFunction* function = nullptr;
    int argumentCount = 0;
};

// One step of a formula in postfix order: an operand to push, or an operation on the topmost operands.
using FormulaStep = std::variant<FormulaOperand, FormulaOperator, FunctionStep>;

// Parentheses balance and follow nothing but operators and function names, and no operator follows another.
bool CheckFormulaSyntax(const QString& text);
// None when the text names something that the report does not have, or an operator lacks an operand.
std::optional<std::vector<FormulaStep>> ConvertFormula(const QString& text, ReportTemplate& report);

} // namespace kovalt
