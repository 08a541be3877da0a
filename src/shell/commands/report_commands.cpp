#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "projects/workspace.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"
#include "views/rations/ration_checks.h"
#include "views/reports/reports_window.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

bool GathersAcrossSections(const TManageProjects& catalogue, int buildProjectId)
{
    constexpr int kOnGatheredBase = 1;
    return catalogue.ListBuildProjectFiles(buildProjectId).size() > 1 &&
           (catalogue.GetGatherOtherFeeMode(buildProjectId) == kOnGatheredBase ||
            catalogue.GetSiteConstructType(buildProjectId) == kOnGatheredBase);
}

/// True after the window's full calculation, which lists the rations without content itself.
bool UpdateAmounts(TKvProjForm& form)
{
    TKvProject& project = form.Project();
    TManageProjects& catalogue = form.GetWorkspace().Catalogue();
    const int buildProjectId = project.BaseData().BuildProjectID();
    if (!project.IsBillsProject() && GathersAcrossSections(catalogue, buildProjectId)) {
        if (AskYesNo(u"多分段汇总，需批量计算刷新金额，是否批量计算?"_s))
            catalogue.CalculateBuildProject(*catalogue.FindNode(buildProjectId));
    } else if (project.IsRealTimeCalc()) {
        project.SettleActiveView();
        project.ProjectGLJ().GatherAmounts();
    } else if (GetConfigInfo().GetCalcBeforeShowReport() || AskYesNo(u"进入报表界面前是否造价计算?"_s)) {
        form.CalculateAll();
        return true;
    }
    return false;
}

void OpenReports(TKvMainForm& window, TKvProjForm& form)
{
    const auto checkBackups = qScopeGuard([&window] { RunGuarded([&window] { window.BackupSizeCheck(); }); });
    const TKvWaitCursor wait;
    const bool checked = UpdateAmounts(form);
    if (!form.Project().RationData().RationsWithoutResources().empty()) {
        if (!checked)
            ShowNullRationCheck(form);
        return;
    }
    window.SaveProject(form);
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
