#include "model/search/resource_uses.h"

#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"

namespace kovalt {
namespace {

// Keeps the keys of ration rows apart from those of bills.
constexpr int kRationKeyOffset = 10'000'000;

struct Row
{
    const TKvBillsItem* bill;
    const TKvRationRecord* ration = nullptr;
    int nextSiblingKey = kNoNode;

    int Key() const { return ration ? ration->ID() + kRationKeyOffset : bill->ID(); }
    int ParentKey() const { return ration ? bill->ID() : bill->ParentID(); }
    auto Order() const { return std::tuple(bill->FlatIndex(), ration != nullptr, ration ? ration->SerialNo() : 0); }
};

std::vector<Row> CollectRows(TKvProject& project, int resourceId)
{
    std::set<int> rationIds;
    for (const auto& ids :
         {project.GLJData().GetRationIDsUsingGLJ(resourceId), project.RationData().GetItemIDsByGLJ(resourceId)})
        rationIds.insert(ids.begin(), ids.end());

    std::vector<Row> rows;
    QSet<int> listedBills;
    for (const int id : rationIds) {
        const TKvRationRecord* ration = project.RationData().FindRation(id);
        const TKvBillsItem* bill =
            ration && !ration->IsApportioned() ? project.BillsTree().FindItem(ration->BillsItemID()) : nullptr;
        if (bill)
            rows.push_back({bill, ration});
        for (; bill && !listedBills.contains(bill->ID()); bill = bill->Parent()) {
            listedBills.insert(bill->ID());
            rows.push_back({bill});
        }
    }
    std::ranges::stable_sort(rows, {}, &Row::Order);
    return rows;
}

void LinkSiblings(std::vector<Row>& rows)
{
    QHash<int, Row*> lastChildOf;
    for (Row& row : rows) {
        if (Row* before = std::exchange(lastChildOf[row.ParentKey()], &row))
            before->nextSiblingKey = row.Key();
    }
}

void FillUse(ResourceUse& use, const Row& row)
{
    use.SetID(row.Key());
    use.SetParentID(row.ParentKey());
    use.SetNextSiblingID(row.nextSiblingKey);
    use.SetBillsItemID(row.bill->ID());
    use.SetIsRation(row.ration != nullptr);
    if (row.ration) {
        use.SetRationID(row.ration->ID());
        use.SetCode(row.ration->Code());
        use.SetName(row.ration->Name());
        use.SetUnitPrice(row.ration->BuildingUnitPrice());
        return;
    }
    const TKvBillsRecord& bill = row.bill->Record();
    use.SetCode(bill.B_Code().isEmpty() ? bill.Code() : bill.B_Code());
    use.SetName(bill.Name());
    if (bill.UnitPrice() != Currency{})
        use.SetUnitPrice(bill.UnitPrice());
}

} // namespace

void FillResourceUses(ResultList<ResourceUse>& list, TKvProject& project, int resourceId)
{
    std::vector<Row> rows;
    if (resourceId >= 0)
        rows = CollectRows(project, resourceId);
    LinkSiblings(rows);
    list.Assign(rows, FillUse);
}

} // namespace kovalt
