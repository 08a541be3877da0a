/*
 * Evaluates a typed expression by recursive descent, from sums down through terms, powers and
 * factors to numbers, brackets and functions. The methods share one position and one error: each
 * starts at the current character and leaves the position on the first one it did not use. Results
 * from the checked arithmetic go through Take, which keeps the first error; from then on Accept
 * refuses everything and the loops run out. Run then turns the error and the position into the
 * result.
 */
#include "foundation/expressions/evaluator.h"

#include "foundation/ascii.h"
#include "foundation/expressions/checked_math.h"
#include "platform/number_format.h"

#include <QScopedValueRollback>

#include <numbers>

namespace kovalt {
namespace {

using ascii::IsDigit;
using ascii::IsLetter;

// CharAt gives this past the end. It is neither a digit, a letter, an operator nor a bracket, so
// the methods stop there without testing the length.
constexpr char16_t kEndMark = u'\r';
constexpr int kDeepestNesting = 500; // keeps the recursion well inside the stack

bool IsOpeningBracket(char16_t c)
{
    return c == u'(' || c == u'[' || c == u'{';
}

bool IsClosingBracket(char16_t c)
{
    return c == u')' || c == u']' || c == u'}';
}

bool StartsFactor(char16_t c)
{
    return IsDigit(c) || c == u'.' || IsLetter(c) || IsOpeningBracket(c);
}

bool IsValid(char16_t c)
{
    return StartsFactor(c) || IsClosingBracket(c) || QStringView(u"*+-/^!%").contains(QChar(c));
}

bool IsArithmetic(ExpressionError error)
{
    // Relies on the order of the enumeration: errors of calculation come last, from Factorial on.
    // Run and Bracket both depend on this split.
    return error >= ExpressionError::Factorial;
}

QString Prepared(QStringView text)
{
    QString prepared;
    prepared.reserve(text.size());
    for (const QChar c : text) {
        // Only the space is dropped, so "1 2" reads as 12, while a tab stays and is reported as an
        // invalid character.
        if (c != u' ')
            prepared += QChar(ascii::ToUpper(c.unicode()));
    }
    // A line end closes the expression, as after pasting a cell, but must not hide anything behind it.
    if (const auto end = prepared.indexOf(kEndMark); end >= 0 && QStringView(prepared).sliced(end).trimmed().isEmpty())
        prepared.truncate(end);
    return prepared;
}

/// Recursive descent over one text. After the first error nothing more is read or computed.
class Evaluator
{
public:
    explicit Evaluator(QStringView text)
        : m_text(Prepared(text))
    {
    }

    ExpressionResult Run();

private:
    bool Failed() const { return m_error != ExpressionError::None; }
    char16_t CharAt(qsizetype index) const { return index < m_text.size() ? m_text.at(index).unicode() : kEndMark; }
    char16_t Current() const { return CharAt(m_index); }
    void Advance(qsizetype count = 1);
    bool Accept(char16_t c);
    bool SkipDigits();
    double Take(checked::Outcome outcome);

    double Sum();
    double Term();
    double Power();
    double SignedFactor();
    double Factor();
    double Operand();
    double Number();
    double Bracket();
    double Function();

