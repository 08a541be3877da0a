/*
 * Cuts a report into pages. Paginate builds the rows; for a cross-tab it then prepares groups and
 * columns, and otherwise it counts the lines of each row with RowWrapper and assigns the rows to
 * masters. Paginator appends the pages, asking PageAreas how many rows fit beside the areas that a
 * kind of page shows. It reads the plan by reference, so the line starts and master ranges, or the
 * cross-tab groups, must be filled in before its page methods run.
 */
#include "reporting/engine/layout/page_plan.h"

#include "platform/errors.h"
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/page/text_lines.h"

#include <algorithm>

namespace kovalt {

namespace {

/// A column past the paper's edge would take its figures with it.
void RequireColumnsOnPage(const ReportTemplate& report)
{
    if (const double reach = ColumnsReach(report); reach > kFullWidth)
        throw Error(
            u"报表“%1”的各列共占页宽的%2%，超出%3%，超出部分的数字印不出来。请在“设置”→“报表格式”中减小列宽。"_s.arg(
                report.Name, FormatFloat(u"0.##", reach), FormatFloat(u"0.##", reach - kFullWidth)));
}

/// Appends pages to a plan, giving each as many rows as the areas shown on it leave room for.
class Paginator
{
public:
    Paginator(const ReportTemplate& report, PagePlan& plan)
        : m_report(report)
        , m_plan(plan)
        , m_pages(plan.Pages)
    {
    }

    void AddBillPages()
    {
        const int count = static_cast<int>(m_plan.Rows.Rows.size());
        for (int bill = 0; bill < count; ++bill)
            Add({.Role = {bill + 1 == count ? PageKind::Last : PageKind::Plain},
                 .Lines = {bill, bill + 1},
                 .Master = bill});
    }

    void AddFlowPages()
    {
        RequireRoomForRows();
        const int count = static_cast<int>(m_plan.MasterEntries.size());
        for (int master = 0; master < count; ++master) {
            // FirstLines has one entry more than there are rows, so end is a valid index for the
            // last master too. A master without rows still gets its closing page.
            const auto [first, end] = m_plan.MasterEntries[master];
            AddMaster(master, {m_plan.FirstLines[first], m_plan.FirstLines[end]}, EndKind(master, count));
        }
    }

    void AddCrossPages()
    {
        RequireRoomForRows();
        const int count = static_cast<int>(m_plan.Cross.Groups.size());
        for (int group = 0; group < count; ++group)
            AddCrossGroup(group, EndKind(group, count));
    }

private:
    static PageKind EndKind(int index, int count) { return index + 1 == count ? PageKind::Last : PageKind::GroupEnd; }

    /// The rows of one page column, were the next page of that kind.
    int Room(PageKind kind) const { return PageAreas(m_report, {kind, m_pages.empty()}).Rows(); }

    // RowBands advances by this room, and with less than one row it would never reach its end.
    void RequireRoomForRows() const
    {
        if (PageAreas(m_report, {}).Rows() < 1)
            throw Error(u"报表“%1”的页面容纳不下一行数据，请调整纸张、页边距或行高。"_s.arg(m_report.Name));
    }

    void Add(PlannedPage page)
    {
        page.Role.IsFirst = m_pages.empty();
        // A page without rows keeps the number before it: two pages with rows and a closing page
        // without any are numbered 0, 1 and 1.
        if (!m_pages.empty() && m_pages.back().Master == page.Master)
            page.PageInMaster = m_pages.back().PageInMaster + (page.Lines.Count() > 0 ? 1 : 0);
        m_pages.push_back(page);
    }

    void AddMaster(int master, IndexRange rest, PageKind endKind)
    {
        const int columns = m_report.Display.PageColumns;
        // With 38 lines, room for 20 on a plain page and for 15 on the closing one, the plain
        // pages take 20 and 18, and the closing page has no rows. Room is asked anew each time
        // because it changes once the report has its first page.
        while (rest.Count() > Room(endKind) * columns) {
            const int end = rest.First + std::min(rest.Count(), Room(PageKind::Plain) * columns);
            Add({.Lines = {rest.First, end}, .Master = master});
            rest.First = end;
        }
        Add({.Role = {endKind}, .Lines = rest, .Master = master});
    }

    std::vector<IndexRange> RowBands(int rowCount) const
    {
        const int room = PageAreas(m_report, {}).Rows();
        // No page of this group exists yet, so Room tells whether the first band opens the report.
        // 50 rows with room for 18 and then 20 give bands ending at 18, 38 and 50; no rows give
        // one empty band, which can still carry the closing areas.
        std::vector<IndexRange> bands{{0, std::min(rowCount, Room(PageKind::Plain))}};
        while (bands.back().End < rowCount)
            bands.push_back({bands.back().End, std::min(rowCount, bands.back().End + room)});
        return bands;
    }

