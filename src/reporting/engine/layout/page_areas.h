#pragma once

#include "reporting/engine/template/report_template.h"

namespace kovalt {

enum class PageKind {
    Plain = 0,
    GroupEnd = 1,    // ends a master record or a cross-tab group
    LastRowBand = 2, // ends the rows of a cross-tab group for some of its columns
    Last = 10
};

/// All that decides which active areas a page shows.
struct PageRole
{
    PageKind Kind = PageKind::Plain;
    bool IsFirst = false;
};

bool AreaShownOnPage(PageRole page, ActiveAreaKind kind);

/// Where the active areas and the flow body lie on one page, before anything moves up behind the last row.
class PageAreas
{
public:
    PageAreas(const ReportTemplate& report, PageRole role);

    /// The flow rows that fit in one page column.
    int Rows() const { return m_rows; }
    /// Ends with the last whole row.
    const ReportRect& FlowRect() const { return m_flow; }
    /// How far what follows the flow moves when that many row slots are used; negative is up.
    int FlowShift(int usedRows) const;
    /// The top of a row slot, or the bottom of the one before.
    int SlotTop(int slot) const;

    bool IsShown(size_t activeArea) const { return m_areas[activeArea].shown; }
    const NamedArea& ActiveArea(size_t index) const { return m_areas[index].area; }
    /// Any area by its name.
    NamedArea GetAreaRect(const QString& name) const;

private:
    struct Placement
    {
        NamedArea area;
        bool visited = false;
        bool shown = false;
    };

    std::optional<size_t> FindActiveArea(const QString& name) const;
    void PlaceActiveArea(size_t index, PageRole role);

    const ReportTemplate& m_report;
    std::vector<Placement> m_areas;
    ReportRect m_flow;
    int m_roomBottom = 0;
    int m_rows = 0;
};

/// The rectangle of an object of an active area.
ReportRect PlaceAreaObject(const NamedArea& area, const ItemPosition& position);

} // namespace kovalt
