#pragma once

#include "views/common/project_view.h"

class QStackedWidget;
class QToolBar;

namespace kovalt {

class DetailSplitter;
class TDockPanel;
class TKvBillsView;

/// The first page of a project window: the bills, their bar, the three panes below them and the tool pane's site.
class BillsPage : public ProjectView
{
    Q_OBJECT

public:
    BillsPage(ProjectFrame& frame, QWidget* parent);

    TDockPanel& DockSite() const { return *m_dockSite; }

    void SetActive(bool active) override;
    void ShowDetail(bool shown, int height) override;
    void ShowDetailPage(int page) override;

private:
    QToolBar* CreateBar();
    void FillChapterMenu(QMenu& menu);
    void FillLevelMenu(QMenu& menu);
    void UpdateLowerPanes();

    TKvBillsView* m_bills;
    QStackedWidget* m_lowerPanes;
    DetailSplitter* m_splitter;
    TDockPanel* m_dockSite;
    ProjectView* m_activePane = nullptr;
    bool m_active = false;
};

} // namespace kovalt
