/*
 * Fills the command table with the commands of the resource page and chooses which of them each
 * grid's context menu offers. A command is an id with handlers that receive the project frame and
 * fetch the model and the page from it on each call, so nothing is kept here between calls.
 * Several run handlers dereference the current record and rely on their enabled handler having
 * found one. Menus name commands by id, so an id changed in a table has to change in
 * AttachResourceMenu as well.
 */
#include "views/resources/resource_commands.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/editing/route_editing.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "model/resources/resource_merging.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/manager/dialogs/related_file_chooser.h"
#include "views/resources/dialogs/material_dialogs.h"
#include "views/resources/resource_grid.h"
#include "views/resources/resource_view.h"

namespace kovalt {
namespace {

const QString kNotice = u"注意"_s;

TProjectGLJ& Resources(ProjectFrame& frame)
{
    return frame.Project().ProjectGLJ();
}

TMaterialData& Materials(ProjectFrame& frame)
{
    return Resources(frame).MaterialData();
}

// Dereferences the view at once, so the frame must have a resource page when this is called.
TKvFrmGLJGatherView& Page(ProjectFrame& frame)
{
    return *frame.View<TKvFrmGLJGatherView>();
}

/// The resource in the grid's current row, while the page is in front.
const TKvProjectGLJRecord* ShownResource(ProjectFrame& frame)
{
    // Null on any other page turns off the commands that act on the visible row, even though the
    // project still has a current resource. The page is asked for its grid only after this test.
    if (frame.Project().ActiveView() != ProjectPage::Resources)
        return nullptr;
    const ResourceGrid& grid = Page(frame).Grid();
    return grid.Adapter().RecordAtRow<TKvProjectGLJRecord>(grid.GetCurrentRow());
}

// The model answers for its current record whichever page is open. The first test adds that the
// user can see that record.
bool IsOnCalcMaterial(ProjectFrame& frame)
{
    return ShownResource(frame) && Resources(frame).IsCurrentCalcMaterial();
}

bool HasMaterials(ProjectFrame& frame)
{
    return Materials(frame).lmvMtPrice().RecordCount() > 0;
}

void EditMaterialData(ProjectFrame& frame)
{
    TMaterialData& materials = Materials(frame);
    // Opened before the dialog, so that changes made while it is open and the standard applied
    // afterwards form one undo step. If the dialog is dismissed, the step is dropped when it holds
    // nothing.
    UndoStep step(frame.Project().OpManager(), u"统一设置材料计算数据"_s);
    if (const auto id =
            ShowMaterialDataDialog(materials, frame.Project().Property().GetMtDataFileID(), &frame.Widget()))
        ApplyMaterialStandard(materials, *id);
    else
        step.CancelIfEmpty();
}

void AdjustRationCoefficients(ProjectFrame& frame, MaterialSide side)
{
    // Both a side without coefficients and a dismissed dialog end as an empty optional, so
    // coefficients are written only after a confirmed edit. The same side is used to read and to
    // write.
    const auto coefs = Materials(frame).GetRationCoefs(side);
    if (const auto edited = coefs ? ShowMaterialXSDialog(*coefs, &frame.Widget()) : std::nullopt)
        SetRationCoefs(Materials(frame), side, *edited);
}

void AddRegionalFreight(ProjectFrame& frame)
{
    // A negative id means that no calculated material is current, so the freight row would have
    // nothing to belong to. The command has no enabled handler, which is why the user is told
    // here.
    if (Materials(frame).CurrentMaterialID() < 0) {
        ShowWarningMessage(u"请先添加计算材料，再添加运费计算项。"_s);
        return;
    }
    const auto entry = ShowNeiMengTransDialog(&frame.Widget());
    if (!entry)
        return;
    // A zero distance ends the command before the undo step is opened, so the history gets no
    // entry for it.
    if (entry->length.IsZero()) {
        ShowHintMessage(u"运距为0，不计算运价。"_s);
        return;
    }
    // The step lasts until the end of the function and so encloses the added row.
    const UndoStep step(frame.Project().OpManager(), u"内蒙古运费计算"_s);
    Materials(frame).AddRegionalFreightRow(entry->locations, entry->materialType, entry->length);
}

void SaveCurrentToUserLib(ProjectFrame& frame)
{
    // Needs a current record, which the enabled handler of actnSaveGLJToGLJLib checks. The
    // reference is read again after saving, to fill in the message.
    const TKvProjectGLJRecord& resource = *Resources(frame).CurrentRecord();
    const bool saved = Resources(frame).SaveCurrentToUserLib();
    // The result only selects the text. Code 1001 with the name 水泥 gives [1001 - 水泥] in either
    // message, as saved or as already present.
    ShowHintMessage((saved ? u"已保存[%1 - %2]到新工料机库。"_s : u"新工料机库中已有[%1 - %2]。"_s)
                        .arg(resource.Code(), resource.Name()));
}

void SaveAllToUserLib(ProjectFrame& frame)
{
    // The count chooses the message: 3 reports three updated resources, 0 says that there was
    // nothing to update.
    const int count = Resources(frame).SaveAllToUserLib();
    ShowHintMessage(count > 0 ? u"已更新%1条新工料机。"_s.arg(count) : u"没有需要更新的新工料机。"_s);
}

void SelectUnitPriceFile(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    TManageProjects& catalogue = frame.GetWorkspace().Catalogue();
    const auto fileName = BrowseRelaFile(catalogue, project.BaseData().BuildProjectPath(), RelatedFileType::UnitPrice,
                                         project.UnitPriceLib().FileName(), &frame.Widget());
    // The question is asked only once a file has been picked, and the project is left alone unless
    // the answer is Ok, because the change recalculates the cost.
    if (fileName && WarningMessageBox(u"将以所选单价文件内的单价重新计算造价，确定吗？"_s, kNotice,
                                      Buttons::OkCancel) == Answer::Ok)
        ChooseUnitPriceFile(project, *fileName);
}

void RestoreFromUnitPriceFile(ProjectFrame& frame)
{
    using MaterialData = TKvProjectUnitPriceLib::MaterialData;
    const Answer answer =
        WarningMessageBox(u"将以所选单价文件内的单价重新计算造价，是否保留原有材料计算数据？\n"
                          "请注意：选择“是”将保留原有材料计算数据，选择“否”则以单价文件内的材料计算数据替换。"_s,
                          kNotice, Buttons::YesNoCancel);
    // Three outcomes: Yes takes the prices and keeps the project's material calculation data, No
    // replaces that data from the file as well, and Cancel changes nothing.
    if (answer != Answer::Cancel)
        RestoreBudgetPrices(frame.Project(), answer == Answer::Yes ? MaterialData::Keep : MaterialData::TakeFromFile);
}

void ExportUnitPriceFile(ProjectFrame& frame)
{
    const auto choice = ChooseFileToSave({.title = u"导出文件"_s,
                                          .folder = GetConfigInfo().GetUnitPricePath(),
                                          .filter = GetFileDialogFilter(FileDialogKind::UnitPrice)});
    if (!choice)
        return;
    QString fileName = choice->Path();
    // The extension is settled before the question about replacing, so that the question concerns
    // the name that will really be written.
    EnsureFileExt(fileName, kUnitPriceExt);
    // The order matters: refusing to replace the file also skips saving the project. The export
    // goes on only after a successful save.
    if (!ConfirmReplaceFile(fileName) || !frame.GetWorkspace().Save(frame.Project()))
        return;
    // Created after the last question, so the wait cursor covers the export and not the dialogs.
    const TKvWaitCursor wait;
    if (frame.Project().UnitPriceLib().ExportFile(fileName))
        ShowFilesWritten(frame.Widget(), {fileName});
}

// Commands for calculated materials, their transport and their places of supply. The two
// coefficient commands share a caption but differ in the side they pass, and each is enabled by
// the current record of its own ration view. Adding needs a visible resource that is a material,
// while deleting and calculating need one that is already being calculated.
void AddMaterialCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnAddCalcMaterial",
         .caption = u"添加计算材料"_s,
         .icon = u"list-add"_s,
         .enabled = [](ProjectFrame& frame) { return ShownResource(frame) && Resources(frame).IsCurrentMaterial(); },
         .run = [](ProjectFrame& frame) { Page(frame).AddCalcMaterials(); }},
        {.id = u"actnDelCalcMaterial",
         .caption = u"删除计算材料"_s,
         .icon = u"list-remove"_s,
         .enabled = IsOnCalcMaterial,
         .run = [](ProjectFrame& frame) { Page(frame).DeleteCalcMaterials(); }},
        {.id = u"actnCalcMaterial",
         .caption = u"计算当前材料"_s,
         .enabled = IsOnCalcMaterial,
         .run = [](ProjectFrame& frame) { Page(frame).CalcMaterials(); }},
        {.id = u"actnEditMtDatas", .caption = u"统一设置材料数据"_s, .enabled = HasMaterials, .run = EditMaterialData},
        {.id = u"actnSaveMtTransLocations",
         .caption = u"保存运输起讫地点"_s,
         .enabled = [](ProjectFrame& frame) { return Materials(frame).lmvMtTransPrice().CurrentRecord() != nullptr; },
         .run = [](ProjectFrame& frame) { SaveCurrentRouteAsking(Materials(frame)); }},
        {.id = u"actnAdjustTransXS",
         .caption = u"定额乘系数调整"_s,
         .enabled = [](ProjectFrame& frame) { return Materials(frame).lmvMtTransRations().CurrentRecord() != nullptr; },
         .run = [](ProjectFrame& frame) { AdjustRationCoefficients(frame, MaterialSide::Transport); }},
        {.id = u"actnAdjustOrgXS",
         .caption = u"定额乘系数调整"_s,
         .enabled = [](ProjectFrame& frame) { return Materials(frame).lmvMtOrgRations().CurrentRecord() != nullptr; },
         .run = [](ProjectFrame& frame) { AdjustRationCoefficients(frame, MaterialSide::Origin); }},
        {.id = u"actnBatchAddMtTransLocations",
         .caption = u"成批添加运输起讫地点..."_s,
         .enabled = HasMaterials,
         .run = [](ProjectFrame& frame) { ShowLoadMTTransDialog(Materials(frame), &frame.Widget()); }},
        {.id = u"actnSetMtTransLocations",
         .caption = u"维护运输起讫地点..."_s,
         .run = [](ProjectFrame& frame) { ShowMtTransInfoDialog(Materials(frame), &frame.Widget()); }},
        {.id = u"actnBatchAddMtOrgPrice",
         .caption = u"成批添加供应地点"_s,
         .enabled = HasMaterials,
         .run = [](ProjectFrame& frame) { ShowMtOrgBatchAddDialog(Materials(frame), &frame.Widget()); }},
        {.id = u"actnNeiMengTransPrice", .caption = u"内蒙古运费计算"_s, .run = AddRegionalFreight},
    });
}

