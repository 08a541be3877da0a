#pragma once

#include "foundation/numbers/money.h"
#include "model/rations/glj_data.h"

#include <optional>

// The arithmetic that turns a row's direct cost into its price. It reads and writes no record.

namespace kovalt {

/// Of one fee kind, as fractions.
struct RowRates
{
    double otherFee1 = 0;
    double otherFee2 = 0;
    double statutory = 0;
    double management = 0;
    double fee109 = 0;
    double profit = 0;
    double tax = 0;
};

struct CostSplit
{
    Currency labour;
    Currency material;
    Currency machine;
    Currency total;
};

/// What the whole quantity of a row costs before any fee.
struct DirectCost
{
    CostSplit priced;
    CostSplit base;          // at the library's prices
    Currency leviedBase;     // the part of base.total that is not bought ready-made
    Currency operatorLabour; // within priced.machine
};

struct FeeLiability
{
    bool otherFees = true; // with the management fee
    bool profit = true;
    bool tax = true;
};

struct RowFees
{
    DirectCost direct;
    Currency otherFee1;
    Currency otherFee2;
    Currency statutory;
    Currency management;
    Currency fee109;
    Currency profit;
    Currency tax;
    Currency equipment;
    Currency baseBuildingFee;
    Currency buildingFee;

    Currency OtherFees() const { return otherFee1 + otherFee2; }
};

struct ItemPrices
{
    Currency price;
    Currency basePrice;
    std::optional<int> kind; // ItemKind
    Currency operatorLabour; // of one machine shift
};

struct EquipmentPrices
{
    Currency price;
    Currency basePrice;
    // In per cent.
    double freightRate = 0;
    double insuranceRate = 0;
    double storageRate = 0;
};

/// To the nearest ten-thousandth, then to the digits; 0 for a quantity of 0.
Currency PricePerUnit(Currency amount, Extended quantity, int digits);

class FeeChain
{
public:
    FeeChain(int feeDigits, double basePriceCoefficient)
        : m_feeDigits(feeDigits)
        , m_coefficient(basePriceCoefficient)
    {
    }

    DirectCost RationCost(const TKvRationResourceSums& unit, double quantity) const;
    DirectCost ItemCost(const ItemPrices& unit, double quantity) const;
    RowFees Levy(const DirectCost& cost, const RowRates& rates, FeeLiability liable) const;
    RowFees EquipmentFees(const EquipmentPrices& unit, double quantity, double taxRate, Side side) const;

private:
    Currency Fee(Currency amount, Extended factor) const { return RoundMoney(Times(amount, factor), m_feeDigits); }

    int m_feeDigits;
    double m_coefficient;
};

} // namespace kovalt
