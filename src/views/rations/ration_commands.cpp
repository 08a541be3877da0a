/*
 * Registers the menu commands that deal with rations, quantity price items and equipment. Each
 * entry ties an ID and a caption to functions that tell whether it is enabled or checked and that
 * run it. Project commands receive the ProjectFrame they act on and reach the data through
 * RationsOf or the view through SubItems; the settings commands take no frame and change the
 * shared configuration. Work that calls a plain method of TKvRationData is wrapped by RationStep,
 * which makes it one step for undo.
 */
#include "views/rations/ration_commands.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "platform/strings.h"
#include "views/bills/bills_view.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"
#include "views/libraries/rations/batch_replace_dialog.h"
#include "views/rations/adjust/adjust_commands.h"
#include "views/rations/batch/batch_adjust_dialog.h"
#include "views/rations/batch/count_price_dialog.h"
#include "views/rations/batch/fee_kind_dialog.h"
#include "views/rations/equipment_rates_dialog.h"
#include "views/rations/ration_checks.h"
#include "views/rations/sub_item_view.h"

#include <QApplication>

namespace kovalt {
namespace {

using enum RationFilter;

TKvRationData& RationsOf(ProjectFrame& frame)
{
    return frame.Project().RationData();
}

bool OnRation(ProjectFrame& frame)
{
    // The page is tested first, so the sub-item view is not asked while another page is shown.
    return OnBillsPage(frame) && SubItems(frame).HasCurrentRation();
}

/// For a command that adds such rows: they must be among those listed.
std::function<bool(ProjectFrame&)> Lists(RationFilter kind)
{
    // The kind is captured by value, and the filter is read at each call, so the state follows a
    // change of the filter. AllButEquipment lets every kind pass, Equipment included: a new
    // equipment row is not listed then, and InsertEquipment switches the view to it.
    return [kind](ProjectFrame& frame) {
        const RationFilter listed = RationsOf(frame).FilterMode();
        return OnBillsPage(frame) && (listed == AllButEquipment || listed == kind);
    };
}

// Turns a method of TKvRationData that has no arguments into a command. The caption names the undo
// step, and both it and the method pointer are captured by value, since the function is kept in
// the table long after this call.
std::function<void(ProjectFrame&)> RationStep(const QString& caption, void (TKvRationData::*work)())
{
    return [caption, work](ProjectFrame& frame) {
        const TKvWaitCursor wait;
        // The step is opened before the work and lasts until the end of the function, so the
        // changes in between are gathered under one caption.
        UndoStep step(frame.Project().OpManager(), caption);
        (RationsOf(frame).*work)();
        // When the work changed nothing, for instance because there was no ration to delete, no
        // empty step is left for the user to undo.
        step.CancelIfEmpty();
    };
}

void InsertRow(ProjectFrame& frame, EmptyRowKind kind)
{
    // The bill is checked first; if it takes no entries, no row is inserted.
    if (CheckBillTakesEntries(frame.Project()))
        RationsOf(frame).InsertEmptyRow(kind);
}

void InsertEquipment(ProjectFrame& frame)
{
    // The view turns to equipment only after a row has really been inserted, so a refused
    // insertion leaves the list as it was.
    if (RationsOf(frame).InsertEmptyEquipment())
        SubItems(frame).ShowSubItems(Equipment);
}

bool OnLeafBill(ProjectFrame& frame)
{
    const TKvBillsItem* bill = frame.Project().BillsData().GetCurrentBill();
    // There may be no current bill, so the pointer is tested before IsLeaf.
    return OnBillsPage(frame) && bill && bill->IsLeaf();
}

void ClearEmptyRations(ProjectFrame& frame)
{
    // The question comes before RationStep, so declining it opens no undo step. RationStep only
    // builds the function; the trailing call with the frame runs it at once.
    if (ConfirmOkCancel(u"确定要删除所选节点下工程量为零的所有定额吗？"_s, u"询问"_s))
        RationStep(u"清理工程量=0的定额"_s, &TKvRationData::DeleteZeroQuantityRations)(frame);
}

void ToggleRationDetail()
{
    TKvConfigInfo& config = GetConfigInfo();
    // The setting must change before the views are told, because ApplyOptions receives no value
    // from here.
    config.SetShowRationDetail(!config.GetShowRationDetail());
    // The views are nested inside project windows, so the search runs over all widgets and not
    // just the top-level ones. It reaches the view of each open project.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* view = qobject_cast<TKvBillsSubItemView*>(widget))
            view->ApplyOptions();
    }
    config.Save();
}

/// A parent bill lists the rations of every bill below it, or none, in every project at once.
void ToggleGatheredRations()
{
    TKvConfigInfo& config = GetConfigInfo();
    config.SetNeedGatherRations(!config.GetNeedGatherRations());
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bills = qobject_cast<TKvBillsView*>(widget)) {
            TKvBillsData& data = bills->Project().BillsData();
            // The ID passed is the one that is already current. The reaction to a change of bill
            // thus runs again under the new setting, while the user stays on the same bill.
            data.CurrentBillChanged(data.GetCurrentBillID());
        }
    }
}

