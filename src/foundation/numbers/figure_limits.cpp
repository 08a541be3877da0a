/*
 * Tells figures that are too large from those that are merely wrong: an amount's limit is found by
 * trying the conversion itself, a formula's by the evaluator's overflow error.
 */
#include "foundation/numbers/figure_limits.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <cmath>

namespace kovalt {

bool FitsAnAmount(Extended figure)
{
    if (!std::isfinite(figure))
        return false;
    try {
        Currency::FromFloat(figure);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

bool WorksOutTooLarge(QStringView formula)
{
    return EvaluateExpression(formula).error == ExpressionError::Overflow;
}

bool RefuseOutOfRange()
{
    ShowHintMessage(u"数值超出范围。"_s);
    return false;
}

} // namespace kovalt