    void AddCrossGroup(int index, PageKind endKind)
    {
        const CrossGroup& group = m_plan.Cross.Groups[index];
        const std::vector<IndexRange> bands = RowBands(static_cast<int>(group.Rows.size()));
        const int perPage = m_plan.Cross.ColumnsPerPage;
        const int columnPages = (static_cast<int>(group.Columns.size()) + perPage - 1) / perPage;
        const int bandCount = static_cast<int>(bands.size());

        const bool closesWithRows =
            bands.back().Count() <= PageAreas(m_report, {endKind, m_pages.empty() && bandCount == 1}).Rows();
        const bool closesEachColumnPage =
            std::ranges::count(m_report.ActiveAreas, ActiveAreaKind::LastRowBand, &TActiveAreaRec::Kind) > 0;
        const bool downFirst = m_report.CrossTab.PageOrder != 0;

        for (int step = 0; step < bandCount * columnPages; ++step) {
            // With 2 bands and 3 column pages, step 3 is band 1 of column page 1 going down first,
            // and band 1 of column page 0 going across. In both orders the last step is the last
            // band with the last columns, where endKind belongs.
            const int band = downFirst ? step % bandCount : step / columnPages;
            const int columnPage = downFirst ? step / bandCount : step % columnPages;
            const bool lastColumns = columnPage + 1 == columnPages;
            PlannedPage page{.Lines = bands[band], .Master = index, .FirstColumn = columnPage * perPage};
            if (band + 1 == bandCount && (lastColumns || closesWithRows || closesEachColumnPage)) {
                // When the last rows and the closing areas do not fit together, the rows get a
                // plain page, and a second page without rows carries the areas.
                if (!closesWithRows) {
                    Add(page);
                    page.Lines.First = page.Lines.End;
                }
                page.Role.Kind = lastColumns ? endKind : PageKind::LastRowBand;
            }
            Add(page);
        }
    }

    const ReportTemplate& m_report;
    const PagePlan& m_plan;
    std::vector<PlannedPage>& m_pages;
};

void MeasureWrappedRows(const ReportTemplate& report, PagePlan& plan, const TextMeasure& measure)
{
    const RowWrapper wrapper(report, measure);
    const bool wraps = plan.Rows.Kind != ReportKind::Bill;
    plan.FirstLines.clear();
    plan.FirstLines.reserve(plan.Rows.Rows.size() + 1);
    plan.FirstLines.push_back(0);
    for (PlanRow& row : plan.Rows.Rows) {
        row.LineCount = wraps && row.Kind == PlanRowKind::Data ? wrapper.LineCount(row.DataIndex) : 1;
        // Line counts of 1, 3 and 2 make FirstLines 0, 1, 4, 6; the last entry is the number of
        // all lines.
        plan.FirstLines.push_back(plan.FirstLines.back() + row.LineCount);
    }
}

/// A group total goes with the master of the rows above it.
std::vector<IndexRange> MasterEntries(const PagePlan& plan)
{
    const std::vector<PlanRow>& rows = plan.Rows.Rows;
    const int count = static_cast<int>(rows.size());
    if (!plan.HasMasters())
        return {{0, count}};

    std::vector<IndexRange> masters;
    int entry = 0;
    int endOfData = 0;
    for (const int details : plan.RowsPerMaster) {
        const int first = entry;
        endOfData += details;
        // Rows that are not data are taken whatever the count, so a total after the last detail
        // stays with that master.
        while (entry < count && (rows[entry].Kind != PlanRowKind::Data || rows[entry].DataIndex < endOfData))
            ++entry;
        masters.push_back({first, entry});
    }
    return masters;
}

} // namespace

int PagePlan::EntryOfLine(int line) const
{
    return static_cast<int>(std::ranges::upper_bound(FirstLines, line) - FirstLines.begin()) - 1;
}

IndexRange PagePlan::EntriesStartingOn(const PlannedPage& page) const
{
    const auto firstFrom = [&](int line) {
        return static_cast<int>(std::ranges::lower_bound(FirstLines, line) - FirstLines.begin());
    };
    return {firstFrom(page.Lines.First), firstFrom(page.Lines.End)};
}

PagePlan Paginate(const ReportTemplate& report, std::vector<int> rowsPerMaster, const TextMeasure& measure)
{
    // BuildRowPlan must read rowsPerMaster before it is moved from; a braced list is evaluated
    // from left to right.
    PagePlan plan{.Rows = BuildRowPlan(report, rowsPerMaster), .RowsPerMaster = std::move(rowsPerMaster)};
    if (plan.Rows.Rows.empty())
        return plan;
    RequireColumnsOnPage(report);

    Paginator paginator(report, plan);
    if (plan.Rows.Kind == ReportKind::CrossTab) {
        plan.Cross = PrepareCrossTab(report, plan.RowsPerMaster);
        paginator.AddCrossPages();
        return plan;
    }
    MeasureWrappedRows(report, plan, measure);
    plan.MasterEntries = MasterEntries(plan);
    if (plan.Rows.Kind == ReportKind::Bill)
        paginator.AddBillPages();
    else
        paginator.AddFlowPages();
    return plan;
}

RowWrapper::RowWrapper(const ReportTemplate& report, const TextMeasure& measure)
    : m_report(report)
    , m_measure(measure)
{
    for (const TContentRec& item : report.FlowContents) {
        // Each item gets an entry, also one that decides nothing, so that m_widths and
        // FlowContents share their index.
        std::optional<int>& width = m_widths.emplace_back();
        if (!item.Field || !item.Column || std::ranges::count(report.Flow.RowHeightFields, item.Field) == 0)
            continue;
        ReportRect rect;
        PlaceAcross(rect, report.Page.Content, item.Column->Position);
        width = rect.Width() / report.Display.PageColumns;
    }
}

QString RowWrapper::Text(size_t flowItem, int dataIndex) const
{
    const TContentRec& item = m_report.FlowContents[flowItem];
    return FieldValueText(*item.Field, dataIndex, item.ShowInfo, m_report.Numbers);
}

QStringList RowWrapper::Lines(size_t flowItem, int dataIndex) const
{
    const TContentRec& item = m_report.FlowContents[flowItem];
    // The width is read without a check, so callers must first ask DecidesHeight.
    return BreakLines(Text(flowItem, dataIndex), *m_widths[flowItem], item.Font, m_measure);
}

int RowWrapper::LineCount(int dataIndex) const
{
    qsizetype count = 1;
    for (size_t item = 0; item < m_widths.size(); ++item) {
        if (DecidesHeight(item))
            count = std::max(count, Lines(item, dataIndex).size());
    }
    return static_cast<int>(count);
}

} // namespace kovalt
