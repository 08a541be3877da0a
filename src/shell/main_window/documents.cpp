#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/heap.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/command_text.h"
#include "projects/management/restoring.h"
#include "projects/workspace.h"
#include "shell/main_window.h"
#include "shell/main_window/project_windows.h"
#include "shell/main_window/recent_files.h"
#include "shell/project_window/project_window.h"
#include "shell/startup/companions.h"
#include "views/common/command_table.h"
#include "views/manager/dialogs/new_project_dialog.h"
#include "views/rations/ration_checks.h"

#include <QFile>
#include <QScopeGuard>

namespace kovalt {
namespace {

std::optional<Companion> EditorOf(const QString& fileName)
{
    if (IsRationLibFile(fileName))
        return Companion::Normsmith;
    if (IsFeeRateFile(fileName))
        return Companion::Ratesmith;
    if (IsUnitPriceFile(fileName))
        return Companion::Pricesmith;
    return {};
}

} // namespace

TKvProject* TKvMainForm::NewProject(int buildProjectId)
{
    const std::optional request = ExecuteNewProjForm(m_workspace.Catalogue(), buildProjectId, this);
    TKvProject* project = request ? m_workspace.NewProject(*request) : nullptr;
    return project && ShowProject(*project) ? project : nullptr;
}

TKvProject* TKvMainForm::OpenProject(const QString& fileName, int buildProjectId)
{
    const QString path = ExpandPathMacros(fileName);
    if (const auto editor = EditorOf(path)) {
        StartCompanion(*editor, {path});
        return nullptr;
    }

    TKvProject* project = m_workspace.OpenProject(path, buildProjectId);
    if (!project)
        return nullptr;
    const bool hadWindow = m_windows->FormOf(*project);
    if (!ShowProject(*project))
        return nullptr;
    if (hadWindow)
        BringToFront();
    else
        m_workspace.OfferBatchCalculation(*project);
    return project;
}

void TKvMainForm::OpenArgument(const QString& argument)
{
    const auto command = ParseCommandText(argument);
    if (!command) {
        OpenProject(argument);
        return;
    }
    TKvProject* project = OpenCommandProject(m_workspace, *command);
    if (TKvProjForm* form = project ? ShowProject(*project) : nullptr) {
        form->EndEditing();
        ApplyCommand(m_workspace, *project, *command);
    }
}

TKvProjForm* TKvMainForm::ShowProject(TKvProject& project)
{
    TKvProjForm* form = m_windows->FormOf(project);
    if (!form) {
        try {
            const TKvWaitCursor wait;
            form = new TKvProjForm(project, m_workspace, *m_commands);
        } catch (const std::exception& error) {
            const QString title = project.BaseData().GetProjectName();
            LogError(MessageOf(error));
            m_workspace.Close(project);
            ShowErrorMessage(u"无法打开文件[%1]！\n%2"_s.arg(title, MessageOf(error)));
            return nullptr;
        }
        m_windows->Add(form);
    }
    m_windows->Activate(*form);
    // A question may follow at once, before the program has been idle.
    m_commands->Refresh();
    UpdateTotals();
    return form;
}

bool TKvMainForm::SaveProject(TKvProjForm& form)
{
    const bool saved = m_workspace.SaveWithoutCalculation(form.Project());
    form.ArmAutoSaveQuestion();
    return saved;
}

void TKvMainForm::AutoSave()
{
    const auto nextTime = qScopeGuard([this] { ApplyOptions(); });
    for (TKvProjForm* form : m_windows->Forms()) {
        const TKvProjBaseData& file = form->Project().BaseData();
        if (IsOpenForViewing(file) || file.IsReadOnly())
            continue;
        if (form->TakeAutoSaveQuestion()) {
            if (ConfirmOkCancel(u"自动保存时间到，您要保存项目[%1]吗？"_s.arg(file.FileName()), u"询问"_s))
                SaveProject(*form);
            form->ArmAutoSaveQuestion();
        } else if (!file.IsNew() && !file.IsKeepValuesFile()) {
            SetMainStatusProgress(0, u"自动保存"_s);
            SaveProject(*form);
        }
    }
    BackupSizeCheck();
}

bool TKvMainForm::CloseProject(TKvProject& project, Saving saving)
{
    TKvProjForm* form = m_windows->FormOf(project);
    if (!form) {
        m_workspace.Close(project);
        return true;
    }
    if (saving == Saving::Ask && !QueryClose(*form))
        return false;
    Close(*form);
    return true;
}

bool TKvMainForm::QueryClose(TKvProjForm& form)
{
    form.EndEditing();
    const bool checkWasShown = HideZeroQuantityCheck();
    const bool mayClose = m_workspace.QueryClose(form.Project());
    if (!mayClose && checkWasShown)
        ShowZeroQuantityCheck(form);
    return mayClose;
}

void TKvMainForm::Close(TKvProjForm& form)
{
    TKvProject& project = form.Project();
    const TKvProjBaseData& file = project.BaseData();
    if (const QString entry = RecentFileEntry(file);
        !entry.isEmpty() && QFile::exists(file.FileName()) && !IsOpenForViewing(file))
        AddRecentFile(entry);
    m_windows->Remove(form);
    m_workspace.Close(project);
    ReturnFreedMemoryIfMuch(); // a closed section leaves its tables and pages with the heap
}

bool TKvMainForm::SaveAndCloseAll()
{
    for (TKvProjForm* form : m_windows->Forms()) {
        TKvProjBaseData& file = form->Project().BaseData();
        bool saved = false;
        RunGuarded([&] {
            form->EndEditing();
            saved = file.IsNew() ? SaveProject(*form) : IsOpenForViewing(file) || file.Save();
        });
        if (!saved)
            return false;
        Close(*form);
    }
    return close();
}

} // namespace kovalt
