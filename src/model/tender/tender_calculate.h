#pragma once

#include <unordered_map>

namespace kovalt {

class TKvBillsItem;
class TKvBillsRecord;
class TKvProject;
class TMinTenderPriceList;

/// Derives the bid side of a project from its budget side: forward, with the coefficients that the bills carry, or
/// in reverse, by finding the coefficients that bring the bills to their target amounts. One lives for one command.
class TTenderCalculate
{
public:
    explicit TTenderCalculate(TKvProject& project);

    void ForwardAdjust();
    void ReverseAdjust();

    /// How often the whole bid side has been calculated so far.
    int FullCalculations() const { return m_fullCalculations; }

private:
    /// What the reverse adjustment knows of a bill while it runs.
    struct ItemState
    {
        bool adjustable = true;
        double coefficient = 1;
        double base = 0;  // yuan
        double fixed = 0; // yuan: the bids of the bills below that have reached their own targets
    };

    void SetTenderRates();
    void SetResourcePrices();
    void SetLinePrices();
    void ApplyAllCoefs();
    void ApplyCoefs(const TKvBillsRecord& bill);
    void CalculateAllTender();

    void ResetAndRecalc();
    void AdjustTree(TKvBillsItem& item);
    void AdjustTarget(TKvBillsItem& bill);
    void StartTarget(const TKvBillsItem& bill);
    void AdjustItems(const TKvBillsItem& bill);
    void SetItemCoef(const TKvBillsItem& leaf, double coefficient);
    void Recalculate(const TKvBillsItem& bill);
    void Correct(const TKvBillsItem& bill);
    /// Both give how many steps were taken.
    int FineAdjust(const TKvBillsItem& bill, double difference);
    TMinTenderPriceList CollectSteps(const TKvBillsItem& bill);
    int RunSteps(TMinTenderPriceList& steps, double difference);
    void FixItem(const TKvBillsItem& bill);
    ItemState& State(const TKvBillsItem& item);

    TKvProject& m_project;
    std::unordered_map<int, ItemState> m_items; // by bill ID
    // While one target is spread over the leaves below it.
    double m_remainingTarget = 0;
    double m_remainingBase = 0;
    double m_ratioSum = 0; // Σ base × coefficient of the leaves done
    double m_baseSum = 0;  // Σ base of the leaves done
    int m_fullCalculations = 0;
};

} // namespace kovalt
