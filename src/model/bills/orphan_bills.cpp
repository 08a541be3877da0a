/*
 * Finds the top-level nodes that have no record, describes the bills below them in tree order, and
 * then deletes nodes and records.
 */
#include "model/bills/orphan_bills.h"

#include "model/bills/bills_tree.h"

namespace kovalt {

namespace {

OrphanBill Describe(const TKvBillsRecord& bill, int depth)
{
    using Col = TKvBillsRecord::Col;
    return {depth,        bill.GetValue(Col::SerialNo).GetAsString(), bill.Code(), bill.Name(),
            bill.Units(), bill.GetValue(Col::Quantity).GetAsString()};
}

} // namespace

std::vector<OrphanBill> RemoveOrphans(TKvBillsTree& tree)
{
    // Collected first, since deleting a node changes the top level being walked.
    std::vector<TKvBillsItem*> placeholders;
    for (TKvBillsItem* item : tree.TopLevelNodes()) {
        if (!item->GetRecord())
            placeholders.push_back(item);
    }

    std::vector<OrphanBill> orphans;
    RecordRange<TKvBillsRecord> records;
    for (TKvBillsItem* placeholder : placeholders) {
        for (const TKvBillsItem* item : placeholder->Descendants()) {
            // Read while the node still exists, since the depth comes from its place in the tree.
            orphans.push_back(Describe(item->Record(), item->Level()));
            records.push_back(item->GetRecord());
        }
        placeholder->Delete(NodeRecords::Keep);
    }
    // The nodes are gone by now; only `records` still leads to these.
    for (TKvBillsRecord& record : records)
        record.Delete();
    return orphans;
}

} // namespace kovalt
