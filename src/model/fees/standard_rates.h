#pragma once

#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/fees/fee_std_lib.h"

#include <array>
#include <optional>
#include <span>

namespace kovalt {

/// A percentage for each standard fee kind; kind n is at n - 1.
using KindRates = std::array<double, kStandardFeeKindCount>;

/// The kilometres of road in one zone of a fee item.
struct CrossBlock
{
    int paramId = 0;
    int blockId = 0;
    QString name;
    double length = 0;
};

/// Reads rates from the rows that a standard has for one fee item. Nothing comes back when a row that is needed is
/// missing.
class StandardRates
{
public:
    /// The rows ascend by their option or distance.
    StandardRates(std::span<const FeeStandardRow> rows, int digits);

    std::optional<KindRates> OfOption(int option, Extended factor = 1) const;
    /// The mean over the zones, weighted by their lengths. A zone without a row has rate 0.
    KindRates OfBlocks(std::span<const CrossBlock> blocks, Extended factor) const;
    /// Between two distances of the standard the rate is interpolated. Beyond the last one, row 0 gives the rise for
    /// each further `step`.
    std::optional<KindRates> OfDistance(double distance, int step) const;

private:
    const FeeStandardRow* Find(int param) const;
    double RateOf(const FeeStandardRow& row, int kind) const;
    double Rounded(Extended rate) const;
    KindRates Between(const FeeStandardRow& lower, const FeeStandardRow& upper, double distance) const;
    std::optional<KindRates> Beyond(const FeeStandardRow& last, double distance, int step) const;

    std::span<const FeeStandardRow> m_rows;
    int m_digits;
};

} // namespace kovalt
