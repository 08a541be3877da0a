/*
 * Puts a library ration into whichever of the bills and apportionment pages is active. Adding and
 * inserting share one path: check the page and the lock, open an undo step, create the row and
 * make it current. Replacing runs the same checks but changes the code of the current row instead
 * of creating one.
 */
#include "model/rations/choosing/library_rations.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

bool ShowsBills(const TKvProject& project)
{
    return project.ActiveView() == ProjectPage::Bills;
}

bool ShowsApportionment(const TKvProject& project)
{
    return project.ActiveView() == ProjectPage::Apportionment;
}

// The lock counts only on the bills page, for a current bill that is locked while the unit price
// mode is 1; in every other case the check passes. A refusal shows a message, so this belongs in
// the actions and not in the Can... queries.
bool PassesLock(const TKvProject& project)
{
    const TKvBillsItem* bill = ShowsBills(project) ? project.BillsData().GetCurrentBill() : nullptr;
    if (!bill || project.Property().GetUnitPriceMode() != 1 || !bill->Record().Locked())
        return true;
    ShowHintMessage(u"锁定项不允许添加定额！"_s);
    return false;
}

void Add(TKvProject& project, const QString& code, const QString& caption, RationOptions options)
{
    if (!(ShowsBills(project) || ShowsApportionment(project)) || !PassesLock(project))
        return;
    // Filled in here for both callers, which leave libId unset. The options reach the bills page
    // only; the apportionment page is given just the code.
    options.libId = project.RationLibs().ActiveLibID();
    UndoStep step(project.OpManager(), caption);
    const TKvRationRecord* added = ShowsBills(project) ? project.RationData().AddRation(code, options)
                                                       : project.FTBillsData().AppendRationWithCode(code);
    // A null record means that no row was made, so the step is cancelled and leaves no empty entry
    // to undo.
    if (added)
        project.RationData().GotoRation(added->ID());
    else
        step.Cancel();
}

} // namespace

void AddLibraryRation(TKvProject& project, const QString& code, const QString& undoCaption)
{
    Add(project, code, undoCaption, {});
}

bool CanInsertLibraryRation(const TKvProject& project)
{
    // Inserting needs a row to stand before, so an empty list does not qualify.
    return ShowsBills(project) && project.RationData().lmvRations().RecordCount() > 0;
}

void InsertLibraryRation(TKvProject& project, const QString& code)
{
    Add(project, code, u"插入定额"_s + code, {.beforeCurrent = true});
}

bool CanReplaceByLibraryRation(const TKvProject& project)
{
    const TKvRationRecord* row = project.RationData().CurrentRation();
    return (ShowsBills(project) || ShowsApportionment(project)) && row && row->IsRation();
}

void ReplaceByLibraryRation(TKvProject& project, const QString& code)
{
    if (!CanReplaceByLibraryRation(project) || !PassesLock(project))
        return;
    if (ShowsBills(project))
        project.RationData().ReplaceRationCode(code, {.libId = project.RationLibs().ActiveLibID()});
    else
        project.FTBillsData().SetCurrentRationCode(code);
}

} // namespace kovalt
