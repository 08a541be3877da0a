/*
 * Puts two groups of commands into the table: those that are handed the frame of an open project,
 * and those that work on the catalogue or on the program as a whole. The conditions and actions
 * look up the catalogue and its selected node when they are called, so no node is held between
 * calls. They capture the main window, and in one case the table, by reference, so both must
 * outlive the commands.
 */
#include "views/manager/manager_commands.h"

#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/common/project_frame.h"
#include "views/gather/bid_grade_form.h"
#include "views/gather/cost_weights_form.h"
#include "views/manager/backups/backup_manager_dialog.h"
#include "views/manager/backups/deleted_projects_dialog.h"
#include "views/manager/backups/history_dialog.h"
#include "views/manager/properties/project_properties_dialog.h"

namespace kovalt {

void AddManagerCommands(CommandTable& commands, MainFrame& main)
{
    commands.AddForProject({
        {.id = u"actnProjectProporties",
         .caption = u"项目属性"_s,
         .icon = u"document-properties"_s,
         .run = ShowProjectProportiesForm},
        {.id = u"actnHistoryProjects",
         .caption = u"还原历史项目..."_s,
         .icon = u"view-history"_s,
         .run = [&main](ProjectFrame& frame) { ShowHistoryProjectsForm(main, frame.Project()); }},
    });

    // The written return type matters: without it the lambda would return the catalogue by value
    // instead of a reference to the one in the workspace.
    const auto catalogue = [&main]() -> TManageProjects& { return main.GetWorkspace().Catalogue(); };
    // The manager must be on show as well as a node selected. With no selection the node is null,
    // which is tested before its type is asked.
    const auto isBuildProjectSelected = [&main, catalogue] {
        const CatalogueNode* node = catalogue().Tree().GetSelectedNode();
        return main.IsManagerVisible() && node && node->IsBuildProject();
    };
    commands.Add({
        {.id = u"actnBackUpManager",
         .caption = u"清理还原点..."_s,
         .icon = u"edit-clear-history"_s,
         .run = [&main] { ShowBackUpManagerForm(&main.Widget()); }},
        {.id = u"actnFileRecycleBin",
         .caption = u"项目回收站"_s,
         .icon = u"user-trash"_s,
         .run = [&main, catalogue] { ShowDeletedProjectsForm(catalogue(), &main.Widget()); }},
        {.id = u"actnCalculateBP",
         .caption = u"造价计算"_s,
         .icon = u"accessories-calculator"_s,
         .enabled = isBuildProjectSelected,
         .run = [catalogue] { CalculateSelectedBuildProject(catalogue()); }},
        {.id = u"actnBidGrade",
         .caption = u"标段评分..."_s,
         .icon = u"rating"_s,
         .enabled = isBuildProjectSelected,
         .run =
             [&main, catalogue] {
                 // The node is looked up and tested again when the command runs, and only its ID
                 // goes on to the form. With no construction project selected, nothing opens.
                 const CatalogueNode* node = catalogue().Tree().GetSelectedNode();
                 if (node && node->IsBuildProject())
                     ShowBidGradeForm(catalogue(), node->ID(), &main.Widget());
             }},
        {.id = u"actnProjectAnalyse",
         .caption = u"费用项目权重分析表"_s,
         .icon = u"office-chart-pie"_s,
         .run =
             [&main, &commands, catalogue] {
                 // This command has no condition and needs no open project: without an active
                 // frame an empty file name is passed instead of the project's own.
                 const ProjectFrame* frame = commands.ActiveFrame();
                 ShowProjectAnalysis(catalogue(), frame ? frame->Project().BaseData().FileName() : QString(),
                                     &main.Widget());
             }},
    });
}

} // namespace kovalt
