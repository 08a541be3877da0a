#pragma once

#include <span>
#include <vector>

namespace kovalt {

/// Where a stored row says it belongs: the positions, in the same list, of its parent and its next sibling, or -1.
struct StoredLinks
{
    int parent = -1;
    int next = -1;
};

/// Gives the rows of every ring of parents the parent of their siblings, as far as the chains of siblings tell it, and
/// moves one row of every ring that is left to the top level, so that a damaged table still loads whole. Gives the rows
/// that were in a ring, in order.
std::vector<int> BreakParentCycles(std::span<StoredLinks> rows);

/// Every position once, in an order in which siblings follow their chain. The pieces of a broken chain keep the order
/// of their last rows, and a ring of siblings is opened at the rows that `openedRings` receives.
std::vector<int> SiblingOrder(std::span<const StoredLinks> rows, std::vector<int>* openedRings = nullptr);

} // namespace kovalt
