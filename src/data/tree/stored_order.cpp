#include "data/tree/stored_order.h"

#include <algorithm>
#include <optional>

namespace kovalt {

namespace {

/// Follows one kind of link from every row and clears the link that closes a ring. Gives the rows whose link it
/// cleared.
std::vector<int> BreakCycles(std::span<StoredLinks> rows, int StoredLinks::*link)
{
    std::vector<int> cleared;
    std::vector<int> reachedFrom(rows.size(), -1);
    for (int start = 0; start < std::ssize(rows); ++start) {
        for (int row = start; row >= 0 && reachedFrom[row] < 0; row = rows[row].*link) {
            reachedFrom[row] = start;
            if (const int target = rows[row].*link; target >= 0 && reachedFrom[target] == start) {
                rows[row].*link = -1;
                cleared.push_back(row);
            }
        }
    }
    return cleared;
}

/// Each ring of parents, from the row at which the walk came back.
std::vector<std::vector<int>> ParentRings(std::span<const StoredLinks> rows)
{
    std::vector<std::vector<int>> rings;
    std::vector<int> reachedFrom(rows.size(), -1);
    for (int start = 0; start < std::ssize(rows); ++start) {
        int row = start;
        for (; row >= 0 && reachedFrom[row] < 0; row = rows[row].parent)
            reachedFrom[row] = start;
        if (row < 0 || reachedFrom[row] != start)
            continue;
        std::vector<int>& ring = rings.emplace_back();
        for (int member = row; ring.empty() || member != row; member = rows[member].parent)
            ring.push_back(member);
    }
    return rings;
}

/// A row that names a ring member as its parent says nothing, but its siblings do: the nearest row along the chain,
/// either way, that is in no ring gives the parent that the member had.
class SiblingHints
{
public:
    SiblingHints(std::span<const StoredLinks> rows, const std::vector<std::vector<int>>& rings)
        : m_rows(rows)
        , m_previous(rows.size(), -1)
        , m_inRing(rows.size(), false)
    {
        for (int row = 0; row < std::ssize(rows); ++row) {
            if (const int next = rows[row].next; next >= 0 && m_previous[next] < 0)
                m_previous[next] = row;
        }
        for (const std::vector<int>& ring : rings) {
            for (const int member : ring)
                m_inRing[member] = true;
        }
    }

    std::optional<int> ParentOf(int member) const
    {
        const auto next = [this](int row) { return m_rows[row].next; };
        const auto previous = [this](int row) { return m_previous[row]; };
        if (const auto parent = AlongChain(member, next))
            return parent;
        return AlongChain(member, previous);
    }

private:
    template <typename Step>
    std::optional<int> AlongChain(int member, Step step) const
    {
        int row = step(member);
        for (auto left = m_rows.size(); row >= 0 && m_inRing[row] && left > 0; --left)
            row = step(row);
        if (row < 0 || m_inRing[row])
            return std::nullopt;
        return m_rows[row].parent;
    }

    std::span<const StoredLinks> m_rows;
    std::vector<int> m_previous;
    std::vector<bool> m_inRing;
};

} // namespace

std::vector<int> BreakParentCycles(std::span<StoredLinks> rows)
{
    const std::vector<std::vector<int>> rings = ParentRings(rows);
    std::vector<int> involved;
    if (!rings.empty()) {
        const SiblingHints hints(rows, rings);
        std::vector<std::pair<int, int>> found;
        for (const std::vector<int>& ring : rings) {
            involved.insert(involved.end(), ring.begin(), ring.end());
            for (const int member : ring) {
                if (const auto parent = hints.ParentOf(member))
                    found.emplace_back(member, *parent);
            }
        }
        for (const auto& [member, parent] : found)
            rows[member].parent = parent;
    }
    // A ring without a sibling outside it, or one that a hint led back into.
    const std::vector<int> cut = BreakCycles(rows, &StoredLinks::parent);
    involved.insert(involved.end(), cut.begin(), cut.end());
    std::ranges::sort(involved);
    const auto [end, last] = std::ranges::unique(involved);
    involved.erase(end, last);
    return involved;
}

std::vector<int> SiblingOrder(std::span<const StoredLinks> stored, std::vector<int>* openedRings)
{
    std::vector<StoredLinks> rows(stored.begin(), stored.end());
    for (StoredLinks& row : rows) {
        if (row.next >= 0 && rows[row.next].parent != row.parent)
            row.next = -1;
    }
    std::vector<int> opened = BreakCycles(rows, &StoredLinks::next);
    if (openedRings)
        *openedRings = std::move(opened);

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
