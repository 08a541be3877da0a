/*
 * Groups the flow records into a sparse grid for each master: distinct row headings, distinct
 * column headings, and a cell wherever some record has both. PrepareCrossTab walks the records run
 * by run, and BuildGroup finds the headings first because cells are stored as positions in those
 * sorted lists. Filler and total columns are appended after the cells are placed, so they shift no
 * cell's column. Fitting to the page comes last, since it needs the final column counts. RowCells
 * and CellRecord read the grid and rely on its sort order.
 */
#include "reporting/engine/layout/cross_tab.h"

#include "platform/errors.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/master_detail.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace kovalt {

namespace {

using HeadingFields = std::vector<const TFieldRec*>;

HeadingFields FieldsOf(const ReportTemplate& report, CrossKind kind)
{
    HeadingFields fields;
    for (const TCrossContentRec* item : report.CrossItemsOfKind(kind)) {
        if (item->Content.Field)
            fields.push_back(item->Content.Field);
    }
    // Stopping on an empty list is what lets PrepareCrossTab call front() on the result.
    if (fields.empty())
        throw Error(u"交叉报表“%1”缺少行标题或列标题的字段。"_s.arg(report.Name));
    return fields;
}

/// A numeric field sorts by number even where it holds texts.
Variant SortValue(const TFieldRec& field, int record)
{
    const Variant& value = field.At(record);
    if (IsNumericType(field.DataType) && value.IsText()) {
        // A text that gives no number falls through and is compared as it stands.
        if (const auto number = NumberTextValue(value.ToString()))
            return *number;
    }
    return value;
}

int CompareCrossValues(const HeadingFields& fields, int a, int b)
{
    // Earlier fields outrank later ones: a later field matters only where all before it tie.
    for (const TFieldRec* field : fields) {
        if (const int order = CompareReportValues(SortValue(*field, a), SortValue(*field, b)))
            return order;
    }
    return 0;
}

struct Headings
{
    std::vector<int> Records;   // one for each distinct heading, sorted
    std::vector<int> Positions; // of each record's heading in Records
};

Headings DistinctCrossValues(const HeadingFields& fields, int firstRecord, int count)
{
    // Holds numbers counted from 1, because operator[] gives a new key 0, which here means not
    // seen yet.
    QHash<QString, int> numbers;
    std::vector<int> lastRecords;
    Headings headings;
    for (int record = firstRecord; record < firstRecord + count; ++record) {
        int& number = numbers[RowKey(fields, record)];
        if (number == 0) {
            lastRecords.emplace_back();
            number = static_cast<int>(lastRecords.size());
        }
        // Overwritten at every repeat, so the last record stands for its heading.
        lastRecords[number - 1] = record;
        headings.Positions.push_back(number - 1);
    }

    std::vector<int> order(lastRecords.size());
    std::iota(order.begin(), order.end(), 0);
    // Keys that differ may still compare equal. They stay separate headings, in order of first
    // appearance.
    std::ranges::stable_sort(
        order, [&](int a, int b) { return CompareCrossValues(fields, lastRecords[a], lastRecords[b]) < 0; });

    // Turns numbers in order of appearance into sorted ranks. Keys B, A, B in records 10 to 12
    // have positions 0, 1, 0 and last records 12 and 11; after sorting, Records is 11, 12 and
    // Positions is 1, 0, 1.
    std::vector<int> ranks(order.size());
    for (const int number : order) {
        ranks[number] = static_cast<int>(headings.Records.size());
        headings.Records.push_back(lastRecords[number]);
    }
    for (int& position : headings.Positions)
        position = ranks[position];
    return headings;
}

/// Sorts the records into their rows, and each row's by column. Of records with the same headings the last one shows.
void PlaceCells(CrossGroup& group, const Headings& rows, const Headings& columns, int firstRecord)
{
    const size_t count = rows.Positions.size();
    std::vector<int>& starts = group.RowStarts;
    starts.assign(group.Rows.size() + 1, 0);
    // Counts go one place up so that the running sum yields starts. Rows 1, 0, 1 give 0, 1, 2 and
    // then 0, 1, 3: row 0 begins at 0, row 1 at 1, and 3 is the end.
    for (const int row : rows.Positions)
        ++starts[row + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());

    std::vector<int> next(starts.begin(), starts.end() - 1);
    group.Cells.resize(count);
    for (size_t offset = 0; offset < count; ++offset)
        group.Cells[next[rows.Positions[offset]]++] = {columns.Positions[offset],
                                                       firstRecord + static_cast<int>(offset)};

    // Each row's cells are in the order of their records, which a stable sort keeps among equal columns.
    size_t kept = 0;
    for (size_t row = 0; row + 1 < starts.size(); ++row) {
        // Both bounds must be read before starts[row] is overwritten below; starts[row + 1] still
        // holds its old value. Since kept never passes the cell being read, the cells can be
        // compacted in place.
        const auto first = group.Cells.begin() + starts[row];
        const auto end = group.Cells.begin() + starts[row + 1];
        std::stable_sort(first, end,
                         [](const CrossGroup::Cell& a, const CrossGroup::Cell& b) { return a.Column < b.Column; });
        starts[row] = static_cast<int>(kept);
        for (auto cell = first; cell != end; ++cell) {
            if (cell + 1 == end || (cell + 1)->Column != cell->Column)
                group.Cells[kept++] = *cell;
        }
    }
    starts.back() = static_cast<int>(kept);
    group.Cells.resize(kept);
}

CrossGroup BuildGroup(const HeadingFields& rowFields, const HeadingFields& columnFields, int firstRecord, int count)
{
    Headings rows = DistinctCrossValues(rowFields, firstRecord, count);
    Headings columns = DistinctCrossValues(columnFields, firstRecord, count);

    // Only Records is moved out of the headings; PlaceCells still needs their Positions.
    CrossGroup group{.Rows = std::move(rows.Records), .Columns = std::move(columns.Records)};
    PlaceCells(group, rows, columns, firstRecord);
    return group;
}

void AddTotalColumn(CrossGroup& group, const CrossTabSettings& settings)
{
    // Fillers make the total the last column of a page. With 5 per page, 7 columns grow to 9 and
    // the total is the 10th; 4 columns need no filler.
    if (settings.FillAcross) {
        const size_t perPage = settings.ColumnsPerPage;
        group.Columns.resize((group.Columns.size() / perPage + 1) * perPage - 1, CrossGroup::kNoRecord);
    }
    group.Columns.push_back(CrossGroup::kTotalColumn);
}

void FitColumnsOnOnePage(CrossTabPlan& plan)
{
    size_t widest = 0;
    for (const CrossGroup& group : plan.Groups)
        widest = std::max(widest, group.Columns.size());
    if (widest == 0)
        return;
    // Keeps the page's overall width: 6 columns of 20 become 10 of 12. The width is computed first
    // because it needs the old ColumnsPerPage.
    plan.ColumnWidth = plan.ColumnsPerPage * plan.ColumnWidth / static_cast<double>(widest);
    plan.ColumnsPerPage = static_cast<int>(widest);
}

} // namespace

