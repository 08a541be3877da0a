#pragma once

#include "views/common/project_view.h"

#include <QSet>

class QLineEdit;

namespace kovalt {

class TKvBillsItem;
class TWQGrid;
class TreeStepAdapter;

/// The tender page: the bills with their budget, their targets and coefficients, and their bid. The user ticks the
/// bills that a batch of coefficients is for.
class TKvTenderView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvTenderView(ProjectFrame& frame, QWidget* parent = nullptr);

    TWQGrid& zgTenderBills() const { return *m_grid; }

    void SetActive(bool active) override;
    void ShowCoefficients();

    bool IsTicked(int billId) const { return m_ticked.contains(billId); }
    /// With all below it.
    void Tick(const TKvBillsItem& bill, bool ticked);
    /// In the order of the tree.
    std::vector<int> TickedBills() const;

    // The commands of its bar.
    void ClearCoefficients();
    void SetXSInBatches();
    void SetFeeAndPriceXS();
    void ReverseAdjust();
    void ForwardAdjust();

private:
    QWidget* CreateTopBar();
    void CreateGrid();
    void ColorCell(QPoint cell, QColor& color) const;
    const TKvBillsItem* BillAtRow(int row) const;
    void AfterCommand();

    TWQGrid* m_grid = nullptr;
    TreeStepAdapter* m_adapter = nullptr;
    QLineEdit* m_feeCoefficient = nullptr;
    QLineEdit* m_priceCoefficient = nullptr;
    QSet<int> m_ticked;
};

} // namespace kovalt
