#include "reporting/output/sheet_builder.h"

#include <algorithm>
#include <set>

namespace kovalt {

namespace {

// A gap below a page of up to this many pixels gets no row.
constexpr int kIgnoredGap = 10;
// Spreadsheets have no rows much higher than this, in pixels.
constexpr int kHighestRow = 540;

/// All that a sheet needs of a cell. A sheet's columns are only known after its last page, so these are kept until
/// then.
struct GridCell
{
    ReportRect Rect;
    SheetValue Value;
    int Format = 0;
    int ExtraHeight = 0; // for the lines of a text that the page shows on the next page

    bool IsBlank() const { return std::holds_alternative<std::monostate>(Value); }
};

struct GridPage
{
    std::vector<GridCell> Cells;
    std::vector<int> RowEdges;
};

std::vector<int> SplitHighRows(const std::set<int>& edges)
{
    std::vector<int> result;
    for (const int edge : edges) {
        while (!result.empty() && edge - result.back() > kHighestRow)
            result.push_back(result.back() + kHighestRow);
        result.push_back(edge);
    }
    return result;
}

/// Which pages around a page the same sheet holds.
struct HeldPages
{
    bool above = false;
    bool below = false;
};

/// A text that a page break cuts stands whole in the cell before the break when the sheet holds both pages.
GridCell CellOf(const TOutputCellRecord& cell, SheetRules rules, HeldPages held, Workbook& workbook)
{
    SheetEntry entry = SheetEntryOf(cell, rules);
    int extraHeight = 0;
    if (cell.BeganAbove && held.above) {
        entry.value = {};
    } else if (!cell.RestAsWritten.isEmpty() && held.below) {
        TOutputCellRecord whole = cell;
        whole.TextAsWritten = cell.RestAsWritten;
        entry.value = SheetText(whole, rules);
        entry.format.wrap = true;
        entry.format.shrink = false;
        extraHeight = cell.RestHeight;
    }
    return {cell.Rect, std::move(entry.value), workbook.AddFormat(entry.format), extraHeight};
}

int GrownHeight(int height, int extra)
{
    return extra > 0 ? std::max(height, std::min(height + extra, kHighestRow)) : height;
}

int IndexOf(const std::vector<int>& edges, int edge)
{
    return static_cast<int>(std::ranges::lower_bound(edges, edge) - edges.begin());
}

class SheetBuilder
{
public:
    SheetBuilder(Workbook& workbook, Worksheet& sheet, const OutputPaper& paper, SheetRules rules)
        : m_workbook(workbook)
        , m_sheet(sheet)
        , m_paper(paper)
        , m_rules(rules)
    {
    }

    void CollectPageGrid(const TPageItem& page, PageGaps gaps, HeldPages held)
    {
        GridPage grid;
        std::set<int> rowEdges;
        for (const TOutputCellRecord& cell : page.Cells) {
            const ReportRect& rect = cell.Rect;
            if (!cell.InWorkbook || rect.Width() <= 0 || rect.Height() <= 0)
                continue;
            grid.Cells.push_back(CellOf(cell, m_rules, held, m_workbook));
            m_columnEdges.insert({rect.Left, rect.Right});
            rowEdges.insert({rect.Top, rect.Bottom});
        }
        if (grid.Cells.empty())
            return;

        const int lowest = *rowEdges.rbegin();
        m_lowestEdge = std::max(m_lowestEdge, lowest);
        if (m_rules != SheetRules::Report) {
            m_columnEdges.insert(NearestPixel(m_paper.LeftMargin * kReportPixelsPerCentimetre));
            rowEdges.insert(NearestPixel(m_paper.TopMargin * kReportPixelsPerCentimetre));
        }
        if (gaps == PageGaps::Keep && !m_paper.Continuous && page.BottomGap > kIgnoredGap)
            rowEdges.insert(lowest + page.BottomGap - kIgnoredGap);
        grid.RowEdges = SplitHighRows(rowEdges);
        m_pages.push_back(std::move(grid));
    }

