#pragma once

#include "views/common/project_frame.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;

namespace kovalt {

class BillsPage;
class HistoryPause;
class ProjectView;
class SideColumn;
class ToolPaneHost;
struct PageEntry;

/// The window of one open project: its pages, the side bars that switch them, and the tool pane.
/// It is made on a loaded project, keeps its own window title, and is destroyed before the project is closed.
class TKvProjForm : public QWidget, public ProjectFrame
{
    Q_OBJECT

public:
    TKvProjForm(TKvProject& project, Workspace& workspace, CommandTable& commands, QWidget* parent = nullptr);
    ~TKvProjForm() override;

    TKvProject& Project() const override { return m_project; }
    Workspace& GetWorkspace() const override { return m_workspace; }
    CommandTable& Commands() const override { return m_commands; }
    QWidget& Widget() override { return *this; }

    QString GetProjectName() const;
    QString GetFileName() const;

    /// The window has come to the front. It catches up with the prices and rates that other projects have changed.
    void Activate();
    /// Another project window, or the manager, has taken its place.
    void Deactivate();
    /// Stores what is being typed in any of its grids or boxes.
    void EndEditing();
    /// The options or the project's properties have changed.
    void ApplyOptions();

    /// Whether the automatic save may ask about a file that was never saved. It may once, until armed again.
    bool TakeAutoSaveQuestion();
    void ArmAutoSaveQuestion() { m_autoSaveArmed = true; }

    void SwitchView(ProjectPage page) override;
    void ChooseDetailPage(int page) override;
    void ShowBillsLowerPage(BillsLowerPage page) override;
    void ShowToolPane(ToolPage page) override;
    void LocateBill(int billId) override;
    void LocateRation(int rationId) override;
    void LocateByGLJCode(const QString& code) override;
    void CalculateAll() override;
    void SetDetailHeight(int height) override;

    bool HasPage(ProjectPage page) const;
    ToolPaneHost& Tools() const { return *m_tools; }
    SideColumn& SideBars() const { return *m_sideColumn; }
    BillsPage& Bills() const { return *m_billsPage; }
    /// Shows or hides the lower panes of all pages, and the side bar that belongs to them.
    void ShowDetailPanes(bool shown);

private:
    struct Page
    {
        const PageEntry* entry;
        ProjectView* view;
        int detailPage = 1;
    };

    void CreatePages();
    void FillSideBar();
    void UpdateCaption();
    const Page* FindPage(ProjectPage page) const;
    Page& CurrentPage();
    void ChoosePage(ProjectPage page);
    void ChooseReports();
    void LeavePage();
    void EnterPage(const Page& page);
    void ShowPageInSideBars();
    void ApplyDetailPanes();
    void RestoreFocus();
    void DestroyViews();

    TKvProject& m_project;
    Workspace& m_workspace;
    CommandTable& m_commands;

    SideColumn* m_sideColumn;
    QStackedWidget* m_stack;
    BillsPage* m_billsPage = nullptr;
    std::vector<Page> m_pages;
    std::unique_ptr<ToolPaneHost> m_tools;
    std::unique_ptr<HistoryPause> m_historyPause;
    QPointer<QWidget> m_focusOnReturn;

    int m_detailHeight = 245;
    bool m_detailShown = true;
    bool m_autoSaveArmed = true;
};

} // namespace kovalt
