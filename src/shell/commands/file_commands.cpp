/*
 * Fills the main window's command table with the file actions. Commands that need no project go in
 * through Add, while those for an open project go in through AddForProject, whose callbacks are
 * handed a ProjectFrame. The three save commands ignore that frame and ask the window for its
 * active form, so they need a project in front when they run. Saving passes through the workspace
 * or through the window's SaveProject, and apart from SaveAs it ends with BackupSizeCheck.
 */
#include "data/archive/database_archivers.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/management/restoring.h"
#include "projects/outside_files.h"
#include "projects/workspace.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/main_window/project_windows.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"

namespace kovalt {
namespace {

// In a section, a new one is proposed for the same construction project.
int ProposedBuildProject(TKvMainForm& window)
{
    // With no project in front there is no section to look up, and kNoNode is proposed instead.
    const TKvProject* inFront = window.ActiveProject();
    return inFront ? GetSectionBuildProjectID(window.GetWorkspace().Catalogue(), inFront->BaseData().FileName())
                   : kNoNode;
}

void Open(TKvMainForm& window)
{
    const auto choice = ChooseFileToOpen(
        {.folder = GetConfigInfo().GetProjectsPath(), .filter = GetFileDialogFilter(FileDialogKind::AllDataFiles)});
    // A cancelled dialog leaves the choice empty and nothing opens. What is opened is the path
    // BringIntoProjectsFolder returns, not the one chosen.
    if (choice)
        window.OpenProject(BringIntoProjectsFolder(choice->Path()));
}

bool CanSave(ProjectFrame& frame)
{
    // SaveAll asks this too, since it goes over the forms itself and no command state holds back a
    // project open for viewing.
    return !IsOpenForViewing(frame.Project().BaseData());
}

void Save(TKvMainForm& window)
{
    TKvProjForm& form = *window.ActiveProjectForm();
    // Editing ends before the save, so that a value still being typed can reach the project first.
    form.EndEditing();
    window.GetWorkspace().Save(form.Project());
    form.ArmAutoSaveQuestion();
    window.BackupSizeCheck();
}

void SaveAs(TKvMainForm& window)
{
    window.ActiveProjectForm()->EndEditing();
    window.GetWorkspace().SaveAs(*window.ActiveProject());
}

void SaveWithRestorePoint(TKvMainForm& window)
{
    {
        // The inner block destroys the progress object before the size check, so the progress
        // display covers the save alone.
        const ProgressScope progress(200, u"正在保存，请稍候>>>"_s);
        window.SaveProject(*window.ActiveProjectForm());
    }
    window.BackupSizeCheck();
}

void SaveAll(TKvMainForm& window)
{
    for (TKvProjForm* form : window.Windows().Forms()) {
        // Ends editing in viewed projects as well; only the save is held back by CanSave.
        form->EndEditing();
        if (CanSave(*form))
            window.SaveProject(*form);
    }
    window.BackupSizeCheck();
}

} // namespace

void AddFileCommands(TKvMainForm& window)
{
    // Closes the project of the frame it receives, which need not be the active one. Two commands
    // share it.
    const auto close = [&window](ProjectFrame& frame) { window.CloseProject(frame.Project()); };
    window.Commands().Add({
        {.id = u"actnNew",
         .caption = u"新建"_s,
         .shortcut = u"Ctrl+N"_s,
         .icon = u"document-new"_s,
         .run = [&window] { window.NewProject(ProposedBuildProject(window)); }},
        {.id = u"xbOpen",
         .caption = u"打开"_s,
         .shortcut = u"Ctrl+O"_s,
         .icon = u"document-open"_s,
         .run = [&window] { Open(window); }},
        {.id = u"actnSaveAllProjects",
         .caption = u"保存所有项目"_s,
         .icon = u"document-save-all"_s,
         .enabled = [&window] { return !window.Windows().Forms().isEmpty(); },
         .run = [&window] { SaveAll(window); }},
        {.id = u"xbExit", .caption = u"退出"_s, .icon = u"application-exit"_s, .run = [&window] { window.close(); }},
    });
    window.Commands().AddForProject({
        {.id = u"actnSave",
         .caption = u"保存"_s,
         .shortcut = u"Ctrl+S"_s,
         .icon = u"document-save"_s,
         .enabled = CanSave,
         .run = [&window](ProjectFrame&) { Save(window); }},
        {.id = u"actnSaveAs",
         .caption = u"另存为"_s,
         .icon = u"document-save-as"_s,
         .enabled = CanSave,
         .run = [&window](ProjectFrame&) { SaveAs(window); }},
        {.id = u"actnSaveRestore",
         .caption = u"保存并设置固定还原点"_s,
         .enabled = CanSave,
         .run = [&window](ProjectFrame&) { SaveWithRestorePoint(window); }},
        {.id = u"actnSetPassword",
         .caption = u"设置文件密码..."_s,
         .icon = u"document-encrypt"_s,
         .run = [](ProjectFrame& frame) { frame.Project().BaseData().Archiver().ChangePassword(); }},
        {.id = u"actnClose", .caption = u"关闭"_s, .icon = u"document-close"_s, .run = close},
        {.id = u"actnCloseProject", .caption = u"关闭"_s, .icon = u"document-close"_s, .run = close},
    });
}

} // namespace kovalt
