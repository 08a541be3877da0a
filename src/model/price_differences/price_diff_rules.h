#pragma once

#include "model/price_differences/price_diff_data.h"

// The arithmetic of price differences.

namespace kovalt {

/// Whether a fall in price takes money back.
enum class PriceFalls { Count, Ignored };

struct PeriodPurchase
{
    double quantity = 0;
    double quantityCoe = 1;
    double price = 0; // 0 when none has been entered
    double basePrice = 0;
    double riskPercent = 0;
};

/// Only the part of the change that lies beyond the risk range counts.
double PeriodPriceDiff(const PeriodPurchase& purchase, PriceFalls falls);

/// The freight of one unit, when it is `plainFreight` at the reference price of petrol.
double RemoteFreight(double plainFreight, double petrolPrice, double riseCoe);

struct PeriodHaul
{
    double quantity = 0;
    double plainFreight = 0;
    double petrolPrice = 0;
    double petrolBasePrice = 0;
    double petrolRiskPercent = 0;
    double riseCoe = 0;
};

struct HaulDifference
{
    double baseFee = 0;
    double periodFee = 0;
    double difference = 0;
};

HaulDifference HaulPriceDiff(const PeriodHaul& haul, RemoteBase base, PriceFalls falls);

} // namespace kovalt