    const QString m_text;
    // Stands before the text until Run makes its first Advance, which also checks the first
    // character. An object therefore serves a single Run.
    qsizetype m_index = -1;
    int m_nesting = 0;
    ExpressionError m_error = ExpressionError::None;
};

ExpressionResult Evaluator::Run()
{
    Advance();
    const double value = Sum();
    if (m_index < m_text.size())
        Take(ExpressionError::UnexpectedCharacter);
    if (!Failed())
        return {.value = value + 0.0}; // never minus zero
    // These come to light only after the reading has moved past their cause.
    const bool isBehind = IsArithmetic(m_error) || m_error == ExpressionError::MalformedNumber;
    // In "1/0" the index is already 3 when the division fails, which is the position of the 0
    // counted from 1. In "2+A" the index still stands on the A, at 2, so 1 is added.
    return {.error = m_error, .position = static_cast<int>(isBehind ? m_index : m_index + 1)};
}

void Evaluator::Advance(qsizetype count)
{
    m_index += count;
    // Reaching the end is no error here; whoever needs another character finds out in Operand or
    // Bracket.
    if (m_index < m_text.size() && !IsValid(Current()))
        Take(ExpressionError::InvalidCharacter);
}

bool Evaluator::Accept(char16_t c)
{
    if (Failed() || Current() != c)
        return false;
    Advance();
    return true;
}

bool Evaluator::SkipDigits()
{
    const auto start = m_index;
    while (IsDigit(Current()))
        Advance();
    return m_index > start;
}

double Evaluator::Take(checked::Outcome outcome)
{
    // A later error must not replace the first, since callers go on with a 0 after a failure and
    // may cause more errors.
    if (!Failed())
        m_error = outcome.error;
    return outcome.value;
}

double Evaluator::Sum()
{
    // A leading minus applies to the whole first term, so "-2^2" is -4.
    const bool isNegated = !Accept(u'+') && Accept(u'-');
    double sum = isNegated ? -Term() : Term();
    for (;;) {
        if (Accept(u'+'))
            sum = Take(checked::Add(sum, Term()));
        else if (Accept(u'-'))
            sum = Take(checked::Add(sum, -Term()));
        else
            return sum;
    }
}

double Evaluator::Term()
{
    double product = Power();
    while (!Failed()) {
        // Implicit multiplication ranks with "*" and "/" and works from the left: "1/2PI" is 0.5
        // times pi, about 1.571.
        if (Accept(u'/'))
            product = Take(checked::Divide(product, Power()));
        else if (Accept(u'*') || StartsFactor(Current()))
            product = Take(checked::Multiply(product, Power()));
        else
            break;
    }
    return product;
}

double Evaluator::Power()
{
    double power = SignedFactor();
    // Powers group from the left: "2^3^2" is 8^2, or 64.
    while (Accept(u'^'))
        power = Take(checked::Power(power, SignedFactor()));
    return power;
}

double Evaluator::SignedFactor()
{
    // This minus belongs to the factor alone and binds tighter than "^": "3*-2^2" is 3 times 4, or
    // 12.
    return Accept(u'-') ? -Factor() : Factor();
}

double Evaluator::Factor()
{
    // Brackets and function arguments both recurse through here, so this one counter bounds the
    // depth. It is restored on return, so factors side by side do not add up.
    const QScopedValueRollback nesting(m_nesting, m_nesting + 1);
    if (Failed() || m_nesting > kDeepestNesting)
        return Take(ExpressionError::UnexpectedCharacter);
    const double value = Operand();
    return Accept(u'!') ? Take(checked::Factorial(value)) : value;
}

double Evaluator::Operand()
{
    if (IsDigit(Current()) || Current() == u'.')
        return Number();
    if (IsOpeningBracket(Current()))
        return Bracket();
    return IsLetter(Current()) ? Function() : Take(ExpressionError::UnexpectedCharacter);
}

double Evaluator::Number()
{
    const auto start = m_index;
    SkipDigits();
    if (Accept(u'.'))
        SkipDigits();
    // In "2EXP(1)" the E begins a function name and not an exponent, so the number ends at 2.
    const bool mayBeExp = CharAt(m_index + 1) == u'X';
    if (!mayBeExp && Accept(u'E')) {
        if (!Accept(u'+'))
            Accept(u'-');
        if (!SkipDigits())
            return Take(ExpressionError::MalformedNumber);
    }
    const auto number = TryStrToFloat(QStringView(m_text).sliced(start, m_index - start));
    if (!number || *number > std::numeric_limits<double>::max())
        return Take(ExpressionError::MalformedNumber);
    const auto value = static_cast<double>(*number);
    // The percent sign belongs to a written number only: "200+10%" is 200.1, while "(10)%" is
    // refused.
    return Accept(u'%') ? Take(checked::Divide(value, 100)) : value;
}

double Evaluator::Bracket()
{
    Advance();
    const double value = Sum();
    // Any closing bracket matches any opening one, so "(1+2]" is 3. The error is set directly
    // because Take would keep the earlier one: "(A)" becomes a bracket error, while "(1/0)" stays
    // a division by zero.
    if (!Failed() && IsClosingBracket(Current()))
        Advance();
    else if (!IsArithmetic(m_error))
        m_error = ExpressionError::Bracket;
    return value;
}

double Evaluator::Function()
{
    const auto rest = QStringView(m_text).sliced(m_index);
    if (rest.startsWith(u"PI")) {
        Advance(2);
        return std::numbers::pi;
    }
    const auto* function = checked::FindFunction(rest);
    if (!function)
        return Take(ExpressionError::UnknownFunction);
    Advance(function->name.size());
    // The argument is one factor, including its "!": "SQRT4*9" is 18, and "SQRT4!" is the root of
    // 24. A negative argument needs brackets, as Factor takes no sign.
    return Take(function->apply(Factor()));
}

} // namespace

ExpressionResult EvaluateExpression(QStringView text)
{
    return Evaluator(text).Run();
}

// An error and a true 0 look alike here; callers that must tell them apart need
// EvaluateExpression.
double CalcExpression(QStringView text)
{
    return EvaluateExpression(text).value;
}

} // namespace kovalt