std::span<const CrossGroup::Cell> CrossGroup::RowCells(int row) const
{
    // The extra last entry of RowStarts makes row + 1 valid for the last row too. The span points
    // into Cells and lasts only as long as they stay unchanged.
    return std::span(Cells).subspan(RowStarts[row], RowStarts[row + 1] - RowStarts[row]);
}

int CrossGroup::CellRecord(int row, int column) const
{
    const std::span<const Cell> cells = RowCells(row);
    // The binary search needs the column order that PlaceCells leaves. Filler and total columns
    // have no cells, so they give kNoRecord.
    const auto found = std::ranges::lower_bound(cells, column, {}, &Cell::Column);
    return found != cells.end() && found->Column == column ? found->Record : kNoRecord;
}

CrossTabPlan PrepareCrossTab(const ReportTemplate& report, std::span<const int> rowsPerMaster)
{
    const HeadingFields rowFields = FieldsOf(report, CrossKind::RowLabel);
    const HeadingFields columnFields = FieldsOf(report, CrossKind::ColumnLabel);
    const CrossTabSettings& settings = report.CrossTab;
    const int allRecords[] = {rowFields.front()->Count()};

    CrossTabPlan plan{.ColumnsPerPage = settings.ColumnsPerPage, .ColumnWidth = settings.ColumnWidth};
    int firstRecord = 0;
    for (const int count : rowsPerMaster.empty() ? allRecords : rowsPerMaster) {
        // A count of 0 yields no group, so the groups match the masters by index only if no count
        // is 0.
        if (count == 0)
            continue;
        CrossGroup& group = plan.Groups.emplace_back(BuildGroup(rowFields, columnFields, firstRecord, count));
        if (settings.TotalsAcross)
            AddTotalColumn(group, settings);
        // The counts must follow the order of the records, as those from AlignMasterDetail do,
        // because each run starts where the previous one ended.
        firstRecord += count;
    }
    if (settings.FitColumns)
        FitColumnsOnOnePage(plan);
    return plan;
}

} // namespace kovalt
