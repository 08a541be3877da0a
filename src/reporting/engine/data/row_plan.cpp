#include "reporting/engine/data/row_plan.h"

#include "reporting/engine/data/value_text.h"

#include <algorithm>
#include <numeric>

namespace kovalt {
namespace {

// A large report has a plan row for each of its hundreds of thousands of rows, which stays while it is shown: the
// plan holds them and no room beyond.
void AddDataRows(RowPlan& plan, int first, int count)
{
    plan.Rows.reserve(plan.Rows.size() + count);
    for (int row = first; row < first + count; ++row)
        plan.Rows.push_back({.DataIndex = row});
}

void PlanPlainRows(RowPlan& plan, const TFieldRec& firstField)
{
    plan.Rows.reserve(firstField.Count());
    for (int row = 0; row < firstField.Count(); ++row) {
        const PlanRowKind kind = firstField.At(row).IsNull() ? PlanRowKind::Blank : PlanRowKind::Data;
        plan.Rows.push_back({.Kind = kind, .DataIndex = row});
    }
}

// A group closes after its last row, and before a row whose judge field differs from the one above.
bool GroupClosesBefore(const TGroupRec& group, int row, int rowCount)
{
    const TFieldRec* judge = group.JudgeField;
    return row > 0 && (row == rowCount || (judge && !SameReportValue(judge->At(row), judge->At(row - 1))));
}

void ReserveGroupedRows(RowPlan& plan, const std::deque<TGroupRec>& groups, int rowCount)
{
    size_t rows = rowCount;
    for (size_t index = 0; index < groups.size(); ++index) {
        size_t closes = 0;
        for (int row = 1; row <= rowCount; ++row)
            closes += GroupClosesBefore(groups[index], row, rowCount) ? 1 : 0;
        plan.GroupTotals[index].reserve(closes);
        rows += closes;
    }
    plan.Rows.reserve(rows);
}

// Inner groups come later in the list and close first.
void PlanGroupedRows(RowPlan& plan, const std::deque<TGroupRec>& groups, int rowCount)
{
    ReserveGroupedRows(plan, groups, rowCount);
    std::vector<Extended> sums(groups.size());
    for (int row = 0; row <= rowCount; ++row) {
        for (int index = static_cast<int>(groups.size()) - 1; index >= 0; --index) {
            if (GroupClosesBefore(groups[index], row, rowCount)) {
                std::vector<double>& totals = plan.GroupTotals[index];
                plan.Rows.push_back({PlanRowKind::GroupTotal, index, static_cast<int>(totals.size())});
                totals.push_back(static_cast<double>(std::exchange(sums[index], 0)));
            }
            if (const TFieldRec* summed = groups[index].SumField; summed && row < rowCount)
                sums[index] += ReportNumber(summed->At(row));
        }
        if (row < rowCount)
            plan.Rows.push_back({.DataIndex = row});
    }
}

// The rows of data that the plan is made of: those of the flow, or of the bills where there is none.
int PlannedDataRows(const ReportTemplate& report, std::span<const int> rowsPerMaster)
{
    const std::vector<TFieldRec*>& bill = report.BillData.Fields;
    const std::vector<TFieldRec*>& flow = report.FlowData.Fields;
    if (flow.empty())
        return bill.empty() ? 0 : bill.front()->Count();
    const bool byMasters = report.CrossItems.empty() && report.Groups.empty() && !rowsPerMaster.empty();
    return byMasters ? std::reduce(rowsPerMaster.begin(), rowsPerMaster.end()) : flow.front()->Count();
}

} // namespace

bool HasPlanRows(const ReportTemplate& report, std::span<const int> rowsPerMaster)
{
    return PlannedDataRows(report, rowsPerMaster) > 0;
}

RowPlan BuildRowPlan(const ReportTemplate& report, std::span<const int> rowsPerMaster)
{
    const std::vector<TFieldRec*>& bill = report.BillData.Fields;
    const std::vector<TFieldRec*>& flow = report.FlowData.Fields;
    RowPlan plan;
    plan.GroupTotals.resize(report.Groups.size());
    if (flow.empty()) {
        if (!bill.empty()) {
            plan.Kind = ReportKind::Bill;
            AddDataRows(plan, 0, PlannedDataRows(report, rowsPerMaster));
        }
        return plan;
    }
    plan.Kind = bill.empty() ? ReportKind::Flow : ReportKind::BillAndFlow;
    if (!report.CrossItems.empty()) {
        plan.Kind = ReportKind::CrossTab;
        AddDataRows(plan, 0, PlannedDataRows(report, rowsPerMaster));
    } else if (!report.Groups.empty()) {
        PlanGroupedRows(plan, report.Groups, PlannedDataRows(report, rowsPerMaster));
    } else if (!rowsPerMaster.empty()) {
        AddDataRows(plan, 0, PlannedDataRows(report, rowsPerMaster));
    } else {
        PlanPlainRows(plan, *flow.front());
    }
    return plan;
}

} // namespace kovalt
