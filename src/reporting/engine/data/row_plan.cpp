#include "reporting/engine/data/row_plan.h"

#include "platform/errors.h"
#include "reporting/engine/data/value_text.h"

#include <algorithm>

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

void PlanMasterRows(RowPlan& plan, std::span<const int> rowsPerMaster, int rowsPerColumn)
{
    int first = 0;
    for (const int rows : rowsPerMaster) {
        AddDataRows(plan, first, rows);
        first += rows;
        const int padding = (rowsPerColumn - rows % rowsPerColumn) % rowsPerColumn;
        plan.Rows.insert(plan.Rows.end(), padding, {.Kind = PlanRowKind::Blank, .DataIndex = -1});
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

int RowsPerColumn(const ReportTemplate& report)
{
    std::int64_t height = report.TotalBand.Rect.Top - report.ColumnHeadBand.Rect.Bottom;
    for (const TActiveAreaRec& area : report.ActiveAreas) {
        if (area.Kind == ActiveAreaKind::EveryPage)
            height -= NearestPixel(area.Height * report.Page.PixelsPerUnit);
    }
    const std::int64_t rows = height / report.Flow.RowPitch();
    if (rows < 1 && !report.FlowData.Fields.empty())
        throw Error(u"页面上放不下一行数据，请减小页边距或行高。"_s);
    return static_cast<int>(std::max<std::int64_t>(rows, 1));
}

RowPlan BuildRowPlan(const ReportTemplate& report, std::span<const int> rowsPerMaster, int rowsPerColumn)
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
        PlanMasterRows(plan, rowsPerMaster, std::max(rowsPerColumn, 1));
    } else {
        PlanPlainRows(plan, *flow.front());
    }
    return plan;
}

} // namespace kovalt
