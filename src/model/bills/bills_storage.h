#pragma once

#include "model/bills/bills_record.h"
#include "model/project/project_type.h"

// The columns of a bill that are kept only for older programs, reports and exchange formats.

namespace kovalt {

class TKvProjBaseData;

/// Fills the design figures and `CalcFlag` of a file that is older than they are.
void UpgradeStoredBills(BillsTable& bills, const TKvProjBaseData& file);

/// A budget's design figures become its `Quantity`, `Quantity2` and `UnitPrice`.
void CopyDesignFigures(TKvBillsRecord& bill);
void StoreFlag(TKvBillsRecord& bill, ProjectType type);

} // namespace kovalt
