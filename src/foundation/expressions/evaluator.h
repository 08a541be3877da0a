#pragma once

#include <QStringView>

namespace kovalt {

enum class ExpressionError {
    None = 0,
    InvalidCharacter = 1,
    UnexpectedCharacter = 2,
    Bracket = 3, // not closed, or holding one of the other errors up to 5
    MalformedNumber = 4,
    UnknownFunction = 5,
    Factorial = 6,
    Overflow = 7,
    Domain = 8,
    DivisionByZero = 9,
};

struct ExpressionResult
{
    double value = 0; // 0 after an error
    ExpressionError error = ExpressionError::None;
    int position = 0; // of the error, from 1, in the text without its blanks

    bool IsValid() const { return error == ExpressionError::None; }
};

/// Works out what a user typed: + - * / ^ % !, three kinds of brackets, implicit multiplication as in 2PI or 2(3),
/// and the usual functions. Never throws.
ExpressionResult EvaluateExpression(QStringView text);

/// The value, or 0 on any error.
double CalcExpression(QStringView text);

} // namespace kovalt
