/*
 * Carries the reference price settings between the project's properties, which hold the range as a
 * fraction, and the text the user edits in per cent.
 */
#include "model/bills/page/reference_price.h"

#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"

namespace kovalt {

namespace {
constexpr double kPercent = 100;
} // namespace

ReferencePriceSettings ReadReferencePrice(const TKvProject& project)
{
    const TKvProjProperty& property = project.Property();
    // A stored 0.05 is shown as 5.
    return {.show = property.GetDisLimitedPrice(), .rangeText = FloatToStr(property.GetLimitedPercent() * kPercent)};
}

void ApplyReferencePrice(TKvProject& project, const ReferencePriceSettings& settings)
{
    TKvProjProperty& property = project.Property();
    property.SetDisLimitedPrice(settings.show);
    // Reverses the reading: " 5 " is trimmed and stored as 0.05.
    property.SetLimitedPercent(TryStrToFloat(settings.rangeText.trimmed()).value_or(0) / kPercent);
}

} // namespace kovalt
