/*
 * Gives a batch of rations one fee kind. Targets turns the IDs into rows, either those very rows
 * or all rations that share a code with them. The rows are then written and recalculated inside an
 * undo step, before the bills that hold them.
 */
#include "model/rations/editing/batch_fee_kinds.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <QSet>

#include <vector>

namespace kovalt {

namespace {

std::vector<TKvRationRecord*> Targets(TKvRationData& rations, std::span<const int> rationIds, FeeKindReach reach)
{
    std::vector<TKvRationRecord*> targets;
    QSet<QString> codes;
    // An ID without a ration is skipped. Empty codes are not collected, since they would match
    // every row without a code.
    for (const int id : rationIds) {
        if (TKvRationRecord* row = rations.FindRation(id)) {
            if (reach == FeeKindReach::ChosenRows)
                targets.push_back(row);
            else if (!row->Code().isEmpty())
                codes.insert(row->Code());
        }
    }
    if (reach == FeeKindReach::SameCodeEverywhere) {
        const auto hasCode = [&codes](const TKvRationRecord& row) { return codes.contains(row.Code()); };
        targets = rations.lmsRations().Select(hasCode, u"BillsItemID").ToVector();
    }
    return targets;
}

} // namespace

void SetRationsFeeKind(TKvProject& project, std::span<const int> rationIds, int feeKind, FeeKindReach reach)
{
    TKvRationData& rations = project.RationData();
    const std::vector<TKvRationRecord*> targets = Targets(rations, rationIds, reach);
    if (targets.empty())
        return;
    const TKvWaitCursor wait;
    UndoStep step(project.OpManager(), u"批量修改定额取费类别"_s);
    std::vector<int> billIds;
    for (TKvRationRecord* row : targets) {
        // The null test matters when an unset field reads as the very number being set; without it
        // such a row would stay unset.
        if (row->GetFeeKind() != feeKind || row->IsNull(TKvRationRecord::Col::GetFeeKind))
            row->SetGetFeeKind(feeKind);
        // Looks only at the last bill noted, so it relies on the rows of a bill standing together:
        // rows of bills 5, 5, 7 give 5, 7.
        if (billIds.empty() || billIds.back() != row->BillsItemID())
            billIds.push_back(row->BillsItemID());
    }
    rations.CalculateRations(targets);
    if (project.IsRealTimeCalc())
        project.BillsData().RecalcBills(billIds);
    // When the rows had this fee kind already, the step may hold nothing and is dropped.
    step.CancelIfEmpty();
}

} // namespace kovalt
