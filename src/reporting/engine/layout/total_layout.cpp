/*
 * Turns a report's totals into table cells on the page being built. LayOutTotals goes through the
 * template's totals, takes each amount from TotalAmount or a label from LabelText, and hands the
 * finished cell to the page builder. Page and master amounts are summed here from the data rows
 * that the plan lists, while the grand total comes ready from the layout.
 */
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"

namespace kovalt {

namespace {

// The range leaves out End. Plan rows of other kinds are skipped, so the result holds data
// indices, not plan positions: three entries with one that is not data give two indices.
std::vector<int> DataRows(const PagePlan& plan, IndexRange entries)
{
    std::vector<int> rows;
    for (int entry = entries.First; entry < entries.End; ++entry) {
        if (const PlanRow& row = plan.Rows.Rows[entry]; row.Kind == PlanRowKind::Data)
            rows.push_back(row.DataIndex);
    }
    return rows;
}

double Sum(const TFieldRec& field, const std::vector<int>& rows)
{
    Extended sum = 0;
    for (const int row : rows)
        sum += ReportNumber(field.At(row));
    return RequireFinite(sum);
}

QString LabelText(const TSumRec& total)
{
    const TParamRec* param = total.Param;
    return AffixText(total.ShowInfo, total.Name + (param ? VariantToText(param->DataType, param->Value) : QString()));
}

} // namespace

std::vector<int> DataRowsOfPage(const PageBuilder& page)
{
    if (page.Plan().Rows.Kind == ReportKind::CrossTab)
        return {};
    return DataRows(page.Plan(), page.Plan().EntriesStartingOn(page.Planned()));
}

double TotalAmount(const PageBuilder& page, const TSumRec& total)
{
    const PagePlan& plan = page.Plan();
    // Pages must be tested before page.Planned() is used below.
    if (!total.Field || plan.Rows.Kind == ReportKind::CrossTab || plan.Pages.empty())
        return 0;
    if (total.Kind == TotalKind::Page)
        return Sum(*total.Field, DataRowsOfPage(page));
    if (total.Kind == TotalKind::Grand)
        return page.Layout().GrandTotal(*total.Field);
    // Page and grand amounts are answered above whether or not this page shows them; a master
    // amount is 0 on a page without its total.
    if (!page.ShowsTotals(total.Kind))
        return 0;
    return Sum(*total.Field, DataRows(plan, plan.MasterEntries[page.Planned().Master]));
}

void LayOutTotals(PageBuilder& page)
{
    const ReportTemplate& report = page.Report();
    for (const TSumRec& total : report.Totals) {
        if (!total.Visible || !page.ShowsTotals(total.Kind))
            continue;
        // A grand total moves down by the master totals' shift as well as the flow's.
        const int shift = page.FlowShift() + (total.Kind == TotalKind::Grand ? page.TotalShift(TotalKind::Master) : 0);
        const QString text =
            total.Field ? TotalText(TotalAmount(page, total), total, report.Numbers) : LabelText(total);
        TOutputCellRecord cell = ItemCell(total, text, MovedDown(total.Rect, shift), total.ShowInfo, total.Border);
        cell.Figure = total.Field && !total.Capital;
        if (total.Field)
            page.AskForFont(cell, total, total.ShowInfo);
        // The cell is moved away here, so its flags and font request must be settled first.
        page.AddTableCell(std::move(cell), SidesAcrossAndTop(total.Position));
    }
}

} // namespace kovalt