// Commands for the resource list as a whole. The three check commands read their tick from the
// same property that their run handler inverts, so tick and state cannot drift apart. Locating
// dereferences the shown resource and depends on its enabled handler; it passes the code on as a
// QString of its own.
void AddListCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnCalcElectricity",
         .caption = u"计算综合电价"_s,
         .run = [](ProjectFrame& frame) { ShowElectricityCalcDialog(Resources(frame), &frame.Widget()); }},
        {.id = u"actnPriceMinusTax",
         .caption = u"材料除税"_s,
         .run = [](ProjectFrame& frame) { ShowPriceMinusTaxDialog(Resources(frame), &frame.Widget()); }},
        {.id = u"actnCalcAllGLJ",
         .caption = u"计算所有工料机"_s,
         .run = [](ProjectFrame& frame) { CalcAllResources(frame.Project()); }},
        {.id = u"actnCheckDuplicateGLJ",
         .caption = u"检查重复工料机"_s,
         .run = [](ProjectFrame& frame) { MergeDuplicateResources(Resources(frame)); }},
        {.id = u"actnSaveGLJToGLJLib",
         .caption = u"保存当前新工料机"_s,
         .enabled = [](ProjectFrame& frame) { return ShownResource(frame) && Resources(frame).IsCurrentNew(); },
         .run = SaveCurrentToUserLib},
        {.id = u"actnSaveAllGLJToGLJLib",
         .caption = u"保存所有新工料机"_s,
         .enabled = [](ProjectFrame& frame) { return Resources(frame).lmvProjectGLJ().RecordCount() > 0; },
         .run = SaveAllToUserLib},
        {.id = u"actnLocateGLJInMainView",
         .caption = u"定位至造价书"_s,
         .icon = u"go-jump"_s,
         .enabled = [](ProjectFrame& frame) { return ShownResource(frame) != nullptr; },
         .run = [](ProjectFrame& frame) { frame.LocateByGLJCode(QString(ShownResource(frame)->Code())); }},
        {.id = u"actnShowZeroPrice",
         .caption = u"检查预算价=0"_s,
         .checked = [](ProjectFrame& frame) { return Page(frame).Grid().ShowZeroPrice(); },
         .run = [](ProjectFrame& frame) { Page(frame).Grid().SetShowZeroPrice(!Page(frame).Grid().ShowZeroPrice()); }},
        {.id = u"actnShowPriceEquaBase",
         .caption = u"检查预算价=定额价"_s,
         .checked = [](ProjectFrame& frame) { return Page(frame).Grid().ShowPriceEquaBase(); },
         .run =
             [](ProjectFrame& frame) {
                 ResourceGrid& grid = Page(frame).Grid();
                 // Inverts what the checked handler reports: an unticked command reads false and
                 // sets true, and the grid repaints itself.
                 grid.SetShowPriceEquaBase(!grid.ShowPriceEquaBase());
             }},
        {.id = u"actnShowUsedGLJOnly",
         .caption = u"显示已用工料机"_s,
         .icon = u"view-filter"_s,
         .checked = [](ProjectFrame& frame) { return Resources(frame).HideUnused(); },
         .run = [](ProjectFrame& frame) { Resources(frame).SetHideUnused(!Resources(frame).HideUnused()); }},
    });
}

