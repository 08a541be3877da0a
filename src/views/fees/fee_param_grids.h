#pragma once

#include "controls/adapters/grid_tree.h"
#include "controls/grid/grid.h"
#include "model/fees/fee_calc.h"

#include <vector>

namespace kovalt {

class TKvProject;
class TWqComboBox;

/// The parameters from which the fee standard gives the rates.
class FeeParamGrid : public TWQGrid
{
public:
    explicit FeeParamGrid(TKvProject& project, QWidget* parent = nullptr);

    void ReloadParams();
    /// The parameter of the current row; 0 on a row without one.
    int CurrentItemID() const;

private:
    void SetUpEditing();
    void BuildRows();
    const FeeItem* ItemAt(int row) const;
    void OfferOptions(const FeeItem& item);
    void Apply(int row, const QString& text);

    TFeeCalc& m_calc;
    std::vector<FeeItem> m_items;
    TWqGridTree m_tree;
    TWqComboBox* m_combo;
};

/// Profit, tax and the base-price coefficient, which hold for the whole project.
class FeeOthersGrid : public TWQGrid
{
public:
    explicit FeeOthersGrid(TKvFeeRates& rates, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    QString ValueText(int row) const;
    bool Store(int row, const QString& text);

    TKvFeeRates& m_rates;
};

} // namespace kovalt
