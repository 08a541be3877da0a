/*
 * Shows a project's backups in two grids, recent saves and daily ones, and lets the user restore,
 * view or delete one. The dialog does not open projects itself: it records an Outcome and closes,
 * and ShowHistoryProjectsForm acts on it once the dialog is gone. This matters because the dialog
 * holds references into the project that a restore then closes. The toolbar and menu actions on a
 * backup share m_current, the adapter of the grid last entered or clicked.
 */
#include "views/manager/backups/history_dialog.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/guarded.h"
#include "model/history/history_projects.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"
#include "projects/management/restoring.h"
#include "views/common/main_frame.h"
#include "views/common/pane_layout.h"
#include "views/common/plain_grid.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// Only the note can be edited, which is why MousePressed treats a double click in that column
// differently.
constexpr GridColumn kColumns[] = {
    {.field = "Name", .title = u"名称", .width = 90, .readOnly = true},
    {.field = "ModifiedTime", .title = u"保存时间", .width = 160, .readOnly = true},
    {.field = "FileState", .title = u"文件状态", .width = 80, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "MemoString", .title = u"备注", .width = 200},
};

// What the caller has to open after the dialog. An empty file name means that nothing was chosen.
struct Outcome
{
    QString fileToOpen;
    bool replacesProject = false;
};

class THistoryProjectsFrm : public QDialog
{
public:
    THistoryProjectsFrm(TKvProject& project, QWidget* parent);

    const Outcome& Result() const { return m_outcome; }

private:
    QToolBar* CreateToolBar();
    TWQGrid* CreateGrid(TlmGridDBA& adapter, TlmDataView& backups);
    void MousePressed(TWQGrid& grid, const QMouseEvent& event);
    /// On the current row of the list that last had the focus.
    std::function<void()> OnCurrent(void (THistoryProjectsFrm::*work)(BackupRecord&));
    void EndEditing();

    void Restore(BackupRecord& backup);
    void View(BackupRecord& backup);
    void Delete(BackupRecord& backup) { m_history.DeleteBackup(backup); }

    // Both references point into the project passed to the constructor, which must stay open as
    // long as the dialog exists.
    const TKvProjBaseData& m_section;
    TDMHistoryProjects& m_history;
    TlmGridDBA m_saves;
    TlmGridDBA m_days;
    // Starts with the saves, matching the grid that gets the focus at the end of the constructor.
    TlmGridDBA* m_current = &m_saves;
    Outcome m_outcome;
};

THistoryProjectsFrm::THistoryProjectsFrm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_section(project.BaseData())
    , m_history(project.History())
{
    setWindowTitle(u"还原历史项目"_s);
    resize(660, 440);
    m_history.SetActive(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateToolBar());
    layout->addWidget(new QLabel(u"最近几次保存"_s));
    layout->addWidget(CreateGrid(m_saves, m_history.SaveBackups()));
    layout->addWidget(new QLabel(u"每日首次保存"_s));
    layout->addWidget(CreateGrid(m_days, m_history.DailyBackups()));
    m_saves.Grid()->setFocus();
}

QToolBar* THistoryProjectsFrm::CreateToolBar()
{
    QToolBar* bar = MakePaneBar();
    const auto add = [&](const QString& icon, const QString& caption, const std::function<void()>& work) {
        // The callback is copied into the action, since the arguments of add are gone by the time
        // the user clicks.
        bar->addAction(QIcon::fromTheme(icon), caption, this, [this, work] {
            // Closes an editor still open in either grid before the action works on the records.
            EndEditing();
            RunGuarded(work);
        });
    };
    add(u"document-revert"_s, u"还原项目"_s, OnCurrent(&THistoryProjectsFrm::Restore));
    add(u"document-preview"_s, u"预览当前项目"_s, OnCurrent(&THistoryProjectsFrm::View));
    add(u"edit-delete"_s, u"删除备份"_s, OnCurrent(&THistoryProjectsFrm::Delete));
    bar->addSeparator();
    add(u"view-refresh"_s, u"检查文件状态"_s, [this] { m_history.RefreshFileStates(); });
    add(u"document-save"_s, u"保存修改"_s, [this] { m_history.Flush(); });
    return bar;
}

