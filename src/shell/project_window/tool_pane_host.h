#pragma once

#include "views/common/project_frame.h"

#include <QObject>

#include <vector>

namespace kovalt {

class TDockPanel;
class TMainToolForm;

/// Decides where the tool pane of a project window is: docked beside the bills or the apportionment bills, floating,
/// or out of sight. The pane is made when it is first shown.
class ToolPaneHost : public QObject
{
public:
    ToolPaneHost(ProjectFrame& frame, TDockPanel& site);
    ~ToolPaneHost() override;

    /// A docked pane moves to the site of the page in front.
    void AddSite(ProjectPage page, TDockPanel& site);

    /// Null until it has been shown.
    TMainToolForm* Pane() const { return m_pane; }
    /// Also while a floating pane waits for its page or window to come back.
    bool IsOpen() const { return m_open; }
    bool Shows(ToolPage page) const;
    bool IsFloating() const;

    void Show(ToolPage page);
    /// On the page that it showed last.
    void Show();
    void Hide();
    void ToggleFloating();

    /// A floating pane is seen only over the page that it serves, in the window in front.
    void SetWindowActive(bool active);
    void UpdateVisibility();

private:
    void SetUpSite(TDockPanel& site);
    /// The site of the page in front, or null when the page has none.
    TDockPanel* ServingSite() const;
    void CreatePane();
    int DockWidth() const;
    QRect FloatingRect() const;

    ProjectFrame& m_frame;
    std::vector<std::pair<ProjectPage, TDockPanel*>> m_sites;
    TMainToolForm* m_pane = nullptr;
    bool m_open = false;
    bool m_windowActive = true;
};

} // namespace kovalt
