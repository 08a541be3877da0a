#pragma once

#include "reporting/engine/layout/report_layout.h"

namespace kovalt {

/// The sides at which a cell touches the outside of the table.
struct OuterSides
{
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
};

/// A cell with the look of an item.
TOutputCellRecord ItemCell(const PlacedItem& item, QString text, const ReportRect& rect, const TShowInfoRec& show = {},
                           const ItemBorder& border = {});

ReportRect MovedDown(ReportRect rect, int distance);

/// One page while it is laid out: where things lie on it, and the cells made so far.
class PageBuilder
{
public:
    PageBuilder(const ReportLayout& layout, int number, const PlannedPage& planned);

    const ReportLayout& Layout() const { return m_layout; }
    const ReportTemplate& Report() const { return m_layout.Report(); }
    const PagePlan& Plan() const { return m_layout.Plan(); }
    const ReportLayoutHooks& Hooks() const { return m_layout.Options().Hooks; }
    const PlannedPage& Planned() const { return m_planned; }
    const PageAreas& Areas() const { return m_areas; }
    int Number() const { return m_page.Number; }

    /// Whether the totals follow the last row at once, and whether unused row slots are ruled.
    bool LiftsEmptyRows() const;
    bool ShowsEmptyRows() const;

    bool ShowsTotals(TotalKind kind) const;
    /// How far everything below the flow moves down, mostly less than 0.
    int FlowShift() const { return m_flowShift; }
    /// Minus the height of the totals of that kind where the page hides them, else 0.
    int TotalShift(TotalKind kind) const;
    /// How far an area moves, and what lies below the totals.
    int ShiftOf(const NamedArea& area) const;
    int FootShift() const { return m_flowShift + m_totalsShift; }

    /// Where the column of a display object is on this page, and whether the page shows it.
    ReportRect ColumnRect(const TContentRec& item) const;
    bool ShowsColumn(const TContentRec& item) const;
    /// The part of the row slots that a display object takes, between its column's left and right.
    ReportRect InSlots(ReportRect rect, IndexRange rowSlots, double topPercent = 0, double bottomPercent = 100) const;
    /// The rectangle of a band's item in one of the page columns, each of which is the whole band made narrower.
    ReportRect InPageColumn(ReportRect rect, const ReportRect& band, int column) const;

    /// What an item shows of its field or parameter on this page, or else its own text.
    QString ValueText(const BoundItem& item, const QString& ownText, const TShowInfoRec& show) const;
    /// Whether the text, which shows ValueText, is a figure rather than a text of the data or the item's own.
    bool ShowsFigure(const BoundItem& item, QStringView text) const;
    /// The row of a field that stands for the whole page.
    int ValueIndex(const TFieldRec& field) const;

    /// Lets the host choose the font of an item with 窄行输出.
    void AskForFont(TOutputCellRecord& cell, const BoundItem& item, const TShowInfoRec& show) const;
    void AskAboutData(TOutputCellRecord& cell, int fieldID) const;

    void AddCell(TOutputCellRecord cell);
    void AddTableCell(TOutputCellRecord cell, OuterSides sides);
    /// For a cell that is repeated in each page column.
    void AddTableCell(TOutputCellRecord cell, OuterSides sides, int pageColumn);
    /// The sides at which a cell of the body touches the left or right of the table.
    OuterSides BodySides(const ReportRect& rect) const;
    void AddGraphic(PageGraphic graphic) { m_page.Graphics.push_back(std::move(graphic)); }

    TPageItem Finish();

private:
    std::optional<size_t> AreaOfColumn(const TColumnRec* column) const;
    QString FieldTextForPage(const TFieldRec& field) const;

    const ReportLayout& m_layout;
    PlannedPage m_planned;
    PageAreas m_areas;
    int m_flowShift = 0;
    int m_totalsShift = 0;
    TPageItem m_page;
    std::optional<ReportRect> m_table;
};

} // namespace kovalt
