#pragma once

#include "model/bills/page/sheet_paste.h"

#include <QString>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// Puts the recycled bill of the file back beside or below the row's bill, as one undo step "还原节点". Before a
/// first sibling, and below a bill without children, it goes into a new empty bill made for it; a bill with rations
/// of its own takes no child. False when nothing was restored.
bool RestoreRecycledBill(TKvProject& project, const QString& path, TKvBillsItem& row, PastePosition position);

} // namespace kovalt
