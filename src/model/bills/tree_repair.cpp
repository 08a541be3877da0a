/*
 * Reports the bills that a damaged file had misplaced or given a shared ID, and repairs the tree
 * if the user agrees. It relies on what the tree noted while loading, so it has to run after that.
 */
#include "model/bills/tree_repair.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_tree.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

QString Describe(const TKvBillsRecord& bill)
{
    return bill.Code().isEmpty() ? bill.Name() : bill.Code() + u' ' + bill.Name();
}

QString Section(const QString& title, const QStringList& bills)
{
    // A list without bills gives no text at all, so its heading does not show up in the question.
    return bills.isEmpty() ? QString() : u'\n' + title + u'\n' + bills.join(u'\n') + u'\n';
}

} // namespace

bool RepairBillsTree(TKvBillsTree& tree, const std::function<int()>& newBillId)
{
    QStringList misplaced;
    const std::vector<int>& inRings = tree.RingIDs();
    for (const TKvBillsItem* item : tree.Nodes()) {
        if (std::ranges::count(inRings, item->ID()) > 0)
            misplaced << Describe(item->Record());
    }
    QStringList sharingAnId;
    for (const TlmDataRecord* record : tree.DuplicateRecords())
        sharingAnId << Describe(static_cast<const TKvBillsRecord&>(*record));
    if (misplaced.isEmpty() && sharingAnId.isEmpty())
        return false;

    const QString text = u"清单树结构已损坏。\n"_s + Section(u"以下清单的上级或前后顺序互相矛盾："_s, misplaced) +
                         Section(u"以下清单与其他清单的ID相同，将另行编号："_s, sharingAnId) +
                         u"\n要检查树结构并自动修复吗？"_s;
    // A refusal leaves the tree as loaded and returns false, the same answer as for a sound tree.
    if (!ConfirmOkCancel(text, u"询问"_s))
        return false;
    tree.CheckAndRepair();
    tree.RenumberDuplicates(newBillId);
    return true;
}

} // namespace kovalt
