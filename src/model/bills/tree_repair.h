#pragma once

#include <functional>

namespace kovalt {

class TKvBillsTree;

/// Once the bills tree has loaded: names the bills that a damaged file had put in a ring of parents or siblings, or
/// under an ID that another bill has, and with the user's leave rewrites them to the tree as it was loaded. Those of
/// a shared ID get IDs of their own from the source. Returns whether anything was rewritten.
bool RepairBillsTree(TKvBillsTree& tree, const std::function<int()>& newBillId);

} // namespace kovalt
