/*
 * Converts the three coefficients of a ration, for labour, material and machine, to and from texts
 * such as "人工×1.1;材料×1", and picks or sets the coefficient for a resource type or part.
 * ParseGLJFactors starts from factors of 1 and overwrites them through Set; the writers share
 * PartsOf, which fixes the order of the parts. FactorPart values double as indexes into
 * kPartNames, so both must keep the same order.
 */
#include "model/adjustments/glj_factors.h"

#include "foundation/text/text_helpers.h"
#include "model/adjustments/adjust_texts.h"

#include <array>

namespace kovalt {
namespace {

constexpr std::array<QStringView, 4> kPartNames = {u"人工", u"材料", u"机械", u"定额"};
constexpr QChar kTimes = u'×';

std::array<std::pair<FactorPart, double>, 3> PartsOf(const GLJFactors& factors)
{
    return {{{FactorPart::Labour, factors.labour},
             {FactorPart::Material, factors.material},
             {FactorPart::Machine, factors.machine}}};
}

} // namespace

double GLJFactors::For(ResourceType type, double otherwise) const
{
    switch (type) {
    case ResourceType::Labour:
        return labour;
    case ResourceType::SemiFinished:
    case ResourceType::Material:
        return material;
    case ResourceType::Machine:
        return machine;
    default:
        return otherwise;
    }
}

void GLJFactors::Set(FactorPart part, double factor)
{
    const bool all = part == FactorPart::WholeRation;
    if (all || part == FactorPart::Labour)
        labour = factor;
    if (all || part == FactorPart::Material)
        material = factor;
    if (all || part == FactorPart::Machine)
        machine = factor;
}

ParsedFactors ParseGLJFactors(const QString& text)
{
    ParsedFactors parsed;
    for (const QString& part : SplitByChar(u';', text)) {
        const auto times = part.indexOf(kTimes);
        const auto factor = times < 0 ? std::nullopt : TryStrToFloat(Trim(part.sliced(times + 1)));
        // A part without "×" or without a readable number marks the whole text as malformed, but
        // the remaining parts are still read.
        if (!factor) {
            parsed.wellFormed = false;
            continue;
        }
        // Only the first three names count, so "定额×1.2" is passed over, as is an unknown name, and
        // neither clears wellFormed.
        const int name = IndexOfText(Trim(part.first(times)), std::span(kPartNames).first(3));
        if (name >= 0 && *factor != 1)
            parsed.factors.Set(static_cast<FactorPart>(name), static_cast<double>(*factor));
    }
    return parsed;
}

QString FormatGLJFactors(const GLJFactors& factors, const QString& separator)
{
    QStringList texts;
    for (const auto& [part, factor] : PartsOf(factors))
        texts += FactorText(part, factor);
    return texts.join(separator);
}

QString FactorText(FactorPart part, double factor)
{
    return kPartNames[static_cast<std::size_t>(part)].toString() + kTimes + FloatToStr(factor);
}

QStringList ChangedFactorTexts(const GLJFactors& factors, int digits)
{
    QStringList texts;
    for (const auto& [part, factor] : PartsOf(factors)) {
        // The unrounded factor is compared, so 1.004 at two digits is listed with the factor 1.
        if (factor != 1)
            texts += FactorText(part, RoundToDigits(factor, digits));
    }
    return texts;
}

} // namespace kovalt