    void Finish()
    {
        const std::vector<int> columnEdges(m_columnEdges.begin(), m_columnEdges.end());
        const int columnCount = static_cast<int>(columnEdges.size()) - 1;
        for (int column = 0; column < columnCount; ++column)
            m_sheet.SetColumnWidth(column, SheetColumnWidth(columnEdges[column + 1] - columnEdges[column], m_rules));
        if (m_rules == SheetRules::Report && columnCount > 0)
            m_sheet.SetColumnWidth(columnCount, 20);

        for (GridPage& page : m_pages) {
            WritePage(page, columnEdges);
            page = {};
        }
        // Columns are measured in digits of 宋体. Where a wider font stands in, the last ones would spill onto more
        // pages.
        SheetPageSetup setup = SheetPageSetupOf(m_paper, m_lowestEdge, m_rules);
        setup.fitToWidth = true;
        m_sheet.SetPageSetup(setup);
    }

private:
    void WritePage(const GridPage& page, const std::vector<int>& columnEdges)
    {
        const int firstRow = m_sheet.RowCount();
        const std::vector<int>& rowEdges = page.RowEdges;
        m_sheet.AddRowBreak(firstRow);
        std::vector<int> heights(std::max<size_t>(rowEdges.size(), 1) - 1);
        for (size_t row = 0; row < heights.size(); ++row)
            heights[row] = rowEdges[row + 1] - rowEdges[row];
        // The last row of a text whole before a page break grows by what the next page shows of it.
        std::vector<int> extra(heights.size());
        for (const GridCell& cell : page.Cells) {
            if (const int row = IndexOf(rowEdges, cell.Rect.Bottom) - 1; cell.ExtraHeight > 0 && row >= 0)
                extra[row] = std::max(extra[row], cell.ExtraHeight);
        }
        for (size_t row = 0; row < heights.size(); ++row)
            m_sheet.SetRowHeight(firstRow + static_cast<int>(row),
                                 SheetRowHeight(GrownHeight(heights[row], extra[row]), m_rules));

        std::vector<SheetRange> ranges;
        for (const GridCell& cell : page.Cells) {
            const SheetRange range{firstRow + IndexOf(rowEdges, cell.Rect.Top), IndexOf(columnEdges, cell.Rect.Left),
                                   firstRow + IndexOf(rowEdges, cell.Rect.Bottom) - 1,
                                   IndexOf(columnEdges, cell.Rect.Right) - 1};
            if (WriteCell(cell, range.firstRow, range.firstColumn))
                ranges.push_back(range);
        }
        // Where cells start at the same place the later one shows, so it has the first claim on the block.
        std::set<std::pair<int, int>> claimed;
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            if (claimed.emplace(range->firstRow, range->firstColumn).second)
                m_sheet.Merge(FreePart(*range));
        }
    }

    /// A value laid over a ruled box keeps the box's lines, and an empty box does not wipe out a text. Returns whether
    /// the place now shows this cell.
    bool WriteCell(const GridCell& cell, int row, int column)
    {
        if (!IsTaken(row, column)) {
            m_sheet.SetCell(row, column, cell.Value, cell.Format);
            return true;
        }
        const SheetCell earlier = m_sheet.Cell(row, column);
        const bool replaces = !cell.IsBlank() || std::holds_alternative<std::monostate>(earlier.value);
        SheetFormat format = m_workbook.Formats()[replaces ? cell.Format : earlier.format];
        const SheetBorder other = m_workbook.Formats()[replaces ? earlier.format : cell.Format].border;
        constexpr std::pair<SheetLine SheetBorder::*, int SheetBorder::*> kSides[] = {
            {&SheetBorder::left, &SheetBorder::leftColor},
            {&SheetBorder::right, &SheetBorder::rightColor},
            {&SheetBorder::top, &SheetBorder::topColor},
            {&SheetBorder::bottom, &SheetBorder::bottomColor}};
        for (const auto& [line, color] : kSides) {
            if (other.*line > format.border.*line) {
                format.border.*line = other.*line;
                format.border.*color = other.*color;
            }
        }
        m_sheet.SetCell(row, column, replaces ? cell.Value : earlier.value, m_workbook.AddFormat(format));
        return replaces;
    }

    /// No report cell has the default format, which leaves the alignment to the value.
    bool IsTaken(int row, int column) const { return m_sheet.Cell(row, column).format != 0; }

    /// A merge hides all but its first cell, so the block ends before any other cell that starts inside it.
    SheetRange FreePart(const SheetRange& range) const
    {
        SheetRange part{range.firstRow, range.firstColumn, range.firstRow, range.firstColumn};
        while (part.lastColumn < range.lastColumn && !IsTaken(part.firstRow, part.lastColumn + 1))
            ++part.lastColumn;
        for (; part.lastRow < range.lastRow; ++part.lastRow) {
            for (int column = part.firstColumn; column <= part.lastColumn; ++column) {
                if (IsTaken(part.lastRow + 1, column))
                    return part;
            }
        }
        return part;
    }

    Workbook& m_workbook;
    Worksheet& m_sheet;
    const OutputPaper& m_paper;
    SheetRules m_rules;
    std::set<int> m_columnEdges;
    std::vector<GridPage> m_pages;
    int m_lowestEdge = 0;
};

} // namespace

void FillSheet(Workbook& workbook, Worksheet& sheet, const TPrintComOutputData& output, SheetRules rules, PageGaps gaps)
{
    SheetBuilder builder(workbook, sheet, output.Paper(), rules);
    for (int page = 1; page <= output.PageCount(); ++page)
        builder.CollectPageGrid(*output.Page(page), gaps, {.above = page > 1, .below = page < output.PageCount()});
    builder.Finish();
}

} // namespace kovalt
