/*
 * Defines the apportionment commands and adds them to the command table as descriptions with
 * functions for enabling, visibility and running. The functions keep no state: each gets the
 * project frame and works on its project or its apportionment view. Changes made directly here are
 * wrapped in a named undo step, while executing is left to the view and its dialog.
 */
#include "views/apportionment/ft_commands.h"

#include "data/history/operation_manager.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/apportionment/ft_view.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"

namespace kovalt {
namespace {

// Budgets share out no costs: they have no apportionment page either.
bool OffersApportionment(ProjectFrame& frame)
{
    return !frame.Project().IsBudgetType();
}

// True when the apportionment page is in front, its view exists and a bill is current. The view is
// tested before the bill, and Execute relies on that test when it dereferences the view.
bool OnCurrentFTBill(ProjectFrame& frame)
{
    return frame.Project().ActiveView() == ProjectPage::Apportionment && frame.View<TKvFTView>() &&
           frame.Project().FTBillsData().GetCurrentFTBill();
}

void Execute(ProjectFrame& frame)
{
    frame.View<TKvFTView>()->ExecuteFT();
}

void CancelCurrent(ProjectFrame& frame)
{
    TKvFTBillsData& apportionment = frame.Project().FTBillsData();
    const TKvFTBillsRecord* bill = apportionment.GetCurrentFTBill();
    // The current bill is looked up again here, so running without one does nothing.
    if (!bill)
        return;
    // The step lasts to the end of the function and so spans both the cancelling and the new sums.
    // Its name is built before the bill is changed.
    const UndoStep step(frame.Project().OpManager(), u"取消分摊\"%1\""_s.arg(bill->Name()));
    apportionment.CancelFT(bill->ID());
    apportionment.RefreshDetailSums();
}

void CancelAll(ProjectFrame& frame)
{
    const UndoStep step(frame.Project().OpManager(), u"取消所有分摊"_s);
    frame.Project().FTBillsData().CancelAllFT();
}

} // namespace

void AddApportionmentCommands(CommandTable& table)
{
    table.AddForProject({
        {.id = u"actnExecFT",
         .caption = u"执行分摊"_s,
         .icon = u"distribute-horizontal"_s,
         .hint = u"将清单分摊到其它的清单项中"_s,
         .enabled = OnCurrentFTBill,
         .visible = OffersApportionment,
         .run = Execute},
        {.id = u"actnCancelFT",
         .caption = u"取消分摊"_s,
         .icon = u"edit-undo"_s,
         .enabled = OnCurrentFTBill,
         .visible = OffersApportionment,
         .run = CancelCurrent},
        {.id = u"actnCancelAllFT",
         .caption = u"取消所有分摊"_s,
         .icon = u"edit-clear-all"_s,
         .visible = OffersApportionment,
         .run = CancelAll},
    });
}

} // namespace kovalt
