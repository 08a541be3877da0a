#include "data/tree/stored_order.h"

#include <algorithm>

namespace kovalt {

namespace {

/// Follows one kind of link from every row and clears the link that closes a ring.
void BreakCycles(std::span<StoredLinks> rows, int StoredLinks::*link)
{
    std::vector<int> reachedFrom(rows.size(), -1);
    for (int start = 0; start < std::ssize(rows); ++start) {
        for (int row = start; row >= 0 && reachedFrom[row] < 0; row = rows[row].*link) {
            reachedFrom[row] = start;
            if (const int target = rows[row].*link; target >= 0 && reachedFrom[target] == start)
                rows[row].*link = -1;
        }
    }
}

} // namespace

void BreakParentCycles(std::span<StoredLinks> rows)
{
    BreakCycles(rows, &StoredLinks::parent);
}

std::vector<int> SiblingOrder(std::span<const StoredLinks> stored)
{
    std::vector<StoredLinks> rows(stored.begin(), stored.end());
    for (StoredLinks& row : rows) {
        if (row.next >= 0 && rows[row.next].parent != row.parent)
            row.next = -1;
    }
    BreakCycles(rows, &StoredLinks::next);

    // The order is built backwards: each row is followed by the rows that name it, the latest of them first.
    std::vector<std::vector<int>> namedBy(rows.size());
    std::vector<int> pending;
    for (int row = 0; row < std::ssize(rows); ++row)
        (rows[row].next < 0 ? pending : namedBy[rows[row].next]).push_back(row);

    std::vector<int> order;
    order.reserve(rows.size());
    while (!pending.empty()) {
        const int row = pending.back();
        pending.pop_back();
        order.push_back(row);
        pending.insert(pending.end(), namedBy[row].begin(), namedBy[row].end());
    }
    std::ranges::reverse(order);
    return order;
}

} // namespace kovalt
