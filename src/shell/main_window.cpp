#include "shell/main_window.h"

#include "controls/grid/clipboard/clip_cache.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/disk_checks.h"
#include "projects/workspace.h"
#include "shell/command_areas.h"
#include "shell/main_window/dialog_focus.h"
#include "shell/main_window/idle_work.h"
#include "shell/main_window/menus.h"
#include "shell/main_window/project_windows.h"
#include "shell/main_window/status_display.h"
#include "shell/main_window/web_search.h"
#include "shell/project_window/project_window.h"
#include "shell/startup/product_info.h"
#include "views/common/command_table.h"
#include "views/manager/manager_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QToolBar>

#include <chrono>

namespace kovalt {
namespace {

constexpr QSize kStartSize{1280, 720};
constexpr int kFlashMilliseconds = 480;
// QTimer counts milliseconds in an int.
constexpr int kLongestAutoSaveMinutes = 7 * 24 * 60;

QLabel* AddTotalLabel(QToolBar& bar, const QString& name)
{
    auto* label = new QLabel(&bar);
    label->setObjectName(name);
    label->setContentsMargins(8, 0, 8, 0);
    bar.addWidget(label);
    return label;
}

QString TotalText(const QString& caption, const TKvProject* project, Currency (TKvBillsData::*total)() const)
{
    const QString amount =
        project ? FormatFloat(project->GetTotalPriceFormat(), (project->BillsData().*total)().ToExtended()) : u"0"_s;
    return u"%1：%2 元"_s.arg(caption, amount);
}

} // namespace

TKvMainForm::TKvMainForm(Workspace& workspace)
    : m_workspace(workspace)
    , m_commands(new CommandTable([this] { return ActiveFrame(); }, this))
    , m_idle(new IdleWork(this))
    , m_windows(new ProjectWindows(*m_commands, this))
    , m_status(new StatusDisplay(this))
    , m_clipCache(new TWqClipCache(this))
{
    setObjectName(u"KvMainForm"_s);
    setWindowTitle(ApplicationTitle());
    resize(kStartSize);
    setCentralWidget(m_windows);
    setStatusBar(m_status);
    new DialogFocusReturn(this);

    AddAllCommands(*this);
    // A shortcut works also for a command that no menu shows.
    addActions(m_commands->Actions());
    CreateManager();
    CreateBars();

    connect(m_windows, &ProjectWindows::CloseRequested, this,
            [this](TKvProjForm* form) { RunGuarded([&] { CloseProject(form->Project()); }); });
    connect(m_windows, &ProjectWindows::ManagerHidden, this,
            [this] { RunGuarded([this] { m_workspace.Catalogue().Save(); }); });
    m_idle->SetRefresh([this] {
        m_commands->Refresh();
        UpdateTotals();
    });
    m_autoSaveTimer.setObjectName(u"AutoSaveTimer"_s);
    m_autoSaveTimer.setParent(this);
    m_autoSaveTimer.setSingleShot(true);
    m_autoSaveTimer.callOnTimeout(this, [this] { m_idle->Post([this] { AutoSave(); }); });

    ApplyOptions();
    m_commands->Refresh();
    UpdateTotals();
}

TKvMainForm::~TKvMainForm()
{
    delete m_idle;
    m_windows->disconnect(this);
    for (TKvProjForm* form : m_windows->Forms()) {
        TKvProject& project = form->Project();
        m_windows->Remove(*form);
        m_workspace.Close(project);
    }
    // The manager may still use the commands as it goes.
    delete m_windows;
}

void TKvMainForm::CreateManager()
{
    m_windows->SetManager(new TKvfrmBigProjManage(*this));
}

void TKvMainForm::CreateBars()
{
    QToolBar& bar = AddStandardBar(*this);
    bar.addSeparator();
    m_total = AddTotalLabel(bar, u"xbTotalPrice"_s);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_tenderTotal = AddTotalLabel(bar, u"xbTenderTotalPrice"_s);
    m_commands->Fill(bar, {kSeparator, u"xbHomePage", u"xbKnowledgeBase"});

    AddHiddenBars(*this);
    AddMenus(*this);
    if (QWidget* search = CreateWebSearchBox())
        m_windows->AddToTabRow(search);
}

void TKvMainForm::UpdateTotals()
{
    const TKvProject* project = ActiveProject();
    m_total->setText(TotalText(u"总造价"_s, project, &TKvBillsData::GetProjectTotal));
    // Budgets and estimates have no tender side.
    const bool hasTender = !project || !project->IsBudgetType();
    m_tenderTotal->setText(hasTender ? TotalText(u"调价"_s, project, &TKvBillsData::GetProjectTenderTotal) : QString());
}

bool TKvMainForm::IsManagerVisible() const
{
    return m_windows->IsManagerVisible();
}

void TKvMainForm::ShowManager(bool visible)
{
    m_windows->ShowManager(visible);
}

ProjectFrame* TKvMainForm::ActiveFrame() const
{
    return ActiveProjectForm();
}

QList<ProjectFrame*> TKvMainForm::Frames() const
{
    const QList<TKvProjForm*> forms = m_windows->Forms();
    return {forms.begin(), forms.end()};
}

TKvProjForm* TKvMainForm::ActiveProjectForm() const
{
    return m_windows->Active();
}

TKvProject* TKvMainForm::ActiveProject() const
{
    const TKvProjForm* form = ActiveProjectForm();
    return form ? &form->Project() : nullptr;
}

void TKvMainForm::FirstIdle(const QString& argument)
{
    if (const auto warning = LowDiskWarning())
        ShowWarningMessage(*warning);
    BackupSizeCheck();
    if (!argument.isEmpty())
        OpenArgument(argument);
    else if (GetConfigInfo().GetOpenWithNew())
        m_commands->Run(u"actnNew");
}

void TKvMainForm::ApplyOptions()
{
    const TKvConfigInfo& config = GetConfigInfo();
    m_clipCache->SetActive(config.GetUseClipCache());
    m_autoSaveTimer.stop();
    if (config.GetIsAutoSave() && config.GetAutoSaveTime() > 0)
        m_autoSaveTimer.start(std::chrono::minutes(std::min(config.GetAutoSaveTime(), kLongestAutoSaveMinutes)));
}

void TKvMainForm::BringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    QApplication::beep();
    QApplication::alert(this, kFlashMilliseconds);
}

void TKvMainForm::BackupSizeCheck()
{
    if (m_backupsWarned)
        return;
    const auto warning = LargeBackupsWarning();
    m_backupsWarned = warning.has_value();
    if (warning && ConfirmOkCancel(*warning, u"询问"_s))
        m_commands->Run(u"actnBackUpManager");
}

void TKvMainForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    RunGuarded([&] {
        // Takes the focus from a cell that is being edited, which stores it.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        const QList<TKvProjForm*> forms = m_windows->Forms();
        if (!std::ranges::all_of(forms, [this](TKvProjForm* form) { return QueryClose(*form); }))
            return;
        for (TKvProjForm* form : forms)
            Close(*form);
        event->accept();
    });
    if (!event->isAccepted())
        return;
    // The projects are safe by now, so trouble with these must not keep the user in the program.
    RunGuarded([this] { m_workspace.Catalogue().Save(); });
    RunGuarded([] { GetConfigInfo().Save(); });
}

} // namespace kovalt
