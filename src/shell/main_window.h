#pragma once

#include "views/common/main_frame.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;

namespace kovalt {

class IdleWork;
class ProjectWindows;
class StatusDisplay;
class TKvProjForm;
class TWqClipCache;

/// The main window: menus and bars over the project manager and the windows of the open projects.
/// Destroying it drops the projects that are still open, without saving.
class TKvMainForm : public QMainWindow, public MainFrame
{
    Q_OBJECT

public:
    explicit TKvMainForm(Workspace& workspace);
    ~TKvMainForm() override;

    Workspace& GetWorkspace() const override { return m_workspace; }
    CommandTable& Commands() const override { return *m_commands; }
    QWidget& Widget() override { return *this; }
    ProjectWindows& Windows() const { return *m_windows; }
    StatusDisplay& Status() const { return *m_status; }
    IdleWork& Idle() const { return *m_idle; }
    TWqClipCache& ClipCache() const { return *m_clipCache; }

    bool IsManagerVisible() const override;
    void ShowManager(bool visible);
    ProjectFrame* ActiveFrame() const override;
    QList<ProjectFrame*> Frames() const override;
    /// Null while the manager is in front.
    TKvProjForm* ActiveProjectForm() const;
    TKvProject* ActiveProject() const;

    /// Once the window is on the screen: the checks of the disk, then the command line's request, if there is one.
    void FirstIdle(const QString& argument);
    /// Applies the options that concern the main window itself.
    void ApplyOptions();
    void BringToFront();

    // The road of a document (main_window/documents.cpp).
    TKvProject* NewProject(int buildProjectId = -1) override;
    /// A library file goes to its editor, and gives null.
    TKvProject* OpenProject(const QString& fileName, int buildProjectId = -1) override;
    /// A file name or a "cmd=" text, as the command line and other programs give them.
    void OpenArgument(const QString& argument);
    /// Brings the window of a loaded project to the front; makes it first, if need be. When that fails the project
    /// is closed, and the result is null.
    TKvProjForm* ShowProject(TKvProject& project);
    /// Without calculating.
    bool SaveProject(TKvProjForm& form);
    void AutoSave();
    /// Warns once in a run when the backups have grown large.
    void BackupSizeCheck();
    bool CloseProject(TKvProject& project, Saving saving = Saving::Ask) override;
    /// Without questions. False, and the program goes on, when a project cannot be saved.
    bool SaveAndCloseAll();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateManager();
    void CreateBars();
    void UpdateTotals();
    bool QueryClose(TKvProjForm& form);
    void Close(TKvProjForm& form);

    Workspace& m_workspace;
    CommandTable* m_commands;
    IdleWork* m_idle;
    ProjectWindows* m_windows;
    StatusDisplay* m_status;
    TWqClipCache* m_clipCache;
    QLabel* m_total = nullptr;
    QLabel* m_tenderTotal = nullptr;
    QTimer m_autoSaveTimer;
    bool m_backupsWarned = false;
};

} // namespace kovalt
