#include "interchange/tender/bill_appender.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"

#include <QScopeGuard>

#include <ranges>
#include <unordered_map>

namespace kovalt {

BillAppender::BillAppender(TKvProject& project)
    : m_project(project)
    , m_nextId(project.BillsData().NewBillID())
{
}

int BillAppender::Append(int parentId, Fill fill, std::optional<int> fixedId)
{
    int id = fixedId.value_or(m_nextId);
    if (!fixedId)
        m_nextId = TKvBillsData::BillIDAfter(m_nextId);
    m_pending.push_back({.id = id, .parentId = parentId, .fill = std::move(fill)});
    return id;
}

void BillAppender::Write()
{
    // Each new bill is followed by the next new one of its parent; the parent's last bill so far by the first.
    std::unordered_map<int, int> nextOf;
    std::unordered_map<int, int> firstUnder;
    for (const Pending& bill : std::views::reverse(m_pending)) {
        const auto [following, inserted] = firstUnder.try_emplace(bill.parentId, bill.id);
        nextOf[bill.id] = inserted ? kNoNode : std::exchange(following->second, bill.id);
    }
    std::vector<std::pair<int, int>> links;
    for (const auto& [parentId, first] : firstUnder) {
        const TKvBillsItem* parent = m_project.BillsTree().FindItem(parentId);
        if (const TKvBillsItem* last = parent ? parent->LastChild() : nullptr)
            links.emplace_back(last->ID(), first);
    }
    TKvBillsData& bills = m_project.BillsData();
    BillsTable& table = m_project.BillsModule().lmsBills();
    bills.DetachTree();
    const auto attach = qScopeGuard([&bills] {
        bills.AttachTree();
        bills.LoadFormulas();
    });
    for (const Pending& bill : m_pending) {
        table.AddRecord([&](TKvBillsRecord& record) {
            record.SetID(bill.id);
            record.SetParentID(bill.parentId);
            record.SetNextSiblingID(nextOf.at(bill.id));
            record.SetIsLeaf(!firstUnder.contains(bill.id));
            bill.fill(record);
        });
    }
    TKvBillsModule& module = m_project.BillsModule();
    for (const auto& [lastId, firstId] : links) {
        if (TKvBillsRecord* last = module.FindRecordByID(lastId)) {
            const RecordEdit edit(*last);
            last->SetNextSiblingID(firstId);
        }
    }
    for (const auto& [parentId, first] : firstUnder) {
        TKvBillsRecord* parent = module.FindRecordByID(parentId);
        if (parent && parent->IsLeaf()) {
            const RecordEdit edit(*parent);
            parent->SetIsLeaf(false);
        }
    }
    m_pending.clear();
}

void DeleteBillsBelow(TKvProject& project, int parentId)
{
    const TKvBillsItem* parent = project.BillsTree().FindItem(parentId);
    if (!parent || parent->IsLeaf())
        return;
    std::vector<int> ids;
    for (const TKvBillsItem* bill : parent->Descendants())
        ids.push_back(bill->ID());
    // The records go without their nodes, so the tree must not keep nodes whose IDs later bills may take.
    TKvBillsData& bills = project.BillsData();
    bills.DetachTree();
    const auto attach = qScopeGuard([&bills] {
        bills.AttachTree();
        bills.LoadFormulas();
    });
    project.BillsModule().DeleteBillsByIDs(ids);
}

} // namespace kovalt
