#pragma once

#include <QString>

namespace kovalt {

/// The factors of a material ration's coefficient row.
struct MaterialFactors
{
    /// Only shown in the adjust text; the other three scale the lines.
    double ration = 1;
    double labour = 1;
    double material = 1;
    double machine = 1;

    double ForResourceType(int type) const;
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
