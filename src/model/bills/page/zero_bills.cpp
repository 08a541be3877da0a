/*
 * Finds bills without figures, marks them on their records and later deletes the ones whose IDs
 * are handed back. IsFound decides both what FindZeroBills reports and what ClearZeroBills may
 * still delete, so the list can grow old between the two calls. Setting and clearing marks runs
 * with the history paused, while the deletions share one undo step.
 */
#include "model/bills/page/zero_bills.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <algorithm>
#include <array>

namespace kovalt {

namespace {

// The fixed rows of the bills that hold no bill of their own to clear.
constexpr std::array kNeverListed = {5, 6, 7};
const QString kLumpSum = u"总额"_s;

bool IsZero(double value)
{
    // The test is made on the Currency value, so a remainder too small for Currency to hold counts
    // as zero.
    return Currency::FromFloat(value).IsZero();
}

bool HasNoFigures(const TKvProject& project, const TKvBillsRecord& bill, ZeroBillsScan scan)
{
    if (project.IsBudgetType()) {
        const bool noQuantity = IsZero(bill.DesignQuantity());
        return scan == ZeroBillsScan::Check ? noQuantity
                                            : noQuantity && IsZero(bill.DesignPrice()) && bill.TotalPrice().IsZero();
    }
    if (project.IsBillsProject()) {
        const bool noQuantity = IsZero(bill.Quantity());
        return scan == ZeroBillsScan::Check ? noQuantity
                                            : noQuantity && bill.UnitPrice().IsZero() && bill.TotalPrice().IsZero();
    }
    return false;
}

/// The clean-up says, in the hint of its list, that it leaves these alone.
bool IsPricedOtherwise(TKvProject& project, const TKvBillsItem& bill)
{
    return project.RationData().BillHasRows(bill.ID()) || bill.Record().Units().trimmed() == kLumpSum;
}

bool IsFound(TKvProject& project, const TKvBillsItem& bill, ZeroBillsScan scan)
{
    if (std::ranges::count(kNeverListed, bill.ID()) > 0 || bill.GetCode().isEmpty())
        return false;
    if (!HasNoFigures(project, bill.Record(), scan))
        return false;
    // Rows of its own or the lump-sum unit spare a bill in a clean-up if it is a leaf. A parent
    // without figures is found regardless; it gets the mark, but FindZeroBills leaves it out of
    // the list.
    return scan == ZeroBillsScan::Check || !bill.IsLeaf() || !IsPricedOtherwise(project, bill);
}

} // namespace

std::vector<int> FindZeroBills(TKvProject& project, ZeroBillsScan scan)
{
    const TKvWaitCursor wait;
    const HistoryPause unrecorded(project.OpManager());
    std::vector<int> listed;
    for (const TKvBillsItem* item : project.BillsTree().Nodes()) {
        if (!IsFound(project, *item, scan))
            continue;
        if (!item->Record().DeleteForZero())
            item->Record().SetDeleteForZero(true);
        if (item->IsLeaf())
            listed.push_back(item->ID());
    }
    return listed;
}

void IgnoreZeroBills(TKvProject& project, std::span<const int> billIds)
{
    const HistoryPause unrecorded(project.OpManager());
    for (const int id : billIds) {
        // An ID that is no longer in the tree gives null, and the loop ends before it starts.
        for (TKvBillsItem* item = project.BillsTree().FindItem(id); item; item = item->Parent()) {
            if (item->Record().DeleteForZero())
                item->Record().SetDeleteForZero(false);
        }
    }
}

int ClearZeroBills(TKvProject& project, std::span<const int> billIds)
{
    const TKvWaitCursor wait;
    TKvBillsTree& tree = project.BillsTree();
    const UndoStep step(project.OpManager(), u"清理数量和单价为0的"_s + project.GetItemCaption());
    int deleted = 0;
    for (const int id : billIds) {
        TKvBillsItem* bill = tree.FindItem(id);
        // The tree is asked again for each ID because an earlier deletion may have taken the bill
        // along. If a parent and then its child are listed, the child is gone at its turn and the
        // result is 1, not 2.
        if (bill && IsFound(project, *bill, ZeroBillsScan::CleanUp) && bill->MakeCurrent() && tree.DeleteNode(bill))
            ++deleted;
    }
    return deleted;
}

} // namespace kovalt
