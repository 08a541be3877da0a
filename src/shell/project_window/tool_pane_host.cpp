/*
 * Keeps the one tool pane of a project window and decides where it stands and when it is seen.
 * Show, Hide and SetWindowActive record the wanted state and leave the effect to UpdateVisibility,
 * which docks the pane at the active page's site and shows or hides both. The pane is made on the
 * first Show, so m_pane is null until then.
 */
#include "shell/project_window/tool_pane_host.h"

#include "controls/widgets/dock_panel.h"
#include "model/project/project.h"
#include "shell/project_window/bills_page.h"
#include "shell/project_window/font_switch.h"
#include "views/tool_pane/tool_pane.h"

#include <QApplication>
#include <QSplitter>

#include <algorithm>

namespace kovalt {

ToolPaneHost::ToolPaneHost(ProjectFrame& frame, TDockPanel& site)
    : m_frame(frame)
{
    AddSite(ProjectPage::Bills, site);
}

void ToolPaneHost::AddSite(ProjectPage page, TDockPanel& site)
{
    // The constructor adds the bills page first, and CreatePane and ToggleFloating fall back on
    // that first site.
    m_sites.emplace_back(page, &site);
    SetUpSite(site);
}

void ToolPaneHost::SetUpSite(TDockPanel& site)
{
    site.SetShowTitles(true);
    // The site is hidden while it is empty, so the window's right edge stands in for it.
    const auto rightEdge = [&site](int width) {
        // Measured at each call, so it follows the window. On a page 1200 wide, a width of 400
        // gives the strip from x = 800 to the edge.
        const QWidget& page = *site.parentWidget();
        return QRect(page.mapToGlobal(QPoint(page.width() - width, 0)), QSize(width, page.height()));
    };
    site.OnGetSiteInfo = [this, rightEdge](DockableWindow&, QRect& influence, bool&) {
        influence = rightEdge(m_frame.Widget().width() / 10);
    };
    site.OnDockOver = [this, rightEdge](DockableWindow& client, QRect& dockRect, bool& accept) {
        // Only this window's own pane may dock here.
        accept = &client == m_pane;
        dockRect = rightEdge(DockWidth());
    };
    site.OnUnDock = [&site](DockableWindow&, bool&) { site.hide(); };
    site.OnCloseBtnClick = [this](bool& accept) {
        // The panel may not close by itself, since Hide() must also clear m_open and move the
        // focus.
        accept = false;
        Hide();
    };
    connect(&site, &TDockPanel::OnDockDrop, this, &ToolPaneHost::UpdateVisibility);
}

TDockPanel* ToolPaneHost::ServingSite() const
{
    const ProjectPage page = m_frame.Project().ActiveView();
    const auto found = std::ranges::find(m_sites, page, &std::pair<ProjectPage, TDockPanel*>::first);
    return found == m_sites.end() ? nullptr : found->second;
}

ToolPaneHost::~ToolPaneHost()
{
    delete m_pane;
}

bool ToolPaneHost::Shows(ToolPage page) const
{
    // m_open becomes true only after the pane exists, so the pointer is not null here.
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
    m_pane->ManualDock(*m_sites.front().second);
}

void ToolPaneHost::Show(ToolPage page)
{
    if (!m_pane)
        CreatePane();
    m_pane->ShowPage(page);
    // Applies the window's present font size again, because ShowPage may have added widgets that
    // lack it.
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
        m_pane->ManualDock(ServingSite() ? *ServingSite() : *m_sites.front().second);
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
    TDockPanel* serving = ServingSite();
    // A docked pane follows the user to the page in front. Where that page has no site, it stays
    // at its last one.
    if (serving && !IsFloating() && m_pane->HostDockSite() != serving)
        m_pane->ManualDock(*serving);
    const bool served = m_windowActive && serving;
    // A floating pane would stay on screen by itself, so it also needs an active window and a page
    // with a site. A docked one disappears with its page.
    m_pane->setVisible(m_open && (served || !IsFloating()));

    const bool docked = m_open && !IsFloating();
    for (const auto& [page, site] : m_sites) {
        const bool shown = docked && site == m_pane->HostDockSite();
        // Read before setVisible(), so the width is set only when the site opens and a width the
        // user has dragged is kept afterwards.
        const bool opening = shown && site->isHidden();
        site->setVisible(shown);
        if (auto* splitter = qobject_cast<QSplitter*>(site->parentWidget()); splitter && opening)
            splitter->setSizes({splitter->width() - splitter->handleWidth() - DockWidth(), DockWidth()});
    }
}

int ToolPaneHost::DockWidth() const
{
    constexpr int kWidest = 430;
    constexpr int kMargin = 8;
    // A window 1200 wide gives 1200 / 3 - 8 = 392. From 1314 on, the limit of 430 holds.
    return std::min(m_frame.Widget().width() / 3 - kMargin, kWidest);
}

QRect ToolPaneHost::FloatingRect() const
{
    const QWidget& window = m_frame.Widget();
    // In a window of 1200 by 800 the corners are (800, 50) and (1195, 600), before they are mapped
    // to the screen.
    return {window.mapToGlobal(QPoint(window.width() / 3 * 2, 50)),
            window.mapToGlobal(QPoint(window.width() - 5, window.height() / 4 * 3))};
}

} // namespace kovalt
