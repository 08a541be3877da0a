/*
 * Turns what was typed into a figure, or tells the user why not. ReadTypedFigure tries a plain
 * number first, then a formula, and puts either through the same checks of size and wholeness;
 * WorkOutTypedFigure wraps it for cells that store text. Each refusal shows one message and gives
 * nothing, so callers need not report it again.
 */
#include "foundation/numbers/typed_figures.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <cmath>

namespace kovalt {
namespace {

// The last four characters are those that PlainFormula replaces; the two lists belong together.
constexpr QStringView kFigureKeys = u"0123456789.+-*/^()%Ee 。．（）";

std::optional<Extended> Refuse(FigureKind kind)
{
    ShowHintMessage(FigureHint(kind));
    return std::nullopt;
}

// The full-width stop and brackets of a Chinese input method stand for the plain ones.
QString PlainFormula(QStringView text)
{
    return text.toString().replace(u'。', u'.').replace(u'．', u'.').replace(u'（', u'(').replace(u'）', u')');
}

// "6..7" or "1.2.3" would be read as a product of its parts; it is a number mistyped, not a formula.
bool HoldsAMistypedNumber(QStringView text)
{
    // Counts the points since the last character that is neither digit nor point: "1.5*2.5" starts
    // again at the sign and passes, "1.2.3" reaches two.
    int points = 0;
    for (const QChar character : text) {
        if (character == u'.')
            ++points;
        else if (!character.isDigit())
            points = 0;
        if (points > 1)
            return true;
    }
    return false;
}

} // namespace

QString FigureHint(FigureKind kind)
{
    return kind == FigureKind::Whole ? u"此处只能输入整数或计算式，如 2*3。"_s
                                     : u"此处只能输入数值或计算式，如 100*1.2。"_s;
}

bool IsFigureKey(QChar key)
{
    return kFigureKeys.contains(key);
}

std::optional<Extended> ReadTypedFigure(QStringView text, FigureKind kind)
{
    std::optional<Extended> figure = TryStrToFloat(text);
    if (!figure) {
        const QString formula = PlainFormula(text);
        if (HoldsAMistypedNumber(formula))
            return Refuse(kind);
        const ExpressionResult result = EvaluateExpression(formula);
        // A formula too large is sound in form, so it gets the message about the range and not the
        // hint on what to type.
        if (result.error == ExpressionError::Overflow) {
            RefuseOutOfRange();
            return std::nullopt;
        }
        if (!result.IsValid())
            return Refuse(kind);
        figure = result.value;
    }
    if (!FitsAnAmount(*figure)) {
        RefuseOutOfRange();
        return std::nullopt;
    }
    // Tested on the result, not the text: 5/2 is refused as a whole figure, 2*3 is taken.
    if (kind == FigureKind::Whole && std::trunc(*figure) != *figure)
        return Refuse(kind);
    return figure;
}

std::optional<QString> WorkOutTypedFigure(const QString& text, FigureKind kind)
{
    if (text.trimmed().isEmpty())
        return text;
    const std::optional<Extended> figure = ReadTypedFigure(text, kind);
    if (!figure)
        return std::nullopt;
    // A number keeps its spelling, so "1.50" stays "1.50", while "2*3" is stored as "6".
    return TryStrToFloat(text) ? text : FloatToStr(*figure);
}

} // namespace kovalt
