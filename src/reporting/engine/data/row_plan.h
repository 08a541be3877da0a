#pragma once

#include "reporting/engine/template/report_template.h"

#include <span>

namespace kovalt {

enum class ReportKind { NotPrepared = 0, Flow = 2, Bill = 3, BillAndFlow = 4, CrossTab = 5 };
enum class PlanRowKind { Blank = -1, Data = 0, GroupTotal = 1 };

struct PlanRow
{
    PlanRowKind Kind = PlanRowKind::Data;
    int GroupIndex = 0; // of a group total: its item in ReportTemplate::Groups
    int DataIndex = 0;  // the row in the fields, or which of its item's totals a group total is
    int LineCount = 1;  // set by the pagination when rows wrap

    bool operator==(const PlanRow&) const = default;
};

// The rows of a report in the order they print.
struct RowPlan
{
    ReportKind Kind = ReportKind::NotPrepared;
    std::vector<PlanRow> Rows; // of a cross-tab: one data row per record, which its own preparation arranges
    std::vector<std::vector<double>> GroupTotals; // per group item, in the order the groups close
};

// The plan for checked data whose formulas have run. A row whose first field is null is blank, unless the report has
// master records or group items.
RowPlan BuildRowPlan(const ReportTemplate& report, std::span<const int> rowsPerMaster);
// Whether that plan would have any rows, found without making it.
bool HasPlanRows(const ReportTemplate& report, std::span<const int> rowsPerMaster);

} // namespace kovalt
