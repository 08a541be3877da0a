#pragma once

#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {

/// Between the pieces of a ration's adjust text.
inline const QString kAdjustSeparator = u"; "_s;
/// The decimals of step counts and proportions in it.
inline constexpr int kAdjustTextDigits = 3;

/// Rounded, without trailing zeros.
inline QString ShortNumber(double value, int digits = kAdjustTextDigits)
{
    return FloatToStr(RoundToDigits(value, digits));
}

/// Why an entry was refused: 将辅助定额“运距m”改为-1000会使[人工]的消耗量成为-466，….
inline QString NegativeQuantityText(const QString& entry, const QString& resourceName, double quantity, int digits)
{
    return u"%1会使[%2]的消耗量成为%3，消耗量不能为负数，已恢复原值。"_s.arg(entry, resourceName,
                                                                             ShortNumber(quantity, digits));
}

/// The entry of a parameter, for such a text.
inline QString ParameterEntry(const QString& name, double value)
{
    return u"将辅助定额“%1”改为%2"_s.arg(name, FloatToStr(value));
}

} // namespace kovalt
