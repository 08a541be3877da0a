#include "shell/project_window/tool_pane_host.h"

#include "controls/widgets/dock_panel.h"
#include "model/project/project.h"
#include "shell/project_window/bills_page.h"
#include "shell/project_window/font_switch.h"
#include "views/tool_pane/tool_pane.h"

#include <QApplication>
#include <QSplitter>

namespace kovalt {

ToolPaneHost::ToolPaneHost(ProjectFrame& frame, TDockPanel& site)
    : m_frame(frame)
    , m_site(site)
{
    m_site.SetShowTitles(true);
    // The site is hidden while it is empty, so the window's right edge stands in for it.
    const auto rightEdge = [this](int width) {
        const QWidget& page = *m_site.parentWidget();
        return QRect(page.mapToGlobal(QPoint(page.width() - width, 0)), QSize(width, page.height()));
    };
    m_site.OnGetSiteInfo = [this, rightEdge](DockableWindow&, QRect& influence, bool&) {
        influence = rightEdge(m_frame.Widget().width() / 10);
    };
    m_site.OnDockOver = [this, rightEdge](DockableWindow& client, QRect& dockRect, bool& accept) {
        accept = &client == m_pane;
        dockRect = rightEdge(DockWidth());
    };
    m_site.OnUnDock = [this](DockableWindow&, bool&) { m_site.hide(); };
    m_site.OnCloseBtnClick = [this](bool& accept) {
        accept = false;
        Hide();
    };
    connect(&m_site, &TDockPanel::OnDockDrop, this, &ToolPaneHost::UpdateVisibility);
}

ToolPaneHost::~ToolPaneHost()
{
    delete m_pane;
}

bool ToolPaneHost::Shows(ToolPage page) const
{
    return m_open && m_pane->CurrentPage() == page;
}

bool ToolPaneHost::IsFloating() const
{
    return m_pane && m_pane->Floating();
}

void ToolPaneHost::CreatePane()
{
    m_pane = new TMainToolForm(m_frame);
    connect(m_pane, &TMainToolForm::CaptionDoubleClicked, this, &ToolPaneHost::ToggleFloating);
    connect(m_pane, &TMainToolForm::Closed, this, &ToolPaneHost::Hide);
    m_pane->ManualDock(m_site);
}

void ToolPaneHost::Show(ToolPage page)
{
    if (!m_pane)
        CreatePane();
    m_pane->ShowPage(page);
    SetLargeFonts(m_frame.Widget(), HasLargeFonts(m_frame.Widget()));
    m_open = true;
    UpdateVisibility();
}

void ToolPaneHost::Show()
{
    Show(m_pane ? m_pane->CurrentPage() : ToolPage::RationAssistant);
}

void ToolPaneHost::Hide()
{
    if (m_pane && m_pane->isAncestorOf(QApplication::focusWidget()))
        m_frame.View<BillsPage>()->setFocus();
    m_open = false;
    UpdateVisibility();
}

void ToolPaneHost::ToggleFloating()
{
    if (IsFloating())
        m_pane->ManualDock(m_site);
    else if (m_pane)
        m_pane->ManualFloat(FloatingRect());
}

void ToolPaneHost::SetWindowActive(bool active)
{
    m_windowActive = active;
    UpdateVisibility();
}

void ToolPaneHost::UpdateVisibility()
{
    if (!m_pane)
        return;
    const bool served = m_windowActive && m_frame.Project().ActiveView() == ProjectPage::Bills;
    m_pane->setVisible(m_open && (served || !IsFloating()));

    const bool docked = m_open && !IsFloating();
    const bool opening = docked && m_site.isHidden();
    m_site.setVisible(docked);
    if (auto* splitter = qobject_cast<QSplitter*>(m_site.parentWidget()); splitter && opening)
        splitter->setSizes({splitter->width() - splitter->handleWidth() - DockWidth(), DockWidth()});
}

int ToolPaneHost::DockWidth() const
{
    constexpr int kWidest = 430;
    constexpr int kMargin = 8;
    return std::min(m_frame.Widget().width() / 3 - kMargin, kWidest);
}

QRect ToolPaneHost::FloatingRect() const
{
    const QWidget& window = m_frame.Widget();
    return {window.mapToGlobal(QPoint(window.width() / 3 * 2, 50)),
            window.mapToGlobal(QPoint(window.width() - 5, window.height() / 4 * 3))};
}

} // namespace kovalt
