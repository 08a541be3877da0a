#pragma once

#include "model/adjustments/adjust_data.h"
#include "views/common/project_view.h"

class QStackedWidget;
class QTabBar;

namespace kovalt {

class DrawingQuantityPage;
class EntryGrid;

/// The adjustments of the current ration, a page for each kind, and the drawing quantities of the current bill.
class TKvRAdjustView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvRAdjustView(ProjectFrame& frame, QWidget* parent = nullptr);

    AdjustPage Page() const { return m_page; }
    void ShowPage(AdjustPage page);

    /// Null on a blank row.
    TKvGLJRecord* CurrentLine() const;
    DrawingQuantityPage& DrawingQuantities() const { return *m_drawingQuantities; }

private:
    void AddPage(AdjustPage page, const QString& caption, QWidget* content);
    QWidget* MakeLinesPage();
    QWidget* MakeParametersPage();
    void ChooseTab(int index);
    bool CanShowCoefficients() const;

    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    EntryGrid* m_lines = nullptr;
    DrawingQuantityPage* m_drawingQuantities;
    AdjustPage m_page = AdjustPage::Lines;
};

} // namespace kovalt
