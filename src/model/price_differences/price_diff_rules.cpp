/*
 * Prices the part of a change that lies beyond the risk range, once for goods bought and once for
 * goods hauled. The two calculations share only the rounding helper; hauling first turns petrol
 * prices into freight through RemoteFreight.
 */
#include "model/price_differences/price_diff_rules.h"

#include "foundation/numbers/rounding.h"

#include <cmath>

namespace kovalt {
namespace {

constexpr Extended kReferencePetrolPrice = 1.3L;
constexpr int kOnSiteDigits = 2;
constexpr int kHaulDigits = 3;

double Rounded(Extended value, int digits)
{
    return RoundToDigits(static_cast<double>(value), digits);
}

} // namespace

double PeriodPriceDiff(const PeriodPurchase& purchase, PriceFalls falls)
{
    const Extended change = Extended(purchase.price) - purchase.basePrice;
    const Extended over = std::abs(change) - Extended(purchase.basePrice) * purchase.riskPercent / 100;
    // Without the test for 0, a period with no price would count as a fall to nothing. With base
    // 100, risk 5 and price 112, `over` is 12 - 5 = 7, so 10 units give 70; price 88 gives -70 if
    // falls count.
    if (purchase.price == 0 || change == 0 || over <= 0 || (change < 0 && falls == PriceFalls::Ignored))
        return 0;
    const double amount = Rounded(Extended(purchase.quantity) * purchase.quantityCoe * over, kOnSiteDigits);
    // Subtracting from 0 keeps an amount that was rounded to 0 from becoming negative zero.
    return change > 0 ? amount : 0 - amount;
}

double RemoteFreight(double plainFreight, double petrolPrice, double riseCoe)
{
    return static_cast<double>(((petrolPrice - kReferencePetrolPrice) * riseCoe + 1) * plainFreight);
}

HaulDifference HaulPriceDiff(const PeriodHaul& haul, RemoteBase base, PriceFalls falls)
{
    const double baseFee = Rounded(RemoteFreight(haul.plainFreight, haul.petrolBasePrice, haul.riseCoe), kHaulDigits);
    const double periodFee = Rounded(RemoteFreight(haul.plainFreight, haul.petrolPrice, haul.riseCoe), kHaulDigits);
    const Extended risk = haul.petrolRiskPercent / 100;
    const Extended perUnit = base == RemoteBase::Freight ? periodFee - (risk + 1) * baseFee
                                                         : (haul.petrolPrice - (risk + 1) * haul.petrolBasePrice) *
                                                               haul.riseCoe * haul.plainFreight;

    // A zero base fee would otherwise divide by zero.
    const Extended change = baseFee == 0 ? 0 : (Extended(periodFee) - baseFee) / baseFee;
    const bool counts = perUnit >= 0 || (falls == PriceFalls::Count && (change >= 0 || -change >= risk));
    return {baseFee, periodFee, counts ? Rounded(perUnit * haul.quantity, kHaulDigits) : 0};
}

} // namespace kovalt
