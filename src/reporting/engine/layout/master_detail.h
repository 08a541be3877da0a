#pragma once

#include "reporting/engine/template/report_template.h"

#include <span>

namespace kovalt {

/// Removes the flow rows that belong to no master record.
void DropOrphanDetails(ReportTemplate& report);

/// Puts the flow rows in the order of their master records, gives a master without any a blank one, and returns how
/// many each master has. Empty without master ID fields.
std::vector<int> AlignMasterDetail(ReportTemplate& report);

/// Equal for two rows whose values are the same in all the fields.
QString RowKey(std::span<const TFieldRec* const> fields, int row);

} // namespace kovalt
