#include "reporting/engine/data/row_plan.h"

#include "reporting/engine/data/value_text.h"

#include <algorithm>
#include <numeric>

namespace kovalt {
namespace {

void AddDataRows(RowPlan& plan, int first, int count)
{
    for (int row = first; row < first + count; ++row)
        plan.Rows.push_back({.DataIndex = row});
}

void PlanPlainRows(RowPlan& plan, const TFieldRec& firstField)
{
    for (int row = 0; row < firstField.Count(); ++row) {
        const PlanRowKind kind = firstField.At(row).IsNull() ? PlanRowKind::Blank : PlanRowKind::Data;
        plan.Rows.push_back({.Kind = kind, .DataIndex = row});
    }
}

// Inner groups come later in the list and close first.
void PlanGroupedRows(RowPlan& plan, const std::deque<TGroupRec>& groups, int rowCount)
{
    std::vector<Extended> sums(groups.size());
    for (int row = 0; row <= rowCount; ++row) {
        for (int index = static_cast<int>(groups.size()) - 1; index >= 0; --index) {
            const TFieldRec* judge = groups[index].JudgeField;
            const bool closes =
                row > 0 && (row == rowCount || (judge && !SameReportValue(judge->At(row), judge->At(row - 1))));
            if (closes) {
                std::vector<double>& totals = plan.GroupTotals[index];
                plan.Rows.push_back({PlanRowKind::GroupTotal, index, static_cast<int>(totals.size())});
                totals.push_back(static_cast<double>(std::exchange(sums[index], 0)));
            }
            if (const TFieldRec* summed = groups[index].SumField; summed && row < rowCount)
                sums[index] += ReportNumber(summed->At(row));
        }
        if (row < rowCount)
            AddDataRows(plan, row, 1);
    }
}

} // namespace

RowPlan BuildRowPlan(const ReportTemplate& report, std::span<const int> rowsPerMaster)
{
    const std::vector<TFieldRec*>& bill = report.BillData.Fields;
    const std::vector<TFieldRec*>& flow = report.FlowData.Fields;
    RowPlan plan;
    plan.GroupTotals.resize(report.Groups.size());
    if (flow.empty()) {
        if (!bill.empty()) {
            plan.Kind = ReportKind::Bill;
            AddDataRows(plan, 0, bill.front()->Count());
        }
        return plan;
    }
    plan.Kind = bill.empty() ? ReportKind::Flow : ReportKind::BillAndFlow;
    if (!report.CrossItems.empty()) {
        plan.Kind = ReportKind::CrossTab;
        AddDataRows(plan, 0, flow.front()->Count());
    } else if (!report.Groups.empty()) {
        PlanGroupedRows(plan, report.Groups, flow.front()->Count());
    } else if (!rowsPerMaster.empty()) {
        AddDataRows(plan, 0, std::reduce(rowsPerMaster.begin(), rowsPerMaster.end()));
    } else {
        PlanPlainRows(plan, *flow.front());
    }
    return plan;
}

} // namespace kovalt
