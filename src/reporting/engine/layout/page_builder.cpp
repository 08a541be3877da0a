/*
 * Gathers one page's cells, graphics and table outline while it is laid out. The constructor
 * settles, from the planned page and the display options, how far the areas below the rows move,
 * and the position functions add those shifts to the places that PageAreas gives. A table cell
 * goes through AddTableCell, which frames it and widens the table outline, and then through
 * AddCell, where the host may replace its texts. Finish moves the page out, so it comes last and
 * only once.
 */
#include "reporting/engine/layout/page_builder.h"

#include "reporting/engine/data/value_text.h"
#include "reporting/engine/template/template_words.h"

#include <algorithm>

namespace kovalt {

TOutputCellRecord ItemCell(const PlacedItem& item, QString text, const ReportRect& rect, const TShowInfoRec& show,
                           const ItemBorder& border)
{
    TOutputCellRecord cell{std::move(text), rect, item.Font, item.Align, border, show.Shrink, show.WrapText};
    cell.Narrow = show.Narrow;
    return cell;
}

ReportRect MovedDown(ReportRect rect, int distance)
{
    OffsetRectBy(rect, 0, distance);
    return rect;
}

PageBuilder::PageBuilder(const ReportLayout& layout, int number, const PlannedPage& planned)
    : m_layout(layout)
    , m_planned(planned)
    , m_areas(layout.Report(), planned.Role)
{
    m_page.Number = number;
    // A page with several page columns can hold more lines than one column has slots, so the count
    // is capped: 30 lines over columns of 20 slots give the same shift as a full page.
    m_flowShift =
        m_areas.FlowShift(LiftsEmptyRows() ? std::min(planned.Lines.Count(), m_areas.Rows()) : m_areas.Rows());
    m_totalsShift = TotalShift(TotalKind::Grand) + TotalShift(TotalKind::Master);
}

bool PageBuilder::LiftsEmptyRows() const
{
    const DisplayOptions& display = Report().Display;
    const ReportKind kind = Plan().Rows.Kind;
    const bool runsOn = (kind == ReportKind::Flow || kind == ReportKind::BillAndFlow) && Plan().PageCount() > 0;
    const bool fillsMasters = Plan().HasMasters() && Report().Groups.empty() && !display.Continuous;
    return display.LiftEmptyRows && !fillsMasters && (runsOn || display.Continuous);
}

bool PageBuilder::ShowsEmptyRows() const
{
    // Each master record is a form of its own, ruled to the foot of its last page.
    const bool fillsMasters = Plan().HasMasters() && Report().Groups.empty() && m_planned.Lines.Count() > 0 &&
                              Plan().Rows.Kind != ReportKind::CrossTab;
    return !LiftsEmptyRows() && (Report().Display.ShowEmptyRows || fillsMasters);
}

bool PageBuilder::ShowsTotals(TotalKind kind) const
{
    switch (kind) {
    case TotalKind::Page:
        return true;
    case TotalKind::Grand:
        return m_planned.Role.Kind == PageKind::Last;
    case TotalKind::Master:
        // EndsMaster also holds on the last page, so that page can show master totals and grand
        // totals together; a LastRowBand page shows neither.
        return Plan().HasMasters() && m_planned.EndsMaster();
    }
    return false;
}

int PageBuilder::TotalShift(TotalKind kind) const
{
    const auto isVisible = [&](const TSumRec& total) { return total.Kind == kind && total.Visible; };
    // One visible total keeps the room of its whole kind. A kind whose totals are all hidden gives
    // its room up even on a page that would show it.
    if (ShowsTotals(kind) && std::ranges::any_of(Report().Totals, isVisible))
        return 0;
    return Report().MeasureSumOffset(kind).value_or(0);
}

int PageBuilder::ShiftOf(const NamedArea& area) const
{
    return (area.FollowsFlow ? m_flowShift : 0) + (area.FollowsTotals ? m_totalsShift : 0);
}

std::optional<size_t> PageBuilder::AreaOfColumn(const TColumnRec* column) const
{
    const auto& areas = Report().ActiveAreas;
    // The null check must stay in front: get_if gives null for an object that is not a column,
    // which would equal a null column and report a wrong area.
    for (size_t index = 0; column && index < areas.size(); ++index) {
        for (const AreaObject& object : areas[index].Objects) {
            if (std::get_if<TColumnRec>(&object) == column)
                return index;
        }
    }
    return std::nullopt;
}

// An item without a column keeps its own rectangle. A column in an active area moves with that
// area, one in the column foot moves with the rows and totals, and any other stays where it is.
ReportRect PageBuilder::ColumnRect(const TContentRec& item) const
{
    if (!item.Column)
        return item.Rect;
    if (const auto index = AreaOfColumn(item.Column)) {
        const NamedArea& area = m_areas.ActiveArea(*index);
        return MovedDown(PlaceAreaObject(area, item.Column->Position), ShiftOf(area));
    }
    const bool inFoot =
        std::ranges::any_of(Report().ColumnFeet, [&](const TColumnRec& foot) { return &foot == item.Column; });
    return MovedDown(item.Column->Rect, inFoot ? FootShift() : 0);
}

bool PageBuilder::ShowsColumn(const TContentRec& item) const
{
    const auto index = AreaOfColumn(item.Column);
    return !index || m_areas.IsShown(*index);
}

ReportRect PageBuilder::InSlots(ReportRect rect, IndexRange rowSlots, double topPercent, double bottomPercent) const
{
    const int top = m_areas.SlotTop(rowSlots.First);
    const int height = m_areas.SlotTop(rowSlots.End) - top;
    // Both edges are rounded from the same top, so an object that ends at 50 percent meets one
    // that starts there. With a slot top of 100 and a height of 40, 25 to 50 percent gives 110 to
    // 120.
    rect.Top = top + NearestPixel(height * topPercent / 100);
    rect.Bottom = top + NearestPixel(height * bottomPercent / 100);
    return rect;
}

ReportRect PageBuilder::InPageColumn(ReportRect rect, const ReportRect& band, int column) const
{
    // A double, so that the division below keeps its fraction until it is rounded. For a band from
    // 100 to 700 in two page columns, x = 400 lands at 250 in column 0 and at 550 in column 1.
    const double count = Report().Display.PageColumns;
    const auto place = [&](int x) { return band.Left + NearestPixel((band.Width() * column + x - band.Left) / count); };
    return {place(rect.Left), rect.Top, place(rect.Right), rect.Bottom};
}

int PageBuilder::ValueIndex(const TFieldRec& field) const
{
    const ReportKind kind = Plan().Rows.Kind;
    if (kind == ReportKind::Bill)
        return m_planned.Master;
    if (!Plan().HasMasters())
        return 0;
    const bool perPage = kind != ReportKind::CrossTab && field.DataType == ReportDataType::ValuePerPage;
    // When there are more pages or masters than values, the last value repeats: page 5 of a
    // per-page field with 3 values reads row min(4, 2) = 2. An empty field would give -1, so
    // ValueText tests Count first.
    return std::min(perPage ? Number() - 1 : m_planned.Master, field.Count() - 1);
}

QString PageBuilder::FieldTextForPage(const TFieldRec& field) const
{
    const QString text = VariantToText(field.DataType, field.At(ValueIndex(field)));
    const ReportKind kind = Plan().Rows.Kind;
    if (!Plan().HasMasters() || kind == ReportKind::CrossTab || kind == ReportKind::Bill)
        return text;
    // The pieces between backticks go to the master's pages in turn: "a`b" shows a, then b, and a
    // page past the last piece shows an empty text.
    if (field.DataType == ReportDataType::TextPerPage)
        return SplitAtCharMbcs(text, u'`').value(m_planned.PageInMaster);
    if (field.DataType == ReportDataType::ContinuedText && m_planned.PageInMaster > 0)
        return text + u"(%1)"_s.arg(m_planned.PageInMaster);
    return text;
}

QString PageBuilder::ValueText(const BoundItem& item, const QString& ownText, const TShowInfoRec& show) const
{
    const NumberSwitches switches = Report().Numbers;
    // A field without rows falls through to the parameter, and then to the item's own text.
    // ShowsFigure tests in the same order, and the two must agree on the source.
    if (item.Field && item.Field->Count() > 0)
        return ItemValueText(item.Field->DataType, FieldTextForPage(*item.Field), show, switches);
    if (const TParamRec* param = item.Param)
        return ItemValueText(param->DataType, VariantToText(param->DataType, param->Value), show, switches);
    return ItemValueText(ReportDataType::String, ownText, show, switches);
}

bool PageBuilder::ShowsFigure(const BoundItem& item, QStringView text) const
{
    if (item.Field && item.Field->Count() > 0)
        return IsFigureText(item.Field->DataType, text);
    return item.Param && IsFigureText(item.Param->DataType, text);
}

void PageBuilder::AskForFont(TOutputCellRecord& cell, const BoundItem& item, const TShowInfoRec& show) const
{
    if (!show.Narrow || !Hooks().OnContentDisplay)
        return;
    ReportDataType type = ReportDataType::String;
    if (LooksNumeric(cell.Text))
        type = ReportDataType::Double;
    else if (item.Field)
        type = item.Field->DataType;
    else if (item.Param)
        type = item.Param->DataType;
    Hooks().OnContentDisplay(cell.Font, type, ReportDrawType::Output, m_layout.Options().IsPrinting);
}

void PageBuilder::AskAboutData(TOutputCellRecord& cell, int fieldID) const
{
    if (Hooks().OnFlowDataPrintEvent)
        Hooks().OnFlowDataPrintEvent(cell.Text, cell.Font, fieldID, cell.Rect);
}

void PageBuilder::AddCell(TOutputCellRecord cell)
{
    if (Hooks().OnReplaceString) {
        Hooks().OnReplaceString(cell.Text);
        for (QString* written : {&cell.TextAsWritten, &cell.RestAsWritten}) {
            if (!written->isEmpty())
                Hooks().OnReplaceString(*written);
        }
    }
    m_page.Cells.push_back(std::move(cell));
}

void PageBuilder::AddTableCell(TOutputCellRecord cell, OuterSides sides)
{
    if (const auto& frame = m_layout.Options().Frame) {
        ItemBorder& border = cell.Border;
        border.Left = sides.Left ? frame->Left : border.Left;
        border.Right = sides.Right ? frame->Right : border.Right;
        border.Top = sides.Top ? frame->Top : border.Top;
        border.Bottom = sides.Bottom ? frame->Bottom : border.Bottom;
    }
    const ReportRect& rect = cell.Rect;
    if (rect.Width() > 0 && rect.Height() > 0) {
        const ReportRect table = m_table.value_or(rect);
        m_table = {std::min(table.Left, rect.Left), std::min(table.Top, rect.Top), std::max(table.Right, rect.Right),
                   std::max(table.Bottom, rect.Bottom)};
    }
    AddCell(std::move(cell));
}

void PageBuilder::AddTableCell(TOutputCellRecord cell, OuterSides sides, int pageColumn)
{
    constexpr double kDividerWidth = 0.5;
    // Read before the widths change. An inner side is cleared in sides as well, or the frame's
    // border would replace the thin divider. The middle one of three page columns gets dividers on
    // both sides.
    const bool ruled = cell.Border.Left.IsDrawn() || cell.Border.Right.IsDrawn();
    if (pageColumn > 0) {
        sides.Left = false;
        if (ruled)
            cell.Border.Left.Width = kDividerWidth;
    }
    if (pageColumn + 1 < Report().Display.PageColumns) {
        sides.Right = false;
        if (ruled)
            cell.Border.Right.Width = kDividerWidth;
    }
    AddTableCell(std::move(cell), sides);
}

OuterSides PageBuilder::BodySides(const ReportRect& rect) const
{
    const ReportRect& content = Report().Page.Content;
    return {.Left = rect.Left == content.Left, .Right = rect.Right == content.Right};
}

TPageItem PageBuilder::Finish()
{
    // Starting at the content top makes the gap of a page without workbook cells the whole content
    // height.
    int lowest = Report().Page.Content.Top;
    for (const TOutputCellRecord& cell : m_page.Cells) {
        if (cell.InWorkbook)
            lowest = std::max(lowest, cell.Rect.Bottom);
    }
    m_page.BottomGap = Report().Page.Content.Bottom - lowest;
    m_page.Table = m_table.value_or(ReportRect{});
    return std::move(m_page);
}

} // namespace kovalt
