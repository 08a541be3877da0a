#pragma once

#include "model/recycle/recycle_bin.h"

namespace kovalt {

/// Adds the rows to the target's project under new IDs and brings the totals up to date.
/// Gives the first restored bill, or null when there was none.
TKvBillsItem* RestoreBills(const RecycledRows& rows, TKvBillsItem& target, RestoreOptions options);

} // namespace kovalt