TWQGrid* THistoryProjectsFrm::CreateGrid(TlmGridDBA& adapter, TlmDataView& backups)
{
    auto* grid = new TWQGrid;
    grid->SetOption(goAlwaysShowSelection, false);
    adapter.SetOptions(aoAllowEdit);
    adapter.SetExtendRowCount(0);
    adapter.Bind(*grid, kColumns);
    adapter.SetDataView(&backups);
    StretchColumn(*grid, adapter.GridColOfField(u"MemoString"));
    // Both handlers keep a reference to the adapter, which works because the adapters are members
    // of the dialog.
    grid->OnEnter = [this, &adapter] { m_current = &adapter; };
    grid->OnMouseDown = [this, grid, &adapter](const QMouseEvent& event) {
        // Set before MousePressed is called, because that method looks up the clicked row through
        // m_current.
        m_current = &adapter;
        MousePressed(*grid, event);
    };

    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(u"还原项目"_s, this, [this] { RunGuarded(OnCurrent(&THistoryProjectsFrm::Restore)); });
    grid->addAction(u"删除记录"_s, this, [this] { RunGuarded(OnCurrent(&THistoryProjectsFrm::Delete)); });
    return grid;
}

// A single left click checks the file state of the clicked backup again. A double click restores,
// except in the note column, where it is left to editing.
void THistoryProjectsFrm::MousePressed(TWQGrid& grid, const QMouseEvent& event)
{
    const QPoint cell = grid.MouseToCell(event.pos());
    auto* backup = m_current->RecordAtRow<BackupRecord>(cell.y());
    // A press on a row without a record ends here, as does one with another mouse button, so
    // opening the context menu checks nothing.
    if (!backup || event.button() != Qt::LeftButton)
        return;
    if (event.type() != QEvent::MouseButtonDblClick)
        m_history.UpdateFileState(*backup);
    else if (m_current->FieldNameAtGridCol(cell.x()) != u"MemoString")
        QTimer::singleShot(0, this, [this] { RunGuarded(OnCurrent(&THistoryProjectsFrm::Restore)); });
}

// The returned function looks up grid and row when it runs, not when it is made. The toolbar can
// therefore be built before the grids are bound, and one action serves both. It does nothing if
// the current row has no record.
std::function<void()> THistoryProjectsFrm::OnCurrent(void (THistoryProjectsFrm::*work)(BackupRecord&))
{
    return [this, work] {
        if (auto* backup = m_current->RecordAtRow<BackupRecord>(m_current->Grid()->GetCurrentRow()))
            (this->*work)(*backup);
    };
}

void THistoryProjectsFrm::EndEditing()
{
    m_saves.Grid()->SetEditing(false);
    m_days.Grid()->SetEditing(false);
}

void THistoryProjectsFrm::Restore(BackupRecord& backup)
{
    // If the restore returns false, the dialog stays open and the outcome is unchanged, so another
    // backup can be tried.
    if (RestoreSectionFile(m_section, TDMHistoryProjects::GetBackupFileName(backup))) {
        // The section keeps its own file name; the caller closes the open project and opens that
        // file again.
        m_outcome = {m_section.FileName(), true};
        accept();
    }
}

void THistoryProjectsFrm::View(BackupRecord& backup)
{
    // The outcome names the copy, not the backup itself, and the current project is left open.
    m_outcome = {CopyForViewing(m_section, TDMHistoryProjects::GetBackupFileName(backup)), false};
    accept();
}

// Returns the outcome by value and destroys the form, so its references into the project are gone
// before the caller closes it. The result of exec is not needed, as a cancelled dialog leaves the
// file name empty.
Outcome RunForm(TKvProject& project, QWidget* parent)
{
    THistoryProjectsFrm form(project, parent);
    form.exec();
    return form.Result();
}

} // namespace

void ShowHistoryProjectsForm(MainFrame& main, TKvProject& project)
{
    // Read now, because after CloseProject the project can no longer be asked.
    const int buildProjectId = project.BaseData().BuildProjectID();
    const Outcome outcome = RunForm(project, &main.Widget());
    if (outcome.fileToOpen.isEmpty())
        return;
    // After a restore the open project is discarded, since saving it would overwrite the file just
    // restored. For viewing, the copy is registered through OpenForViewing with the same build
    // project id.
    const bool isReady = outcome.replacesProject ? main.CloseProject(project, MainFrame::Saving::Discard)
                                                 : OpenForViewing(outcome.fileToOpen, buildProjectId);
    if (!isReady)
        return;
    // OpenProject may return null, in which case there is no history to clear.
    if (TKvProject* opened = main.OpenProject(outcome.fileToOpen, buildProjectId))
        opened->History().ClearHistory();
}

} // namespace kovalt
