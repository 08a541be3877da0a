// The ticked conditions of the library's notes.

#include "foundation/expressions/uni_expression.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/pipeline/adjust_run.h"
#include "model/adjustments/pipeline/operators.h"
#include "model/rations/ration_record.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

constexpr QStringView kBoughtConcrete = u"商品砼";

/// The figures of a coefficient act in single precision, and stored totals depend on it.
double Operate(QStringView sign, double quantity, double figure)
{
    // As a float, 1.1 is about 1.10000002, which can tip a rounding. A sign that ApplyOperator
    // doesn't know makes the quantity 0.
    return ApplyOperator(sign, quantity, static_cast<float>(figure)).value_or(0);
}

/// {工料机[1001001].定额量} or {商品砼.量}
struct Variable
{
    QString subject; // the code, or kBoughtConcrete
    bool isLibraryQuantity = false;

    bool IsBoughtConcrete() const { return subject == kBoughtConcrete; }
};

std::optional<Variable> ParseVariable(const QString& name)
{
    // Only one of the first two groups can match, so joining them gives the subject.
    // {工料机[1001001].定额量} gives "1001001" with isLibraryQuantity true, and {商品砼.量} gives 商品砼 with
    // false.
    static const QRegularExpression shape(uR"(^\{(?:工料机\[([^\]]*)\]|(商品砼))\.(定额)?量\}$)"_s);
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return Variable{match.captured(1) + match.captured(2), match.capturedLength(3) > 0};
}

} // namespace

void AdjustRun::ApplyXSAdjust(const TKvRationLib& library)
{
    std::vector<int> ids;
    for (const TKvXSAdjustRecord& row : m_adjust.CoefficientsOf(m_ration.ID())) {
        if (row.Selected() && !row.IsRationCoef())
            ids.push_back(row.CoeID());
    }
    // The order of the IDs fixes the order of the operations, whatever order the rows come in. It
    // matters: 10 + 2, then × 3, is 36, but 10 × 3, then + 2, is 32.
    std::ranges::sort(ids);

    for (const int id : ids) {
        const TrlCoelistRecord* coefficient = library.FindCoefficient(id);
        if (!coefficient)
            continue;
        // Each result goes into its own variable because all three calls must run; joined directly
        // with ||, the first true one would skip the rest. The text is added when there are rules
        // to apply, even if no line matched them.
        const bool hasFactors = ApplyFactors(*coefficient);
        const bool hasRules = ApplyResourceRules(*coefficient, library);
        const bool hasExpressions = ApplyExpressions(*coefficient);
        if ((hasFactors || hasRules || hasExpressions) && !coefficient->Content().isEmpty())
            m_texts += coefficient->Content();
    }
}

bool AdjustRun::ApplyFactors(const TrlCoelistRecord& coefficient)
{
    const GLJFactors figures{coefficient.G(), coefficient.L(), coefficient.J()};
    for (Line& line : m_lines) {
        // A figure of 0 means that the coefficient leaves this type alone, even with "*" or "=".
        if (const double figure = figures.For(line->GetResourceType(), 0); figure != 0)
            line.rQuantity = Rounded(Operate(coefficient.Type(), line.rQuantity, figure));
    }
    return figures != GLJFactors{0, 0, 0};
}

bool AdjustRun::ApplyResourceRules(const TrlCoelistRecord& coefficient, const TKvRationLib& library)
{
    bool any = false;
    for (const TrlCoelistRecord::ResourceRule& rule : coefficient.ResourceRules()) {
        const TrlGLJListRecord* resource = rule.glj != 0 ? library.FindGLJByID(rule.glj) : nullptr;
        if (!resource)
            continue;
        any = true;
        // The line is sought by the resource that the library prescribes, so the rule still holds
        // after a replacement. A resource that the ration lacks changes nothing but still counts
        // in the result.
        if (Line* line = FindLineByRKey(resource->KeyParts()))
            line->rQuantity = Rounded(Operate(Trim(rule.type), line->rQuantity, rule.count));
    }
    return any;
}

bool AdjustRun::ApplyExpressions(const TrlCoelistRecord& coefficient)
{
    TKvUniExpression evaluator;
    // The callbacks read and write m_lines directly, so each expression sees what the ones before
    // it have set.
    evaluator.SetOnGetValue([this](const QString& name, const QString&) { return FloatToStr(GetExprVariable(name)); });
    evaluator.SetOnSetValue([this](const QString& name, const QString&, const QString& value) {
        SetExprVariable(name, static_cast<double>(StrToFloat(value)));
    });

    bool any = false;
    for (const TrlCoelistRecord::ExpressionRule& rule : coefficient.ExpressionRules()) {
        if (rule.expression.isEmpty())
            continue;
        any = true;
        evaluator.Execute(rule.expression, {}, -m_digits);
    }
    return any;
}

AdjustRun::Line* AdjustRun::LineOfVariable(const QString& subject)
{
    // Unlike the resource rules, expressions go by the line's current code, so after a replacement
    // the new code is the one that matches. The first matching line is taken.
    return FindLine([&](const Line& line) {
        if (subject == kBoughtConcrete)
            return line->CalculateType() == static_cast<int>(MaterialCategory::ReadyMixedConcrete);
        return SameText(line->Code(), subject);
    });
}

double AdjustRun::GetExprVariable(const QString& name)
{
    const std::optional<Variable> variable = ParseVariable(name);
    const Line* line = variable ? LineOfVariable(variable->subject) : nullptr;
    // An unknown name, or one without a line, reads as 0, and SetExprVariable ignores it.
    if (!line)
        return 0;
    if (variable->isLibraryQuantity)
        return line->record->OrgRQuantity();
    // Bought concrete is read and written as a custom quantity, 0 if there is none.
    // ApplyRationCoef then prefers it to rQuantity when it works out the final quantity.
    return variable->IsBoughtConcrete() ? line->custom.value_or(0) : line->rQuantity;
}

void AdjustRun::SetExprVariable(const QString& name, double value)
{
    const std::optional<Variable> variable = ParseVariable(name);
    Line* line = variable ? LineOfVariable(variable->subject) : nullptr;
    if (!line)
        return;
    if (variable->IsBoughtConcrete())
        line->custom = value;
    else
        line->rQuantity = value;
}

} // namespace kovalt
