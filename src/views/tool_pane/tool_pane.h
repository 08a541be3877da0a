#pragma once

#include "controls/widgets/dockable_window.h"
#include "views/common/project_frame.h"

#include <map>

class QStackedWidget;
class QTabWidget;

namespace kovalt {

/// The tools that an estimator keeps beside the bills, one at a time. Each is made when it is first shown.
class TMainToolForm : public DockableWindow
{
    Q_OBJECT

public:
    explicit TMainToolForm(ProjectFrame& frame);

    ToolPage CurrentPage() const { return m_page; }
    void ShowPage(ToolPage page);
    /// Only the two searches take the keyboard; the other tools are used with the mouse, beside the current bill.
    void FocusSearchBox();

signals:
    /// The user has closed the floating pane. It is only hidden, and keeps its contents.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* CreateSheet(ToolPage page);
    QWidget* CreateRationSheet();

    ProjectFrame& m_frame;
    QStackedWidget* m_stack;
    QTabWidget* m_rationTabs = nullptr;
    std::map<ToolPage, QWidget*> m_sheets; // the two ration tools share one
    ToolPage m_page = ToolPage::RationAssistant;
};

} // namespace kovalt
