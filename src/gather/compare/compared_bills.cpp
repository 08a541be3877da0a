/*
 * Brings the bills of one side into a flat list linked by positions, whether they come from a
 * bills tree or from sheet rows, and then walks that list for a comparison. Both readers fill the
 * same three links, parent, next sibling and first child, and set the head of the top-level chain.
 * The walk and the search for the largest ID rely on those links alone, so they work alike for
 * either origin. Damaged links are dropped, or guarded against by visited marks and a step limit.
 */
#include "gather/compare/compared_bills.h"

#include "gather/bills/item_codes.h"
#include "gather/gather_table.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "platform/strings.h"

#include <QHash>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kDeepestWalk = 15;

// Levels below `Lowest` serve as a depth by their enum value, so renumbering `GatherLevel` changes
// how deep `Walk` goes. `Lowest` and anything above it share the fixed limit.
int DeepestDepth(GatherLevel level)
{
    return level >= GatherLevel::Lowest ? kDeepestWalk : static_cast<int>(level);
}

// Leaves `parent`, `next` and `firstChild` at -1, for `FromTree` to fill once positions are known.
// The designated initialisers have to keep the order in which `ComparedBill` declares its fields.
ComparedBill FromBill(const TKvBillsItem& item)
{
    const TKvBillsRecord& record = item.Record();
    return {.id = record.ID(),
            .code = record.Code(),
            .bCode = record.B_Code(),
            .name = record.Name(),
            .units = record.Units(),
            .pairCode = PairingCode(item),
            .quantity = record.Quantity(),
            .quantity2 = record.Quantity2(),
            .designQuantity = record.DesignQuantity(),
            .designQuantity2 = record.DesignQuantity2(),
            .total = record.TotalPrice().ToDouble(),
            .tenderTotal = record.TenderTotalPrice().ToDouble(),
            .unitPrice = record.UnitPrice().ToDouble(),
            .tenderUnitPrice = record.TenderUnitPrice().ToDouble()};
}

} // namespace

ComparedBills ComparedBills::FromTree(const TKvBillsTree& tree)
{
    ComparedBills side;
    struct Pending
    {
        const TKvBillsItem* bill;
        int parent;
        // Position of the sibling before this bill, or -1 at the head of a chain, which is then
        // entered as its parent's first child or as `m_first`.
        int previous;
    };
    // Each sibling chain is read in order, so the positions of a chain's bills are known when the next one comes.
    std::vector<Pending> pending;
    if (tree.FirstNode())
        pending.push_back({tree.FirstNode(), -1, -1});
    // Sized once: growing would move every bill read so far, several times over for a large project.
    side.m_bills.reserve(tree.Count());
    QSet<const TKvBillsItem*> seen; // a damaged file may link a bill twice
    seen.reserve(tree.Count());
    while (!pending.empty()) {
        const Pending step = pending.back();
        pending.pop_back();
        if (seen.contains(step.bill))
            continue;
        seen.insert(step.bill);
        const int position = static_cast<int>(side.m_bills.size());
        ComparedBill& bill = side.m_bills.emplace_back(FromBill(*step.bill));
        bill.parent = step.parent;
        if (step.previous >= 0)
            side.m_bills[step.previous].next = position;
        else if (step.parent >= 0)
            side.m_bills[step.parent].firstChild = position;
        else
            side.m_first = position;
        // The sibling goes on the stack before the child, so the child's whole branch is read
        // first. With A followed by D, and B below A, the positions are A 0, B 1, D 2, and reading
        // D sets A's `next` to 2.
        if (const TKvBillsItem* next = step.bill->NextSibling())
            pending.push_back({next, step.parent, position});
        if (const TKvBillsItem* child = step.bill->FirstChild())
            pending.push_back({child, position, -1});
    }
    return side;
}

