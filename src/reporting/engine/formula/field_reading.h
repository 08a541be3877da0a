#pragma once

#include "reporting/engine/template/report_template.h"

#include <span>

namespace kovalt {

// Marks each field Unread whose values nothing in the report reads, so that opening its data leaves it empty: a data
// view or a statement fills every field up to the last column shown, and a large report would hold the columns that no
// item shows as well. A field is read when an item, group, total, chart, cross-tab object, row-height rule, master or
// detail link or formula names it, when it is the first field of its part, which gives the rows, or when the host
// reads it by one of these IDs.
//
// Marks Compact each read field that only its rows are asked of: no formula works on it, and no matching of details
// to masters rewrites it.
void MarkHowFieldsAreRead(ReportTemplate& report, std::span<const int> hostFieldIDs);

} // namespace kovalt
