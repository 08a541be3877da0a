#pragma once

#include "libraries/fees/fee_std_lib.h"

#include <vector>

namespace kovalt {

/// How altitude raises wages and highland rates, and which materials show how dear a region is.
class ColdHighLibrary
{
public:
    using Rates = decltype(FeeStandardRow::values);

    struct BasketMaterial
    {
        QString key;
        double weight = 0;
    };

    /// Reads Data/ColdHighRates.dat; throws when it is missing or damaged.
    ColdHighLibrary();

    const std::vector<BasketMaterial>& Basket() const { return m_basket; }
    /// The fee item whose column takes the highland rates.
    int ItemID() const { return m_rates.empty() ? 0 : m_rates.front().categoryId; }
    double LabourFactorAt(int altitude) const;
    Rates RatesAtAltitude(int altitude) const;

private:
    struct LabourBand
    {
        int from = 0;
        int to = 0;
        int step = 0;
        double addRate = 0;
    };

    std::vector<BasketMaterial> m_basket;
    std::vector<LabourBand> m_bands;
    std::vector<FeeStandardRow> m_rates; // one unused row, the altitudes, and the rise for each further 100 m
};

} // namespace kovalt
