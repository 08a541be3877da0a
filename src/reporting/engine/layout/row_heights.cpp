#include "reporting/engine/layout/row_heights.h"

#include "reporting/engine/page/text_lines.h"
#include "reporting/engine/template/page_geometry.h"

#include <algorithm>

namespace kovalt {

namespace {

// Turned text runs down the row, so its height is not what the row must hold.
int LineHeightOf(const TFontRec& font)
{
    return font.IsTurned() ? 0 : OneLineHeight(font.Height);
}

bool PrintsText(const TContentRec& item)
{
    return item.Field && item.Field->DataType != ReportDataType::Blob;
}

// The column labels and numbers of a cross-tab run across the page, not down its rows.
bool TakesRows(const TCrossContentRec& item)
{
    return item.Visible && item.Kind != CrossKind::ColumnLabel && item.Kind != CrossKind::ColumnNumber;
}

int TallestLine(const ReportTemplate& report)
{
    int tallest = 0;
    if (report.CrossTab.Present) {
        for (const TCrossContentRec& item : report.CrossItems) {
            if (TakesRows(item))
                tallest = std::max(tallest, LineHeightOf(item.Content.Font));
        }
        return tallest;
    }
    for (const TContentRec& item : report.FlowContents) {
        if (PrintsText(item))
            tallest = std::max(tallest, LineHeightOf(item.Font));
    }
    for (const TGroupRec& group : report.Groups)
        tallest = std::max(tallest, LineHeightOf(group.Font));
    return tallest;
}

} // namespace

bool FitRowsToTheirText(ReportTemplate& report)
{
    const FlowArea before = report.Flow;
    GrowFlowRows(report.Flow, TallestLine(report));
    return report.Flow.Rows != before.Rows || report.Flow.RowHeight != before.RowHeight;
}

} // namespace kovalt