void ToggleAutoQDL()
{
    GetConfigInfo().SetAutoRationQDL(!GetConfigInfo().GetAutoRationQDL());
    GetConfigInfo().Save();
}

void AddRowCommands(CommandTable& table)
{
    // For rows of a kind, enabled comes from Lists with the same kind that run adds, and the two
    // must stay in step. Captions given to RationStep appear in the undo history, apart from the
    // menu captions, and may differ from them, as they do for the command that clears adjustments.
    table.AddForProject({
        {.id = u"actnInsertNullRation",
         .caption = u"插入定额"_s,
         .icon = u"edit-table-insert-row-above"_s,
         .enabled = Lists(Rations),
         .run = [](ProjectFrame& frame) { InsertRow(frame, EmptyRowKind::Ration); }},
        {.id = u"actnInsertNullCountPrice",
         .caption = u"插入数量单价"_s,
         .enabled = Lists(QuantityPriceItems),
         .run = [](ProjectFrame& frame) { InsertRow(frame, EmptyRowKind::QuantityPriceItem); }},
        {.id = u"actnSelectGLJCountPrice",
         .caption = u"选择工料机"_s,
         .enabled = Lists(QuantityPriceItems),
         .run = [](ProjectFrame& frame) { SubItems(frame).AddResourcesAsItems(PickedAs::QuantityPriceItems); }},
        {.id = u"actnInsertNullME",
         .caption = u"插入设备"_s,
         .icon = u"edit-table-insert-row-under"_s,
         .enabled = Lists(Equipment),
         .run = InsertEquipment},
        {.id = u"actnSelectEquipment",
         .caption = u"选择设备..."_s,
         .enabled = Lists(Equipment),
         .run = [](ProjectFrame& frame) { SubItems(frame).AddResourcesAsItems(PickedAs::Equipment); }},
        {.id = u"actnAutoCreateEquipment",
         .caption = u"自动建立设备"_s,
         .enabled = OnLeafBill,
         .run =
             [](ProjectFrame& frame) {
                 // The dereference relies on OnLeafBill, which enables the command only with a
                 // current bill.
                 RationsOf(frame).AutoCreateEquipment(*frame.Project().BillsData().GetCurrentBill());
             }},
        {.id = u"actnCopyRations",
         .caption = u"复制定额/数量单价"_s,
         .shortcut = u"Ctrl+Alt+C"_s,
         .enabled = [](ProjectFrame& frame) { return SubItems(frame).CanCopyRations(); },
         .run = [](ProjectFrame& frame) { SubItems(frame).CopyRations(); }},
        {.id = u"actnCopyDevices",
         .caption = u"复制设备"_s,
         .enabled = [](ProjectFrame& frame) { return SubItems(frame).CanCopyDevices(); },
         .run = [](ProjectFrame& frame) { SubItems(frame).CopyDevices(); }},
        {.id = u"actnRestoreRation",
         .caption = u"清空调整状态"_s,
         .icon = u"edit-clear"_s,
         .enabled = OnRation,
         .run = RationStep(u"清空定额调整"_s, &TKvRationData::ReapplyCurrentRation)},
        {.id = u"actnBatchReplaceRation",
         .caption = u"批量替换定额"_s,
         .enabled = OnRation,
         .run = [](ProjectFrame& frame) { ShowBatchReplace(&frame.Widget(), frame.Project()); }},
        {.id = u"actnBatchEditFeeKind",
         .caption = u"批量修改取费类别"_s,
         .enabled =
             [](ProjectFrame& frame) { return OnBillsPage(frame) && RationsOf(frame).lmvRations().RecordCount() > 0; },
         .run = ShowBatchFeeKindDialog},
        {.id = u"actnBatchRAdjust",
         .caption = u"批量定额调整"_s,
         .enabled =
             [](ProjectFrame& frame) {
                 // The current record may be null or an entry that is not a ration, such as a
                 // quantity price item; both leave the command disabled.
                 const TKvRationRecord* ration = RationsOf(frame).CurrentRation();
                 return OnRation(frame) && ration && ration->IsRation();
             },
         .run = ShowBatchRAdjustDialog},
        {.id = u"actnBatchCountPrice",
         .caption = u"批量调整数量单价"_s,
         .enabled = OnBillsPage,
         .run = ShowBatchCountPriceDialog},
        {.id = u"actnClearEmptyRation", .caption = u"清理工程量=0的定额"_s, .run = ClearEmptyRations},
        {.id = u"actnCalculateXS",
         .caption = u"计算所有分解系数"_s,
         .enabled = OnBillsPage,
         .run = RationStep(u"计算所有分解系数"_s, &TKvRationData::UpdateAllQuantityXS)},
        {.id = u"actnCalculateCurXS",
         .caption = u"计算本定额分解系数"_s,
         .enabled = [](ProjectFrame& frame) { return SubItems(frame).HasCurrentRow(); },
         .run = RationStep(u"计算本定额分解系数"_s, &TKvRationData::UpdateCurrentQuantityXS)},
    });
}

