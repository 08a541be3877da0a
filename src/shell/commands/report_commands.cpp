/*
 * Adds the reports command, which brings a project up to date, saves it and then shows its
 * reports. Rations without resources stop it before the save.
 */
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "projects/workspace.h"
#include "reporting/sources/report_amounts.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"
#include "views/rations/ration_checks.h"
#include "views/reports/reports_window.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

void OpenReports(TKvMainForm& window, TKvProjForm& form)
{
    // Runs on every way out, exceptions included. It is declared before the wait cursor and so
    // runs after that is gone. RunGuarded wraps the check because an exception leaving a guard's
    // destructor would end the program.
    const auto checkBackups = qScopeGuard([&window] { RunGuarded([&window] { window.BackupSizeCheck(); }); });
    const TKvWaitCursor wait;
    const bool calculate =
        UpdateAmountsForReports(form.Project(), form.GetWorkspace().Catalogue()) == FullCalculation::Due;
    if (calculate)
        form.CalculateAll();
    if (!form.Project().RationData().RationsWithoutResources().empty()) {
        if (!calculate) // which has listed them itself
            ShowNullRationCheck(form);
        return;
    }
    window.SaveProject(form);
    // A project still new after SaveProject gets no reports window.
    if (!form.Project().BaseData().IsNew())
        ShowReportsWindow(form);
}

} // namespace

void AddReportCommands(TKvMainForm& window)
{
    window.Commands().AddForProject(
        {{.id = u"actnReports",
          .caption = u"报表"_s,
          .icon = u"document-print-preview"_s,
          .run = [&window](ProjectFrame&) { OpenReports(window, *window.ActiveProjectForm()); }}});
}

} // namespace kovalt
