/*
 * Brings a project's amounts up to date before reports read them, either by gathering resource
 * quantities alone or by a full calculation. Settings, real-time calculation and the modified
 * state decide which. ReportAmounts repeats this while reports are in use, and the two free
 * functions serve the opening of the reports and single sections.
 */
#include "reporting/sources/report_amounts.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/management/node_operations.h"

#include <QFileInfo>

namespace kovalt {
namespace {

void GatherResources(TKvProject& project)
{
    project.SettleActiveView();
    project.ProjectGLJ().GatherAmounts();
}

void FollowEdits(TKvProject& project)
{
    const TKvWaitCursor wait;
    // Gathering is enough when totals are calculated in real time, the file keeps its values, or
    // the user has switched off calculating before reports.
    if (project.IsRealTimeCalc() || project.BaseData().IsKeepValuesFile() ||
        !GetConfigInfo().GetCalcBeforeShowReport()) {
        GatherResources(project);
        return;
    }
    const ProgressScope progress(100, u"造价计算，请稍候>>>"_s);
    // The calculation can be undone as one step; if it changed nothing, the step is cancelled and
    // leaves no empty entry.
    UndoStep step(project.OpManager(), u"造价计算"_s);
    project.SettleActiveView();
    project.Calculate();
    step.CancelIfEmpty();
}

} // namespace

ReportAmounts::ReportAmounts(TKvProject& project)
    : m_project(project)
    , m_savedAt(SavedAt())
{
}

QDateTime ReportAmounts::SavedAt() const
{
    return QFileInfo(m_project.BaseData().FileName()).lastModified();
}

// An automatic save leaves the project unmodified, and its amounts as old as they were.
void ReportAmounts::CatchUp()
{
    if (m_project.IsModified() || m_savedAt != SavedAt())
        FollowEdits(m_project);
    // Read after the work, as the mark for the next call. While the project stays modified, each
    // call does the work again.
    m_savedAt = SavedAt();
}

FullCalculation UpdateAmountsForReports(TKvProject& project, TManageProjects& catalogue)
{
    const int buildProjectId = project.BaseData().BuildProjectID();
    // This case comes first and ends in NotDue whatever the user answers: a refusal leaves the
    // amounts as they are.
    if (!project.IsBillsProject() && NeedsGatheredBase(catalogue, buildProjectId)) {
        if (AskYesNo(u"多分段汇总，需批量计算刷新金额，是否批量计算?"_s))
            catalogue.CalculateBuildProject(*catalogue.FindNode(buildProjectId));
    } else if (project.IsRealTimeCalc()) {
        project.SettleActiveView();
        project.ProjectGLJ().GatherAmounts();
    } else if (GetConfigInfo().GetCalcBeforeShowReport() || AskYesNo(u"进入报表界面前是否造价计算?"_s)) {
        // The question is put only when the setting is off, since the setting alone is enough to
        // call for the calculation.
        return FullCalculation::Due;
    }
    return FullCalculation::NotDue;
}

void UpdateSectionAmounts(TKvProject& section)
{
    // Even an unmodified section has its quantities gathered again; its totals are left as stored.
    if (section.IsModified())
        FollowEdits(section);
    else
        GatherResources(section);
}

} // namespace kovalt
