/*
 * Works out fee rates from the rows of one fee item: for an exact option, as a mean over zones, or
 * by distance. The public methods fetch rows through Find and read them through RateOf, and
 * ForEachKind repeats the sum for each fee kind. Rates are rounded when read and again when
 * calculated, so results rest on the rounded figures. The rows are held as a span, not a copy, and
 * must outlive the object.
 */
#include "model/fees/standard_rates.h"

#include "foundation/numbers/rounding.h"

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

template <typename Rule>
KindRates ForEachKind(Rule rateOf)
{
    KindRates rates;
    for (int kind = 0; kind < kStandardFeeKindCount; ++kind)
        rates[kind] = static_cast<double>(rateOf(kind));
    return rates;
}

} // namespace

StandardRates::StandardRates(std::span<const FeeStandardRow> rows, int digits)
    : m_rows(rows)
    , m_digits(digits)
{
}

const FeeStandardRow* StandardRates::Find(int param) const
{
    const auto found = std::ranges::find(m_rows, param, &FeeStandardRow::param);
    return found == m_rows.end() ? nullptr : &*found;
}

double StandardRates::RateOf(const FeeStandardRow& row, int kind) const
{
    return static_cast<double>(RoundSingleTo(-m_digits, RoundMode::Nearest, static_cast<float>(row.values[kind])));
}

double StandardRates::Rounded(Extended rate) const
{
    return RoundToDigits(static_cast<double>(rate), m_digits);
}

std::optional<KindRates> StandardRates::OfOption(int option, Extended factor) const
{
    const FeeStandardRow* row = Find(option);
    if (!row)
        return {};
    return ForEachKind(
        [&](int kind) { return RoundExtendedTo(-m_digits, RoundMode::Nearest, RateOf(*row, kind) * factor); });
}

KindRates StandardRates::OfBlocks(std::span<const CrossBlock> blocks, Extended factor) const
{
    return ForEachKind([&](int kind) {
        Extended weighted = 0;
        Extended length = 0;
        for (const CrossBlock& block : blocks) {
            // A zone without a row still adds its length, which lowers the mean: 2 km at 3 and 2
            // km without a row give 1.5 at factor 1.
            if (const FeeStandardRow* row = Find(block.blockId))
                weighted += Extended(RateOf(*row, kind)) * block.length;
            length += block.length;
        }
        return length == 0 ? 0 : RoundExtendedTo(-m_digits, RoundMode::Nearest, weighted / length * factor);
    });
}

std::optional<KindRates> StandardRates::OfDistance(double distance, int step) const
{
    // Distance 0 gives zero rates, yet row 0 must exist. The loop below passes over that row,
    // since it holds a rise and not a rate.
    if (distance == 0)
        return Find(0) ? std::optional(KindRates{}) : std::nullopt;

    const FeeStandardRow* lower = nullptr;
    for (const FeeStandardRow& row : m_rows) {
        if (row.param == 0)
            continue;
        // Short of the first distance there is nothing to interpolate from, so the first row's
        // rate is taken whole.
        if (distance == row.param || (distance < row.param && !lower))
            return OfOption(row.param);
        if (distance < row.param)
            return Between(*lower, row, distance);
        lower = &row;
    }
    return lower ? Beyond(*lower, distance, step) : std::nullopt;
}

KindRates StandardRates::Between(const FeeStandardRow& lower, const FeeStandardRow& upper, double distance) const
{
    // Between rows 5 and 10, distance 7 has share 0.4, so rates 1 and 2 give 1.4.
    const Extended share = (Extended(distance) - lower.param) / (upper.param - lower.param);
    return ForEachKind([&](int kind) {
        const Extended low = RateOf(lower, kind);
        return Rounded((RateOf(upper, kind) - low) * share + low);
    });
}

std::optional<KindRates> StandardRates::Beyond(const FeeStandardRow& last, double distance, int step) const
{
    const FeeStandardRow* rise = Find(0);
    if (!rise)
        return {};
    const Extended excess = Extended(distance) - last.param;
    // OfDistance comes here only with a distance past the last row, so a positive step gives at
    // least one step. With last row 50, distance 62 and step 10, the excess 12 makes 2 steps and
    // share 0.6; a rise of 0.5 then adds 0.6 × (0.5 × 2) = 0.6.
    const Extended steps = std::ceil(excess / step);
    const Extended share = excess / (steps * step);
    return ForEachKind([&](int kind) { return Rounded(share * (RateOf(*rise, kind) * steps) + RateOf(last, kind)); });
}

} // namespace kovalt
