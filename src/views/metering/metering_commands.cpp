/*
 * Registers two commands and holds the steps behind them. The export asks for a file and writes
 * the JSON of the open project, while the check lets the user choose sections and a standard,
 * gathers them and shows the result. Both end without effect when their first dialog is cancelled.
 */
#include "views/metering/metering_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/progress.h"
#include "interchange/metering/gather_control.h"
#include "model/project/json_export.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/main_frame.h"
#include "views/common/project_frame.h"
#include "views/interchange/national_commands.h"
#include "views/metering/gather_data_form.h"
#include "views/metering/gather_select_form.h"

namespace kovalt {
namespace {

void ExportJson(ProjectFrame& frame)
{
    TKvProjBaseData& file = frame.Project().BaseData();
    const QString title = file.Property().GetBudgetProjectName();
    const auto choice = ChooseFileToSave({.title = u"导出JSON文件"_s,
                                          .folder = InterfaceFolder(),
                                          .fileName = title.isEmpty() ? QString() : SanitizeFileName(title),
                                          .filter = u"*.json|*.json"_s});
    if (!choice || choice->Path().isEmpty())
        return;
    // The extension is settled before the question about replacing, so that the question concerns
    // the very file that is written.
    const QString fileName = WithJsonExtension(choice->Path());
    if (!ConfirmReplaceFile(fileName))
        return;
    const TKvWaitCursor wait;
    ExportJSON(file, fileName);
    ShowFilesWritten(frame.Widget(), {fileName});
}

void CheckSections(MainFrame& main)
{
    // Declared before the dialogs because the result form keeps a reference to it and shows what
    // Run left there.
    TdsGatherControl control(main.GetWorkspace().Catalogue());
    TGatherSelectForm chooser(main.GetWorkspace().Catalogue(), &main.Widget());
    if (chooser.exec() != QDialog::Accepted)
        return;
    control.SetSources(chooser.SectionIDs(), chooser.StandardFileName());
    {
        const TKvWaitCursor wait;
        control.Run();
    }
    TGatherDataForm(control, &main.Widget()).exec();
}

} // namespace

// The main frame is captured by reference, so it must outlive the command. The check works from
// the workspace's catalogue, whereas ExportJson needs a ProjectFrame and is therefore added
// through AddForProject.
void AddMeteringCommands(CommandTable& commands, MainFrame& main)
{
    commands.Add({
        {.id = u"actnGatherDsData", .caption = u"检测标段清单一致性"_s, .run = [&main] { CheckSections(main); }},
    });
    commands.AddForProject({
        {.id = u"actnExpJSON_BillGLJQty", .caption = u"导出清单材料单位消耗(计量支付)..."_s, .run = ExportJson},
    });
}

} // namespace kovalt
