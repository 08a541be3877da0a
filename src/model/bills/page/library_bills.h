#pragma once

#include "model/bills/bills_tree.h"

#include <functional>
#include <span>

// Building a project's bills from a standard item list.

namespace kovalt {

class TBillsLibData;
class TStdBillNode;

/// Handed each new leaf made for a library item without children; true when it gave the bill rations. After any
/// such bill the add ends with one full calculation, when the project calculates in real time.
using NewLeafHook = std::function<bool(TKvBillsItem&)>;

// Both are one undo step, add the levels above an item that the project lacks, and make their result the current
// bill. That is the last bill added or found; null when there is none.
/// An item of a partial list (项目分表, 互通专用) goes below the current bill.
TKvBillsItem* AddLibraryBill(TKvProject& project, const TBillsLibData& library, const TStdBillNode& item,
                             const NewLeafHook& onNewLeaf = {});
/// Stops at the first item that is refused, and keeps those before it.
TKvBillsItem* AddLibraryBills(TKvProject& project, const TBillsLibData& library,
                              std::span<const TStdBillNode* const> items, const NewLeafHook& onNewLeaf = {});

void CopyDrawingItems(TKvProject& project, const TBillsLibData& library, int libBillId, int projectBillId);
/// Takes the mark from the library's item of that code and name, or else from the bill's parent.
void UpdateIsQDYS(const TBillsLibData& library, TKvBillsItem& bill);
/// The same for every bill, each after its parent, as one undo step.
void UpdateAllIsQDYS(TKvProject& project, const TBillsLibData& library);

/// For TKvBillsTree::InsertBill. It refers to the library.
StandardBillSource StandardItemsOf(const TBillsLibData& library);

} // namespace kovalt
