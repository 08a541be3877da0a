// Imported auxiliary rations. Of a ration with two parameters the first item sets the first, and the next the second.

#include "foundation/codes/code_parts.h"
#include "foundation/numbers/number_texts.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/texts/code_items.h"
#include "model/rations/ration_record.h"

namespace kovalt {
namespace {

bool HasThreeFigures(const TResiveInfo& item)
{
    return item.Factor == TResiveInfo::kThreeFigures;
}

/// "+2" names an auxiliary ration but no number of steps.
bool HasNoSteps(const TResiveInfo& item)
{
    return item.Code != TResiveInfo::kNoCode && item.Factor == 0;
}

/// The second parameter may list the cross ration after its own.
bool NamesRation(const QString& rationCodes, const QString& code)
{
    return rationCodes.section(u';', 0, 0) == code;
}

QString StepsText(const QString& code, double steps)
{
    return u"+%1×%2"_s.arg(code, FloatToStr(steps));
}

} // namespace

QString CodeItemApplier::ApplyCodeMinorRation(const TResiveInfo& item)
{
    // Nothing to apply; the text stays as it was written rather than turning into "+2×0".
    if (HasNoSteps(item))
        return u'+' + item.Code;
    // The cross ration follows from the two before it.
    if (m_crossApplied)
        return StepsText(item.Code, item.Factor);
    const std::optional<MinorSteps> steps = StepsOf(item);
    if (!steps) {
        ReportUnresolved(item.Name, item.Name + FloatToStr(item.Factor));
        return {};
    }

    const QString fullCode = m_ration.Code().first(m_ration.Code().lastIndexOf(u'-') + 1) + steps->code;
    TakeVariantByCode(fullCode);
    TKvFZAdjustRecord* first = m_adjust.FindParameter(m_ration.ID(), 1);
    TKvFZAdjustRecord* second = m_adjust.FindParameter(m_ration.ID(), 2);
    const bool cross = second && (m_firstSteps || NamesRation(second->RationCode(), fullCode));
    TKvFZAdjustRecord* parameter = cross ? second : first;
    if (HasThreeFigures(item)) {
        // The figures are the first parameter's base and real value, and the steps of the second.
        if (first)
            first->SetNewValue(item.Value2);
        if (second)
            second->SetNewValue(ToDecimal(second->BaseValue() + second->IncStep() * (item.Value3 - item.Value)));
    } else if (parameter) {
        parameter->SetNewValue(ToDecimal(parameter->BaseValue() + parameter->IncStep() * steps->exact));
    }
    if (parameter)
        NameByParameters();
    AddMinorQuantities(item, steps->count, cross);
    m_firstSteps = steps->exact;
    m_crossApplied = cross;

    if (HasThreeFigures(item))
        return u"+%1/%2×%3×%4"_s.arg(steps->code, FloatToStr(item.Value), FloatToStr(item.Value2),
                                     FloatToStr(item.Value3 - item.Value));
    return StepsText(steps->code, parameter ? parameter->RoundSteps(steps->exact) : steps->exact);
}

std::optional<CodeItemApplier::MinorSteps> CodeItemApplier::StepsOf(const TResiveInfo& item) const
{
    if (item.Code != TResiveInfo::kNoCode)
        return MinorSteps{item.Code, item.Factor, HasThreeFigures(item) ? item.Value : item.Factor};

    // The item gives a thickness or a distance, and it is clear only with one parameter which that is.
    const auto parameters = m_adjust.ParametersOf(m_ration.ID());
    if (parameters.size() != 1)
        return std::nullopt;
    const TKvFZAdjustRecord& parameter = parameters.front();
    const double exact = parameter.ExactSteps(item.Factor);
    return MinorSteps{ExtractAfterLastDash(parameter.RationCode()), exact, parameter.RoundSteps(exact)};
}

void CodeItemApplier::TakeVariantByCode(const QString& fullCode)
{
    const auto variants = m_adjust.VariantsOf(m_ration.ID());
    const auto named = std::find_if(variants.begin(), variants.end(), [&](const TKvMultiMinorRationRecord& variant) {
        return variant.ParamIndex() == 1 && NamesRation(variant.RationCode(), fullCode);
    });
    if (named == variants.end())
        return;
    for (const TKvMultiMinorRationRecord& variant : variants) {
        TKvFZAdjustRecord* parameter = m_adjust.FindParameter(m_ration.ID(), variant.ParamIndex());
        if (parameter && variant.MinorIndex() == named->MinorIndex())
            parameter->TakeVariant(variant);
    }
    m_adjust.TakeVariantQuantities(m_ration.ID(), named->MinorIndex());
}

void CodeItemApplier::AddMinorQuantities(const TResiveInfo& item, double steps, bool cross)
{
    const auto addedTo = [&](const TKvGLJRecord& line) -> double {
        if (!cross)
            return line.MinorRQ1() * steps;
        if (!HasThreeFigures(item))
            return line.MinorRQ2() * steps + line.MinorRQ3() * (m_firstSteps.value_or(0) * steps);
        return item.Value != 0 ? line.MinorRQ2() / item.Value * item.Value2 * (item.Value3 - item.Value) : 0;
    };
    for (TKvGLJRecord& line : Lines()) {
        const RecordEdit edit(line);
        line.SetRQuantity(line.RQuantity() + addedTo(line));
        line.SetQuantity(line.RQuantity());
    }
}

void CodeItemApplier::NameByParameters()
{
    constexpr int kNameDigits = 2;
    constexpr double kNoValue = -1;
    const auto valueOf = [&](int paramIndex) {
        const TKvFZAdjustRecord* parameter = m_adjust.FindParameter(m_ration.ID(), paramIndex);
        return parameter ? RoundToDigits(parameter->NewValue(), kNameDigits) : kNoValue;
    };
    QString mask = m_ration.MaskName();
    mask.replace(u"%P"_s, m_adjust.GetProportionText(m_ration.ID()), Qt::CaseInsensitive);
    if (!mask.isEmpty())
        m_ration.SetName(FormatTwoRoundedNumbers(mask, valueOf(1), valueOf(2)));
}

} // namespace kovalt
