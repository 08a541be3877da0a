#pragma once

#include "views/common/project_view.h"

#include <memory>

class QCheckBox;
class QStackedWidget;
class QTabBar;

namespace kovalt {

class EntryGrid;
class TKvPriceDiffData;
class TlmGridTreeDBA;
class TWQGrid;

/// The price-difference page: what each bill does in each period, and what the materials cost then against their base
/// prices. Its periods are those of the project's settings.
class TfrmPriceDiff : public ProjectView
{
    Q_OBJECT

public:
    explicit TfrmPriceDiff(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TfrmPriceDiff() override;

    TWQGrid& zgBills() const { return *m_billsGrid; }
    EntryGrid& zgOnSite() const { return *m_onSite; }
    QTabBar& Tabs() const { return *m_tabs; }

    /// 价差计算; from the bills it moves on to the materials.
    void Calculate();
    /// 设置选项...
    void ShowOptions();
    /// The titles and widths of the period columns, after the settings.
    void ShowPeriodColumns();

    void SetActive(bool active) override;

private:
    QWidget* CreateBar();
    TWQGrid* CreateBillsGrid();
    EntryGrid* CreateOnSiteGrid();
    void ShowHelp();

    TKvPriceDiffData& m_data;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    TWQGrid* m_billsGrid = nullptr;
    std::unique_ptr<TlmGridTreeDBA> m_bills;
    EntryGrid* m_onSite = nullptr;
    QCheckBox* m_noDropCompensation = nullptr;
};

} // namespace kovalt