void AddViewCommands(CommandTable& table)
{
    // For the two switches, checked and run read the same state of the view, and run sets its
    // opposite, so no second copy of that state is kept here.
    table.AddForProject({
        {.id = u"actnShowRationAdjust",
         .caption = u"定额调整"_s,
         .icon = u"adjustlevels"_s,
         .enabled = [](ProjectFrame& frame) { return SubItems(frame).CanShowAdjustPane(); },
         .checked = [](ProjectFrame& frame) { return SubItems(frame).IsAdjustPaneShown(); },
         .run = [](ProjectFrame& frame) { SubItems(frame).ShowAdjustPane(!SubItems(frame).IsAdjustPaneShown()); }},
        {.id = u"actnLocateRation",
         .caption = u"定额反向定位"_s,
         .enabled = [](ProjectFrame& frame) { return OnBillsPage(frame) && SubItems(frame).CanLocateRation(); },
         .checked = [](ProjectFrame& frame) { return SubItems(frame).FollowsRation(); },
         .run = [](ProjectFrame& frame) { SubItems(frame).SetFollowsRation(!SubItems(frame).FollowsRation()); }},
        {.id = u"actnShowRationsZeroQuantity",
         .caption = u"检查定额/数量单价工程量 = 0"_s,
         .run = ShowZeroQuantityCheck},
        {.id = u"actnEditEquipmentFeeRates",
         .caption = u"批量调整设备..."_s,
         .run = [](ProjectFrame& frame) { ShowEquipmentRatesDialog(frame.Project(), &frame.Widget()); }},
    });
    // These settings hold for the whole program, so the entries go into the table without a
    // project and their functions take no frame. The tick is read from the configuration each time
    // it is asked for. Where open views depend on a setting, the toggle function also brings them
    // up to date.
    table.Add({
        {.id = u"actnShowRationDetail",
         .caption = u"显示定额费用明细"_s,
         .checked = [] { return GetConfigInfo().GetShowRationDetail(); },
         .run = ToggleRationDetail},
        {.id = u"actnGatherRations",
         .caption = u"父项显示所有子项定额"_s,
         .checked = [] { return GetConfigInfo().GetNeedGatherRations(); },
         .run = ToggleGatheredRations},
        {.id = u"actnAutoConvertAmount",
         .caption = u"是否自动转换定额工程量"_s,
         .checked = [] { return GetConfigInfo().GetAutoConvertAmount(); },
         .run = [] { GetConfigInfo().SetAutoConvertAmount(!GetConfigInfo().GetAutoConvertAmount()); }},
        {.id = u"actnAutoRationQDL",
         .caption = u"定额工程量自动填写QDL"_s,
         .icon = u"insert-link"_s,
         .checked = [] { return GetConfigInfo().GetAutoRationQDL(); },
         .run = ToggleAutoQDL},
    });
}

} // namespace

// Adds the three groups to the given table; the commands for adjusting a ration come from
// AddAdjustCommands.
void AddRationCommands(CommandTable& table)
{
    AddRowCommands(table);
    AddViewCommands(table);
    AddAdjustCommands(table);
}

} // namespace kovalt
