#pragma once

#include "model/bills/bills_item.h"

namespace kovalt {

struct BillRowSums;

/// Prices leaves from their rations or from what was typed. It reads the project's settings once, so it serves one
/// calculation.
class LeafPricing
{
public:
    /// Without rations, the tender figures of a leaf that has none copy those of the budget.
    LeafPricing(TKvProject& project, bool withRations);

    void CalcLeafBill(TKvBillsItem& item) const;
    void CalcLeafBillTender(TKvBillsItem& item) const;
    /// What a budget's leaf priced by its indicator (经济指标) comes to.
    Currency IndicatorAmount(double designPrice, double designQuantity) const;

private:
    struct Figures
    {
        Currency building;
        Currency rationBuilding;
        Currency indirectFee;
        Currency unitPrice;
        Currency designPrice;
        Currency total;
    };

    Figures BudgetFigures(const TKvBillsRecord& bill, const BillRowSums& rations) const;
    Figures TenderFigures(const TKvBillsRecord& bill, const BillRowSums& rations) const;
    void SpreadOverQuantity(Figures& figures, const TKvBillsRecord& bill) const;
    Currency TypedAmount(const TKvBillsRecord& bill) const;
    Currency PriceOfOne(Currency amount, double quantity) const;
    Currency AmountOf(Currency price, double quantity) const;
    double Rounded(double quantity) const;

    TKvProject& m_project;
    int m_totalDigits;
    int m_priceDigits;
    int m_quantityDigits;
    bool m_designMode;
    bool m_totalFollowsPrice;
    bool m_unitPriceFollowsTotal;
    bool m_withRations;
};

} // namespace kovalt
