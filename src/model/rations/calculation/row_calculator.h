#pragma once

#include "model/rations/calculation/fee_chain.h"
#include "model/rations/calculation/resource_summer.h"
#include "model/rations/ration_record.h"

namespace kovalt {

class TKvBillsItem;

/// Takes rows through the fee chain on one side and stores what differs. It keeps the digits and rates as it found
/// them, so it lives for one calculation.
class RowCalculator
{
public:
    RowCalculator(TKvProject& project, Side side);

    void Calculate(TKvRationRecord& row);

private:
    const RowRates& RatesOf(int feeKind);
    RowFees FeesOf(const TKvRationRecord& row, double quantity);
    RowFees ItemFees(const TKvRationRecord& row, double quantity, const RowRates& rates) const;
    RowFees EquipmentFees(const TKvRationRecord& row, double quantity, const RowRates& rates) const;
    float OwnerQuantity(const TKvRationRecord& row, const TKvBillsItem* bill) const;

    TKvProject& m_project;
    Side m_side;
    int m_quantityDigits;
    int m_buildPriceDigits;
    int m_unitPriceDigits;
    FeeChain m_chain;
    ResourceSummer m_summer;
    QHash<int, RowRates> m_rates;
};

} // namespace kovalt
