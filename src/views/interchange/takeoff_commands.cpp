/*
 * Offers the takeoff file in three ways: importing it over the whole project, updating from it, or
 * comparing with it in the search view. Import and update hand the chosen file to a TtzslXMLPort,
 * which needs its project and file name set before it runs. The comparison is left to the search
 * view.
 */
#include "views/interchange/takeoff_commands.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"
#include "views/search/search_view.h"

namespace kovalt {
namespace {

const QString kTakeoffFilter = u"算量XML文件(*.XML)|*.XML"_s;

/// Bill 1 or a bill below it: the bills that a takeoff program measures.
bool OnMeasuredBill(ProjectFrame& frame)
{
    // The walk starts at the current bill itself and climbs through its parents, so a child of a
    // child of the building works also counts. With no current bill the loop does not run and the
    // answer is false.
    for (const TKvBillsItem* bill = frame.Project().BillsData().GetCurrentBill(); bill; bill = bill->Parent()) {
        if (bill->ID() == FixedBill::BuildingWorks)
            return true;
    }
    return false;
}

void UpdateFromTakeoff(ProjectFrame& frame)
{
    const std::optional<FileChoice> file = ChooseFileToOpen({.title = u"更新"_s, .filter = kTakeoffFilter});
    if (!file)
        return;
    // The step is opened only after a file has been chosen, so cancelling the dialog never touches
    // the history.
    UndoStep step(frame.Project().OpManager(), u"更新算量数据"_s);
    TtzslXMLPort port;
    port.SetProject(frame.Project());
    port.SetFileName(file->paths.front());
    UpdateOrTakeBack(port, step);
    // This comes after the update, when it is known whether the step holds anything.
    step.CancelIfEmpty();
}

void CompareWithTakeoff(ProjectFrame& frame)
{
    // The pane is brought up before its view is asked for. If the frame has no such view, nothing
    // is compared.
    frame.ShowToolPane(ToolPage::Search);
    if (TfrmSearchAndReplace* search = frame.View<TfrmSearchAndReplace>())
        search->CompareTakeoffXML();
}

} // namespace

void ImportQuantityXML(ProjectFrame& frame)
{
    // The question comes before the file dialog, because the import replaces all of the project's
    // data. Declining either one leaves the project as it was.
    if (!ConfirmOkCancel(u"导入将覆盖原项目中的所有数据，是否继续？"_s, u"询问"_s))
        return;
    const std::optional<FileChoice> file = ChooseFileToOpen({.filter = kTakeoffFilter});
    if (!file)
        return;
    TtzslXMLPort port;
    port.SetProject(frame.Project());
    port.SetFileName(file->paths.front());
    port.Import();
}

void AddTakeoffCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnImportXMLFile_DQ", .caption = u"导入算量XML文件"_s, .run = ImportQuantityXML},
        {.id = u"actnUpdateFromXML_DQ",
         .caption = u"更新当前选中项..."_s,
         .enabled = OnMeasuredBill,
         .run = UpdateFromTakeoff},
        {.id = u"actnCompareFromXML_DQ", .caption = u"对比当前选中项"_s, .run = CompareWithTakeoff},
    });
}

} // namespace kovalt
