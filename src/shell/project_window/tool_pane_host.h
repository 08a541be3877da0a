#pragma once

#include "views/common/project_frame.h"

#include <QObject>

namespace kovalt {

class TDockPanel;
class TMainToolForm;

/// Decides where the tool pane of a project window is: docked beside the bills, floating, or out of sight.
/// The pane is made when it is first shown.
class ToolPaneHost : public QObject
{
public:
    ToolPaneHost(ProjectFrame& frame, TDockPanel& site);
    ~ToolPaneHost() override;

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
    void CreatePane();
    int DockWidth() const;
    QRect FloatingRect() const;

    ProjectFrame& m_frame;
    TDockPanel& m_site;
    TMainToolForm* m_pane = nullptr;
    bool m_open = false;
    bool m_windowActive = true;
};

} // namespace kovalt
