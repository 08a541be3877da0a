#pragma once

#include "model/bills/bills_data.h"

namespace kovalt {

class LeafPricing;
enum class ParentTotals;

/// Rolls the amounts up the bills tree, and settles the formulas and summary bills. See TKvBillsData for the calls.
class BillsCalculator
{
public:
    explicit BillsCalculator(TKvProject& project);

    /// The grand total of a bills project adds up the summary bills above it, and has no formula of its own.
    static bool IsSummedGrandTotal(const TKvProject& project, const TKvBillsItem& item);

    void CalculateAll(Side side, WithRations rations);
    /// Without AfterTotalsChanged. False when none of the bills exists.
    bool RecalcBills(std::span<const int> ids, Side side);
    /// A branch, children first. Those above it are left as they are.
    void CalcBillRecursive(TKvBillsItem& item, Side side);

    void CalcFormulaBills(Side side);
    void CalcFormulaBill(int id, Side side);
    void CalcFixedSummaryBills(Side side);
    void CalcProgressiveBases();
    /// The same after an edit, without a walk over all bills where the parents' totals are known to be right.
    void FollowProgressiveBases();

private:
    void StoreProgressiveBases(ParentTotals parents);
    void CalculateRations(Side side);
    void RecalcBill(TKvBillsItem& item, Side side, const LeafPricing& pricing);
    void CalcBranch(TKvBillsItem& item, Side side, const LeafPricing& pricing);
    BillTotals SumChildren(const TKvBillsItem& parent, Side side) const;
    void WriteParent(TKvBillsItem& parent, const BillTotals& sums, Side side);
    Currency TotalOf(int id, Side side) const;
    void SetTotal(int id, Side side, Currency total);

    TKvProject& m_project;
    WithRations m_withRations = WithRations::Yes;
};

} // namespace kovalt
