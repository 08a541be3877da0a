/*
 * Writes the factors of a material ration as one text, reads such a text back, and picks out the
 * factors worth describing.
 */
#include "model/materials/ration_factors.h"

#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {

namespace {

constexpr int kShownDigits = 3;
constexpr QStringView kRationFactor = u"定额×";

} // namespace

QString FormatCoefText(const MaterialFactors& factors)
{
    return FactorText(FactorPart::WholeRation, factors.ration) + u';' + FormatGLJFactors(factors.lines);
}

ParsedMaterialFactors ParseCoefText(const QString& text)
{
    static const QRegularExpression separators(u"[;\\s]"_s);
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    // Pieces split at spaces or semicolons are joined again by semicolons, so a text typed with
    // blanks reads the same. Whether the text is well formed is decided by this call alone.
    const ParsedFactors lines = ParseGLJFactors(parts.join(u';'));
    ParsedMaterialFactors parsed{.factors = {.lines = lines.factors}, .wellFormed = lines.wellFormed};
    for (const QString& part : parts) {
        // "定额×1.2" gives 1.2; if the piece occurs twice, the last one counts.
        if (part.startsWith(kRationFactor))
            parsed.factors.ration = static_cast<double>(StrToFloatDef(part.mid(kRationFactor.size()), 1));
    }
    return parsed;
}

QStringList DescribeFactors(const MaterialFactors& factors)
{
    // Unequal line factors take precedence, and the whole-ration factor is then not mentioned.
    if (!factors.lines.AreEqual())
        return ChangedFactorTexts(factors.lines, kShownDigits);
    if (factors.ration == 1)
        return {};
    return {FactorText(FactorPart::WholeRation, RoundToDigits(factors.ration, kShownDigits))};
}

} // namespace kovalt
