#pragma once

#include "foundation/expressions/evaluator.h"

// The arithmetic of the evaluator: every operation reports a fault instead of leaving the range of about 1e37.

namespace kovalt::checked {

struct Outcome
{
    Outcome(long double result);
    Outcome(ExpressionError fault)
        : error(fault)
    {
    }

    double value = 0;
    ExpressionError error = ExpressionError::None;
};

Outcome Add(double a, double b);
Outcome Multiply(double a, double b);
Outcome Divide(double a, double b);
Outcome Power(double base, double exponent);
Outcome Factorial(double x);

struct Function
{
    QStringView name;
    Outcome (*apply)(double x);
};

/// The function whose upper-case name the text starts with, or null.
const Function* FindFunction(QStringView text);

} // namespace kovalt::checked
