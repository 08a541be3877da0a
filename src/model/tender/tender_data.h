#pragma once

#include "data/tree/id_tree.h"
#include "model/bills/bills_record.h"

#include <QObject>

#include <functional>
#include <optional>
#include <span>

namespace kovalt {

class TKvProject;

/// The fee-rate and price coefficients of the bid, as typed.
struct TenderRateInput
{
    QString feeCoefficient;
    QString priceCoefficient;
    bool profit = true;
    bool tax = false;
    bool equipmentFee = true;
};

/// Consumption coefficients for many bills at once. Where one is missing, that kind of resource is not adjusted.
struct ConsumptionCoefficients
{
    std::optional<double> labour;
    std::optional<double> material;
    std::optional<double> machine;
};

/// A second view and tree over the bills, for adjusting the bid: coefficients and switches flow down the tree, and
/// target amounts are checked as they are typed.
class TKvTenderData : public QObject
{
public:
    explicit TKvTenderData(TKvProject& project);

    /// Besides the fields, it has the columns CapsPrice and LowerPrice.
    BillsView& lmvTender() { return m_view; }
    /// Linked to the bills tree; only what is expanded differs.
    TlmIDTree& Tree() { return m_tree; }

    /// Needs the bills open.
    void SetActive(bool active);
    void ApplyDisplayFormats();

    // The commands of the tender page, each one undo step.
    void ClearCoefficients();
    /// To the bills given, or to all when none are.
    void SetCoefficientsInBatches(const ConsumptionCoefficients& coefficients, std::span<const int> billIds = {});
    /// False, and nothing changes, when a coefficient is not a number.
    bool SetRateCoefficients(const TenderRateInput& input);
    /// After the rates were set, undone or redone.
    std::function<void()> OnRatesChanged;
    TKvProject& Project() const { return m_project; }
    /// Both give how often the whole bid side was calculated.
    int ForwardAdjust();
    int ReverseAdjust();

private:
    void LinkToBills();
    QString DisplayText(const QString& text, const TKvBillsItem& item, TlmValue value,
                        const TlmViewColumn& column) const;
    void FollowChange(TlmValue value) const;
    void DeriveTarget(const TKvBillsItem& item) const;

    TKvProject& m_project;
    BillsView m_view;
    TlmIDTree m_tree;
    QMetaObject::Connection m_followingBills;
};

} // namespace kovalt
