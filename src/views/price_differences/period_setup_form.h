/*
 * Declares the form over a project and its price-difference data, both held by reference, so they
 * must outlive it. The settings are a separate PeriodSettings object held by value.
 */
#pragma once

#include "model/price_differences/price_diff_data.h"

#include <QDialog>

#include <array>
#include <span>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace kovalt {

class EntryGrid;
struct GridColumn;

/// 设置选项-价差: which periods there are, which are shown and calculated, and what hauling costs.
class TPeriodSetupForm : public QDialog
{
    Q_OBJECT

public:
    TPeriodSetupForm(TKvProject& project, QWidget* parent = nullptr);
    ~TPeriodSetupForm() override;

    QTabWidget& Pages() const { return *m_pages; }
    // Slots count from 1 while the array counts from 0: slot 12 reads m_periods[11], and at()
    // throws for slot 0 or 13. The pointers start out null, so a box can be asked for only once it
    // has been created.
    QCheckBox& PeriodBox(int slot) const { return *m_periods.at(slot - 1); }
    QLineEdit& RiseEdit() const { return *m_rise; }
    void ChooseRange(int beginNumber);
    void ChooseUnit(const QString& unit);

private:
    QWidget* CreateBasicPage();
    QWidget* CreateParameterPage();
    QWidget* CreateGrid(EntryGrid*& grid, TlmDataView& view, std::span<const GridColumn> columns, QStringView name);
    void RefreshCaptions();
    QString Unit() const;
    int BeginNumber() const;
    bool Apply();

    TKvProject& m_project;
    TKvPriceDiffData& m_data;
    PeriodSettings m_settings;
    QTabWidget* m_pages;
    std::array<QCheckBox*, 12> m_periods{};
    QButtonGroup* m_calculated = nullptr;
    QButtonGroup* m_range = nullptr;
    QButtonGroup* m_unit = nullptr;
    QCheckBox* m_showQuantityCoe = nullptr;
    QLineEdit* m_rise = nullptr;
    QButtonGroup* m_remoteBase = nullptr;
    EntryGrid* m_grades = nullptr;
    EntryGrid* m_places = nullptr;
    EntryGrid* m_resourceGrades = nullptr;
    bool m_accepted = false;
};

} // namespace kovalt
