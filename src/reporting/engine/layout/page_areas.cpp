/*
 * Works out where the areas of one page lie and how many flow rows fit between them. The
 * constructor places the active areas, each against its neighbour, takes their heights from the
 * space between column head and totals, and derives the row count and flow rectangle from what
 * remains. The page's role decides which areas take up space.
 */
#include "reporting/engine/layout/page_areas.h"

#include <algorithm>
#include <utility>

namespace kovalt {

bool AreaShownOnPage(PageRole page, ActiveAreaKind kind)
{
    switch (kind) {
    case ActiveAreaKind::EveryPage:
        return true;
    case ActiveAreaKind::GroupEnd:
        // The last page also counts as the end of a group.
        return page.Kind == PageKind::GroupEnd || page.Kind == PageKind::Last;
    case ActiveAreaKind::LastRowBand:
        return page.Kind != PageKind::Plain;
    case ActiveAreaKind::LastPage:
        return page.Kind == PageKind::Last;
    case ActiveAreaKind::FirstPage:
        return page.IsFirst;
    default:
        return false;
    }
}

PageAreas::PageAreas(const ReportTemplate& report, PageRole role)
    : m_report(report)
    , m_areas(report.ActiveAreas.size())
    , m_flow(report.Flow.Rect)
    , m_roomBottom(report.Flow.Rect.Bottom - report.Flow.Slack)
{
    int top = report.ColumnHeadBand.Rect.Bottom;
    int bottom = report.TotalBand.Rect.Top;
    for (size_t index = 0; index < m_areas.size(); ++index) {
        PlaceActiveArea(index, role);
        // An area hidden on this page has height 0, so its space goes to flow rows.
        const int height = m_areas[index].area.Rect.Height();
        if (report.ActiveAreas[index].UpperNeighbour.isEmpty())
            bottom -= height;
        else
            top += height;
    }

    // A top of 200, a bottom of 1000 and a pitch of 30 give 26 rows. Areas that overfill the page
    // give 0.
    m_rows = std::max(0, (bottom - top) / std::max(1, report.Flow.RowPitch()));
    if (m_areas.empty()) {
        m_rows = std::min(m_rows, report.Flow.Rows);
    } else {
        m_flow = {report.Page.Content.Left, top, report.Page.Content.Right, bottom};
        m_roomBottom = bottom;
    }
    // Cuts the flow off at its last whole row; m_roomBottom keeps the end of the space itself.
    m_flow.Bottom = SlotTop(m_rows);
}

int PageAreas::FlowShift(int usedRows) const
{
    // Negative when rows leave space: with the flow from 200, a height of 30 and room to 1000, 26
    // rows give -20.
    return SlotTop(usedRows) - m_roomBottom;
}

int PageAreas::SlotTop(int slot) const
{
    // Rounds the product, not the row height, so errors don't add up: at 20.4 the slots begin at
    // 0, 20, 41 and 61.
    return m_flow.Top + NearestPixel(slot * m_report.Flow.RowHeight);
}

NamedArea PageAreas::GetAreaRect(const QString& name) const
{
    if (name == u"流水")
        return {m_flow, m_report.Flow.RowHeight};
    const auto index = FindActiveArea(name);
    return index ? m_areas[*index].area : m_report.GetAreaRect(name);
}

std::optional<size_t> PageAreas::FindActiveArea(const QString& name) const
{
    constexpr QStringView kFixedAreas[] = {u"报表", u"表题", u"表头", u"表尾", u"栏头", u"栏尾", u"流水", u"合计"};
    const auto& areas = m_report.ActiveAreas;
    const auto found = std::ranges::find(areas, name, &TActiveAreaRec::Name);
    // An active area that bears a fixed name isn't found, so GetAreaRect gives that name its fixed
    // meaning.
    if (found == areas.end() || std::ranges::count(kFixedAreas, QStringView(name)) > 0)
        return std::nullopt;
    return found - areas.begin();
}

void PageAreas::PlaceActiveArea(size_t index, PageRole role)
{
    const TActiveAreaRec& source = m_report.ActiveAreas[index];
    const bool hangs = !source.UpperNeighbour.isEmpty();
    const QString& neighbour = hangs ? source.UpperNeighbour : source.LowerNeighbour;
    Placement& placement = m_areas[index];
    // Marked before the recursion, so areas that name each other as neighbours can't recurse
    // endlessly.
    if (std::exchange(placement.visited, true) || neighbour.isEmpty())
        return;
    if (const auto other = FindActiveArea(neighbour))
        PlaceActiveArea(*other, role);

    const double fullHeight = source.Height * m_report.Page.PixelsPerUnit;
    placement.shown = AreaShownOnPage(role, source.Kind);
    // The neighbour must be placed by now; its left and right edges are taken over.
    placement.area = GetAreaRect(neighbour);
    placement.area.RowHeight = fullHeight / source.Rows;

    const int height = placement.shown ? NearestPixel(fullHeight) : 0;
    ReportRect& rect = placement.area.Rect;
    // At a height of 40, an area hanging from a bottom of 300 covers 300 to 340, and one standing
    // on a top of 900 covers 860 to 900. A hidden one collapses onto that edge, where further
    // areas can still attach.
    rect.Top = hangs ? rect.Bottom : rect.Top - height;
    rect.Bottom = rect.Top + height;
}

ReportRect PlaceAreaObject(const NamedArea& area, const ItemPosition& position)
{
    ReportRect rect;
    PlaceAcross(rect, area.Rect, position);
    PlaceInLayers(rect, area.Rect, position, area.RowHeight);
    return rect;
}

} // namespace kovalt
