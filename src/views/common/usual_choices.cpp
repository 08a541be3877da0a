/*
 * Supplies fixed lists of choices as display texts; the material categories are read from their
 * enumeration instead of being written out here.
 */
#include "views/common/usual_choices.h"

#include "foundation/resources/resource_types.h"
#include "platform/strings.h"

namespace kovalt {

QStringList RoadLevelNames()
{
    return {u"高速公路"_s, u"一级公路"_s, u"二级公路"_s, u"三级公路"_s, u"四级公路"_s};
}

QStringList UsualProfitRates()
{
    return {u"7.42"_s, u"6.68"_s, u"5.94"_s};
}

QStringList UsualTaxRates()
{
    return {u"9"_s};
}

QStringList MaterialCategoryNames()
{
    QStringList names;
    // Relies on the categories running from 0 to StabilisedSoil without a gap, which makes a
    // name's place in the list equal to its category number. One added after StabilisedSoil would
    // be left out until this bound moves.
    for (int category = 0; category <= static_cast<int>(MaterialCategory::StabilisedSoil); ++category)
        names << GetMaterialCategoryName(static_cast<MaterialCategory>(category));
    return names;
}

} // namespace kovalt
