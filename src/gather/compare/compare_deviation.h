#pragma once

namespace kovalt {

/// How an audited figure stands to the submitted one, against the tolerated fraction r (the option `FloatRange`): more
/// than (1 + r) times it, less than (1 − r) times it, or within.
enum class PriceDeviation { Within, Above, Below };

constexpr PriceDeviation DeviationOf(double audited, double submitted, double range)
{
    if (audited > (1 + range) * submitted)
        return PriceDeviation::Above;
    if (audited < (1 - range) * submitted)
        return PriceDeviation::Below;
    return PriceDeviation::Within;
}

} // namespace kovalt