ComparedBills ComparedBills::FromRows(const GatherTable& sheet)
{
    ComparedBills side;
    const auto number = [&](const TlmDataRecord& row, const QString& column) {
        return sheet.HasColumn(column) ? sheet.Number(row, column) : 0.0;
    };
    const auto text = [&](const TlmDataRecord& row, const QString& column) {
        return sheet.HasColumn(column) ? sheet.Text(row, column) : QString();
    };
    QHash<int, int> positionOf;
    std::vector<std::pair<int, int>> links; // parent ID and next ID of each row
    for (const TlmDataRecord* row : sheet.Rows()) {
        const int id = sheet.Get(*row, u"ID"_s).ToInt();
        // The first row with an ID wins. A repeated one is left out of both `m_bills` and `links`,
        // which must stay the same length because they are matched by index below.
        if (positionOf.contains(id))
            continue;
        positionOf.insert(id, static_cast<int>(side.m_bills.size()));
        // An empty `FullCode` falls back to `Code` for pairing, just as a missing column does.
        const QString code = sheet.Text(*row, u"Code"_s), fullCode = text(*row, u"FullCode"_s);
        side.m_bills.push_back({.id = id,
                                .code = code,
                                .bCode = text(*row, u"B_Code"_s),
                                .name = sheet.Text(*row, u"Name"_s),
                                .units = sheet.Text(*row, u"Units"_s),
                                .pairCode = fullCode.isEmpty() ? code : fullCode,
                                .quantity = number(*row, u"Quantity"_s),
                                .quantity2 = number(*row, u"Quantity2"_s),
                                .designQuantity = number(*row, u"DesignQuantity"_s),
                                .designQuantity2 = number(*row, u"DesignQuantity2"_s),
                                .total = number(*row, u"TotalPrice"_s),
                                .tenderTotal = number(*row, u"TenderTotalPrice"_s),
                                .unitPrice = number(*row, u"UnitPrice"_s),
                                .tenderUnitPrice = number(*row, u"TenderUnitPrice"_s)});
        links.emplace_back(sheet.Get(*row, u"ParentID"_s).ToInt(), sheet.Get(*row, u"NextSiblingID"_s).ToInt());
    }
    const int count = static_cast<int>(side.m_bills.size());
    std::vector<bool> isNext(count, false);
    // Links are resolved only after the rows have all been read, since a row may name a parent or
    // sibling further down. A parent ID that no row carries gives -1 and makes the bill top-level.
    for (int i = 0; i < count; ++i)
        side.m_bills[i].parent = positionOf.value(links[i].first, -1);
    for (int i = 0; i < count; ++i) {
        // A sibling link to the bill itself or across parents is a damaged one.
        int& next = side.m_bills[i].next;
        next = positionOf.value(links[i].second, -1);
        if (next == i || (next >= 0 && side.m_bills[next].parent != side.m_bills[i].parent))
            next = -1;
        if (next >= 0)
            isNext[next] = true;
    }
    // The head of each chain is the sibling that follows no other.
    for (int i = 0; i < count; ++i) {
        if (isNext[i])
            continue;
        int& head = side.m_bills[i].parent >= 0 ? side.m_bills[side.m_bills[i].parent].firstChild : side.m_first;
        // The first headless bill in row order becomes the head. With rows 1, 2, 3 under one
        // parent, where 1 names 2 and 2 names 3, only 1 follows nobody and heads the chain.
        if (head < 0)
            head = i;
    }
    return side;
}

int ComparedBills::LargestTopLevelID() const
{
    int largest = -1;
    int steps = 0;
    // The step limit ends a chain that runs into a ring, such as 1, 2, 3 and back to 2. By then
    // each bill of the chain has been seen, so the result still holds.
    for (int at = m_first; at >= 0 && steps <= static_cast<int>(m_bills.size()); at = m_bills[at].next, ++steps)
        largest = std::max(largest, m_bills[at].id);
    return largest;
}

std::vector<ComparedBills::Step> ComparedBills::Walk(GatherLevel level, bool firstOnly) const
{
    std::vector<Step> order;
    if (m_first < 0)
        return order;
    const int deepest = DeepestDepth(level);
    const bool skipListItems = level == GatherLevel::ProjectSection;
    std::vector<bool> visited(m_bills.size(), false);
    std::vector<Step> pending{{m_first, 0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (visited[step.position])
            continue;
        visited[step.position] = true;
        const ComparedBill& bill = m_bills[step.position];
        const bool left = skipListItems && !bill.bCode.isEmpty();
        if (!left) {
            order.push_back(step);
            // The test is on the parent's depth, counted from 0 at the top, so children one deeper
            // than `deepest` are still listed: a limit of 2 gives depths 0 to 3.
            if (bill.firstChild >= 0 && step.depth <= deepest)
                pending.push_back({bill.firstChild, step.depth + 1});
        }
        // Pushed last and so taken first: with A followed by D, B below A and E below D, the order
        // is A, D, E, B. A bill that was left out still passes on its next sibling.
        if (bill.next >= 0 && !(firstOnly && step.depth == 0))
            pending.push_back({bill.next, step.depth});
    }
    return order;
}

} // namespace kovalt
