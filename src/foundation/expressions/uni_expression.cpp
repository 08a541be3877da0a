#include "foundation/expressions/uni_expression.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/numbers/rounding.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"

namespace kovalt {
namespace {

// Only placeholders that stand for one another get this far.
constexpr int kMostSubstitutions = 1000;
constexpr qsizetype kLongestFormula = 100'000;

} // namespace

bool TKvUniExpression::Execute(const QString& expression, const QString& context, int exponent) const
{
    QString text = DeleteAllSpaces(expression);
    text.replace(u'（', u'(').replace(u'）', u')').replace(u'【', u'[').replace(u'】', u']');
    const auto equals = text.indexOf(u'=');
    if (!m_getter || !m_setter || equals < 0)
        return false;

    QString formula = Trim(text.sliced(equals + 1));
    if (!ResolvePlaceholders(formula, context))
        return false;
    const auto value = RoundDoubleTo(exponent, RoundMode::Nearest, CalcExpression(formula));
    m_setter(Trim(text.first(equals)), context, FloatToStr(value));
    return true;
}

bool TKvUniExpression::ResolvePlaceholders(QString& formula, const QString& context) const
{
    for (int round = 0; round < kMostSubstitutions && formula.size() <= kLongestFormula; ++round) {
        const auto open = formula.indexOf(u'{');
        const auto close = open < 0 ? -1 : formula.indexOf(u'}', open);
        if (close < 0)
            return true;
        const QString placeholder = formula.sliced(open, close - open + 1);
        formula.replace(placeholder, m_getter(placeholder, context), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace kovalt
