#pragma once

#include "reporting/engine/data/row_plan.h"
#include "reporting/engine/layout/cross_tab.h"
#include "reporting/engine/layout/page_areas.h"
#include "reporting/engine/page/text_measure.h"

#include <QStringList>

namespace kovalt {

/// The numbers from First up to, but not including, End.
struct IndexRange
{
    int First = 0;
    int End = 0;

    int Count() const { return End - First; }
    bool operator==(const IndexRange&) const = default;
};

/// What one page holds.
struct PlannedPage
{
    PageRole Role;
    /// Lines of the flow, or rows of the cross-tab group. Empty on a page that only carries the closing areas.
    IndexRange Lines;
    int Master = 0;       // the master record, cross-tab group or bill
    int PageInMaster = 0; // from 0; a page without rows counts as the one before it
    int FirstColumn = 0;  // of a cross-tab

    bool EndsMaster() const { return Role.Kind == PageKind::GroupEnd || Role.Kind == PageKind::Last; }
};

/// A report cut into pages. It refers to its template's fields and items only by number.
struct PagePlan
{
    RowPlan Rows;
    std::vector<int> RowsPerMaster;
    std::vector<int> FirstLines;           // of each row, then the number of all lines
    std::vector<IndexRange> MasterEntries; // the rows of each master record; all rows when there are none
    CrossTabPlan Cross;
    std::vector<PlannedPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    bool HasMasters() const { return !RowsPerMaster.empty(); }
    /// The row that a line belongs to.
    int EntryOfLine(int line) const;
    /// The rows whose first line is on the page, which is where their figures are printed and summed.
    IndexRange EntriesStartingOn(const PlannedPage& page) const;
};

/// Plans the pages of a report whose data are checked, calculated and aligned. Throws when no row fits on a page.
PagePlan Paginate(const ReportTemplate& report, std::vector<int> rowsPerMaster, const TextMeasure& measure);

/// Wraps the texts of the flow items that decide how many lines a row takes (行高自动调整).
class RowWrapper
{
public:
    RowWrapper(const ReportTemplate& report, const TextMeasure& measure);

    bool DecidesHeight(size_t flowItem) const { return m_widths[flowItem].has_value(); }
    QString Text(size_t flowItem, int dataIndex) const;
    QStringList Lines(size_t flowItem, int dataIndex) const;
    int LineCount(int dataIndex) const;

private:
    const ReportTemplate& m_report;
    const TextMeasure& m_measure;
    std::vector<std::optional<int>> m_widths;
};

} // namespace kovalt
