/*
 * Translates a row and a paste position into the target and the replace flag that the recycle
 * bin's Restore expects. The undo step is opened before the place is worked out, because that may
 * already add an empty bill. A failed restore cancels the step, which covers that bill as well.
 */
#include "model/recycle/restore_place.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/recycle/recycle_bin.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

struct Place
{
    TKvBillsItem* target = nullptr;
    /// The target is a new empty bill, which the restored one replaces.
    bool replace = false;
};

TKvBillsItem* AddEmptyBill(TKvProject& project, int parentId, int nextSiblingId)
{
    return project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), parentId, nextSiblingId);
}

Place PlaceOf(TKvProject& project, TKvBillsItem& row, PastePosition position)
{
    switch (position) {
    case PastePosition::Before:
        // A restored bill follows its target, so "before B" in the order A, B means after A.
        // Before A there is nothing to follow, and an empty bill is made there to be replaced.
        if (TKvBillsItem* previous = row.PrevSibling())
            return {previous};
        return {AddEmptyBill(project, row.ParentID(), row.ID()), true};
    case PastePosition::Child:
        if (row.HasOwnRations()) {
            ShowErrorMessage(u"该清单下套有定额，不允许插入子项。"_s);
            return {};
        }
        // Following the last child makes the restored bill the new last child.
        if (TKvBillsItem* last = row.LastChild())
            return {last};
        return {AddEmptyBill(project, row.ID(), kNoNode), true};
    case PastePosition::After:
    case PastePosition::TextOnly:
        break;
    }
    return {&row};
}

} // namespace

bool RestoreRecycledBill(TKvProject& project, const QString& path, TKvBillsItem& row, PastePosition position)
{
    UndoStep step(project.OpManager(), u"还原节点"_s);
    const Place place = PlaceOf(project, row, position);
    if (place.target && project.RecycleBin().Restore(path, *place.target, {.replace = place.replace}))
        return true;
    step.Cancel();
    return false;
}

} // namespace kovalt
