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

} // namespace kovalt
