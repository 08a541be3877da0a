/*
 * Hands out the pages of a report on request and remembers the latest ones. Page turns a position
 * in this output into a page number of the whole report, calls the page source, draws the frame
 * and stores the result. Range and SetFrameLines change what later calls return, and both depend
 * on stored pages being found by whole-report number and carrying their frame already.
 */
#include "reporting/engine/page/output_data.h"

#include <algorithm>

namespace kovalt {

namespace {

// Enough for the fullest preview screen to repaint without laying anything out.
constexpr size_t kRecentPageCount = 16;

// Only cells that lie wholly inside the table and touch its edge exactly get a line. The whole
// border side is replaced, so its other settings return to their defaults.
void DrawFrame(TPageItem& page, const FrameLines& lines)
{
    const ReportRect& table = page.Table;
    const auto frame = [&](BorderSide& side, bool wanted) {
        if (wanted)
            side = {.Width = static_cast<double>(lines.Width)};
    };
    for (TOutputCellRecord& cell : page.Cells) {
        const ReportRect& rect = cell.Rect;
        if (rect.Left < table.Left || rect.Right > table.Right || rect.Top < table.Top || rect.Bottom > table.Bottom)
            continue;
        frame(cell.Border.Left, lines.Vertical && rect.Left == table.Left);
        frame(cell.Border.Right, lines.Vertical && rect.Right == table.Right);
        frame(cell.Border.Top, lines.Horizontal && rect.Top == table.Top);
        frame(cell.Border.Bottom, lines.Horizontal && rect.Bottom == table.Bottom);
    }
}

} // namespace

TPrintComOutputData::TPrintComOutputData(QString reportName, OutputPaper paper, int firstPage, int lastPage,
                                         PageSource source)
    : m_reportName(std::move(reportName))
    , m_sheetName(m_reportName)
    , m_paper(std::move(paper))
    , m_firstPage(firstPage)
    , m_pageCount(std::max(0, lastPage - firstPage + 1))
    , m_source(std::move(source))
{
}

std::shared_ptr<const TPageItem> TPrintComOutputData::Page(int position) const
{
    if (position < 1 || position > m_pageCount)
        return nullptr;
    const int number = m_firstPage + position - 1;
    // A hit does not move the page forward, so the page laid out longest ago is the first to go.
    // Callers that still hold it keep it alive.
    for (const auto& recent : m_recentPages) {
        if (recent->Number == number)
            return recent;
    }

    auto page = std::make_shared<TPageItem>(m_source(number));
    page->Number = number;
    DrawFrame(*page, m_frameLines);
    m_recentPages.push_front(page);
    if (m_recentPages.size() > kRecentPageCount)
        m_recentPages.pop_back();
    return page;
}

// With first page 5 and ten pages, Range(3, 20) starts at page 7 and has 8 pages. The copied
// recent pages stay usable because their numbers do not depend on the range.
TPrintComOutputData TPrintComOutputData::Range(int fromPage, int toPage) const
{
    fromPage = std::max(fromPage, 1);
    TPrintComOutputData range = *this;
    range.m_firstPage = m_firstPage + fromPage - 1;
    range.m_pageCount = std::max(0, std::min(toPage, m_pageCount) - fromPage + 1);
    return range;
}

void TPrintComOutputData::SetFrameLines(const FrameLines& lines)
{
    m_frameLines = lines;
    // Stored pages have the former frame drawn into their cells, so they must be laid out again.
    m_recentPages.clear();
}

} // namespace kovalt
