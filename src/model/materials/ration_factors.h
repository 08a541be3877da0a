#pragma once

#include "model/adjustments/glj_factors.h"

namespace kovalt {

/// The factors of a material ration's coefficient row.
struct MaterialFactors
{
    /// Only shown in the adjust text.
    double ration = 1;
    GLJFactors lines;

    bool operator==(const MaterialFactors&) const = default;
};

struct ParsedMaterialFactors
{
    /// 1 for what could not be read.
    MaterialFactors factors;
    bool wellFormed = true;
};

/// "定额×1;人工×1.1;材料×1;机械×1".
QString FormatCoefText(const MaterialFactors& factors);
ParsedMaterialFactors ParseCoefText(const QString& text);
/// What the adjust text says about them.
QStringList DescribeFactors(const MaterialFactors& factors);

} // namespace kovalt
