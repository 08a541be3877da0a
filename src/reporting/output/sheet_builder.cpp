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
    std::vector<int> ColumnEdges;
    int LowestEdge = 0; // of its cells

    int RowCount() const { return std::max(static_cast<int>(RowEdges.size()), 1) - 1; }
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

GridPage CollectPageGrid(const TPageItem& page, const OutputPaper& paper, SheetRules rules, PageGaps gaps,
                         HeldPages held, Workbook& workbook)
{
    GridPage grid;
    std::set<int> rowEdges;
    for (const TOutputCellRecord& cell : page.Cells) {
        const ReportRect& rect = cell.Rect;
        if (!cell.InWorkbook || rect.Width() <= 0 || rect.Height() <= 0)
            continue;
        grid.Cells.push_back(CellOf(cell, rules, held, workbook));
        grid.ColumnEdges.insert(grid.ColumnEdges.end(), {rect.Left, rect.Right});
        rowEdges.insert({rect.Top, rect.Bottom});
    }
    if (grid.Cells.empty())
        return grid;

    grid.LowestEdge = *rowEdges.rbegin();
    if (rules != SheetRules::Report) {
        grid.ColumnEdges.push_back(NearestPixel(paper.LeftMargin * kReportPixelsPerCentimetre));
        rowEdges.insert(NearestPixel(paper.TopMargin * kReportPixelsPerCentimetre));
    }
    if (gaps == PageGaps::Keep && !paper.Continuous && page.BottomGap > kIgnoredGap)
        rowEdges.insert(grid.LowestEdge + page.BottomGap - kIgnoredGap);
    grid.RowEdges = SplitHighRows(rowEdges);
    std::ranges::sort(grid.ColumnEdges);
    grid.ColumnEdges.erase(std::ranges::unique(grid.ColumnEdges).begin(), grid.ColumnEdges.end());
    return grid;
}

/// The pages of one sheet, gathered while it has room for them. A sheet's columns are only known after its last page.
class SheetPages
{
public:
    explicit SheetPages(SheetCapacity capacity)
        : m_capacity(capacity)
    {
    }

    /// The first page always goes on, so that a page too long for any sheet is refused by name when it is written.
    bool Holds(const GridPage& page) const
    {
        return m_pages.empty() ||
               (std::ssize(m_pages) < m_capacity.pages && m_rows + page.RowCount() <= m_capacity.rows);
    }

    void Add(GridPage page)
    {
        m_columnEdges.insert(page.ColumnEdges.begin(), page.ColumnEdges.end());
        m_lowestEdge = std::max(m_lowestEdge, page.LowestEdge);
        m_rows += page.RowCount();
        m_pages.push_back(std::move(page));
    }

    /// The same page with other pages around it: its grid stays as it was.
    void ReplaceLast(GridPage page) { m_pages.back().Cells = std::move(page.Cells); }

    std::vector<GridPage>& Pages() { return m_pages; }
    const std::set<int>& ColumnEdges() const { return m_columnEdges; }
    int LowestEdge() const { return m_lowestEdge; }

private:
    SheetCapacity m_capacity;
    std::vector<GridPage> m_pages;
    std::set<int> m_columnEdges;
    int m_rows = 0;
    int m_lowestEdge = 0;
};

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

    void Write(SheetPages& pages)
    {
        const std::vector<int> columnEdges(pages.ColumnEdges().begin(), pages.ColumnEdges().end());
        const int columnCount = static_cast<int>(columnEdges.size()) - 1;
        for (int column = 0; column < columnCount; ++column)
            m_sheet.SetColumnWidth(column, SheetColumnWidth(columnEdges[column + 1] - columnEdges[column], m_rules));
        if (m_rules == SheetRules::Report && columnCount > 0)
            m_sheet.SetColumnWidth(columnCount, 20);

        for (GridPage& page : pages.Pages()) {
            WritePage(page, columnEdges);
            page = {};
        }
        // Columns are measured in digits of 宋体. Where a wider font stands in, the last ones would spill onto more
        // pages.
        SheetPageSetup setup = SheetPageSetupOf(m_paper, pages.LowestEdge(), m_rules);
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
};

QString PageRangeName(int first, int last)
{
    return first == last ? u"第%1页"_s.arg(first) : u"第%1至%2页"_s.arg(first).arg(last);
}

} // namespace

SheetCapacity SheetCapacityOf(WorkbookKind kind)
{
    return {.rows = MaxSheetRows(kind)};
}

void FillSheets(Workbook& workbook, const SheetNames& names, const TPrintComOutputData& output, SheetRules rules,
                PageGaps gaps, SheetCapacity capacity)
{
    const int pageCount = output.PageCount();
    const auto collect = [&](int position, HeldPages held) {
        return CollectPageGrid(*output.Page(position), output.Paper(), rules, gaps, held, workbook);
    };
    const auto numberOf = [&](int position) { return output.FirstPageNumber() + position - 1; };

    SheetPages sheet(capacity);
    int first = 1; // of the pages on this sheet
    int last = 0;
    bool parted = false;
    const auto write = [&](Worksheet& target) {
        SheetBuilder(workbook, target, output.Paper(), rules).Write(sheet);
        sheet = SheetPages(capacity);
        workbook.FinishSheet(target);
    };
    const auto writePart = [&] {
        const QString range = PageRangeName(numberOf(first), numberOf(last));
        write(names.part.isEmpty() ? workbook.AddSheet(range) : workbook.AddSheet(names.part, u' ' + range));
        parted = true;
    };

    for (int position = 1; position <= pageCount; ++position) {
        GridPage page = collect(position, {.above = position > first, .below = position < pageCount});
        if (page.Cells.empty())
            continue;
        if (!sheet.Holds(page)) {
            // A text that the break cuts stands on each sheet as its page shows it.
            sheet.ReplaceLast(collect(last, {.above = last > first, .below = false}));
            writePart();
            first = position;
            page = collect(position, {.above = false, .below = position < pageCount});
        }
        sheet.Add(std::move(page));
        last = position;
    }
    if (parted)
        writePart();
    else
        write(workbook.AddSheet(names.whole));
}

} // namespace kovalt