// None of these has an enabled handler. Each run handler asks the user first and stops when the
// answer is to cancel.
void AddFileCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnSelectUnitPriceFile",
         .caption = u"选择单价文件"_s,
         .icon = u"document-open"_s,
         .run = SelectUnitPriceFile},
        {.id = u"actnRestoreBudgetPrice",
         .caption = u"还原预算价"_s,
         .icon = u"document-revert"_s,
         .run = RestoreFromUnitPriceFile},
        {.id = u"actnExportUnitPriceFile",
         .caption = u"导出单价文件"_s,
         .icon = u"document-export"_s,
         .run = ExportUnitPriceFile},
    });
}

} // namespace

// Registers the ids that the context menus below refer to. One of them, actnAddCalcMaterial, is
// also run by the resource grid on a double click.
void AddResourceCommands(CommandTable& commands)
{
    AddMaterialCommands(commands);
    AddListCommands(commands);
    AddFileCommands(commands);
}

// Each case returns, and there is no default, so a compiler that checks switches over enums can
// point out a new ResourceMenu value without a menu.
void AttachResourceMenu(CommandTable& commands, QWidget& grid, ResourceMenu menu)
{
    constexpr QStringView kCopy = u"actnGridCopy";
    constexpr QStringView kPaste = u"actnGridPaste";
    constexpr QStringView kInsert = u"actnGridInsert";
    constexpr QStringView kDelete = u"actnGridDelete";
    switch (menu) {
    case ResourceMenu::Resources:
        // The resource list offers neither insert nor delete. The entries for calculated materials
        // act on the grid's current row or selection, and the last group holds the highlights and
        // the search for duplicates.
        return commands.AttachMenu(grid, {kCopy, kPaste, kSeparator, u"actnAddCalcMaterial", u"actnDelCalcMaterial",
                                          u"actnCalcMaterial", u"actnCalcElectricity", u"actnCalcAllGLJ", kSeparator,
                                          u"actnLocateGLJInMainView", kSeparator, u"actnSaveGLJToGLJLib",
                                          u"actnSaveAllGLJToGLJLib", kSeparator, u"actnShowZeroPrice",
                                          u"actnShowPriceEquaBase", u"actnCheckDuplicateGLJ"});
    // Rows can be deleted here but not inserted. The batch commands add places to materials that
    // are already listed.
    case ResourceMenu::Materials:
        return commands.AttachMenu(grid, {kCopy, kPaste, kDelete, kSeparator, u"actnEditMtDatas",
                                          u"actnBatchAddMtTransLocations", u"actnBatchAddMtOrgPrice"});
    case ResourceMenu::TransRows:
        return commands.AttachMenu(grid, {kCopy, kPaste, kSeparator, kInsert, kDelete, kSeparator,
                                          u"actnSaveMtTransLocations", u"actnBatchAddMtTransLocations",
                                          u"actnSetMtTransLocations", kSeparator, u"actnNeiMengTransPrice"});
    case ResourceMenu::OrgRows:
        return commands.AttachMenu(
            grid, {kCopy, kPaste, kSeparator, kInsert, kDelete, kSeparator, u"actnBatchAddMtOrgPrice"});
    // The ration menus differ only in the last id. Since both commands have the same caption, a
    // mix-up would not show in the menu, yet it would adjust the other side's coefficients.
    case ResourceMenu::TransRations:
        return commands.AttachMenu(grid, {kCopy, kPaste, kDelete, kSeparator, u"actnAdjustTransXS"});
    case ResourceMenu::OrgRations:
        return commands.AttachMenu(grid, {kCopy, kPaste, kDelete, kSeparator, u"actnAdjustOrgXS"});
    case ResourceMenu::Machines:
        return commands.AttachMenu(grid, {kCopy, kPaste});
    }
}

} // namespace kovalt
