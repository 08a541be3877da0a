#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"

#include "platform/number_format.h"

namespace kovalt {

namespace {

void AddHeadItem(PageBuilder& page, const THeadRec& item, int shift)
{
    const QString text = item.Prefix + page.ValueText(item, item.DefaultValue, item.ShowInfo);
    TOutputCellRecord cell = ItemCell(item, text, MovedDown(item.Rect, shift), item.ShowInfo);
    cell.SplitAtBars = false;
    cell.Figure = page.ShowsFigure(item, cell.Text);
    page.AskForFont(cell, item, item.ShowInfo);
    page.AddCell(std::move(cell));
}

void AddColumnItem(PageBuilder& page, const TColumnRec& item, const ReportRect& rect, const ReportRect& band,
                   OuterSides sides)
{
    TOutputCellRecord cell = ItemCell(item, item.Content, rect, {}, item.Border);
    cell.InWorkbook = item.ExcelOutput;
    if (!item.ExcelOutput)
        sides = {};
    if (!item.Divided) {
        page.AddTableCell(std::move(cell), sides);
        return;
    }
    for (int column = 0; column < page.Report().Display.PageColumns; ++column) {
        cell.Rect = page.InPageColumn(rect, band, column);
        page.AddTableCell(cell, sides, column);
    }
}

void AddPageNumber(PageBuilder& page, const TPageRec& item)
{
    if (!item.Visible || (item.Kind != PageNoKind::PageCount && item.Kind != PageNoKind::CurrentPage))
        return;
    const qint64 number = item.Kind == PageNoKind::PageCount ? page.Plan().PageCount() : page.Number();
    const QString text = item.Prefix + u' ' + QString::number(item.StartPage + number) + u' ' + item.Suffix;
    const NamedArea area = page.Areas().GetAreaRect(item.AreaName);
    page.AddCell(ItemCell(item, text, MovedDown(PlaceByPosition(area, item), page.ShiftOf(area))));
}

void AddAreaObject(PageBuilder& page, const TTextRec& item, const NamedArea& area)
{
    TOutputCellRecord cell = ItemCell(item, page.ValueText(item, item.DefaultValue, item.ShowInfo),
                                      PlaceAreaObject(area, item.Position), item.ShowInfo, item.Border);
    cell.Figure = page.ShowsFigure(item, cell.Text);
    if (item.Field || item.Param)
        page.AskForFont(cell, item, item.ShowInfo);
    page.AddTableCell(std::move(cell), SidesAcross(item.Position));
}

void AddAreaObject(PageBuilder& page, const TSumRec& item, const NamedArea& area)
{
    if (!item.Visible)
        return;
    const QString text = ItemValueText(ReportDataType::Double, FloatToStr(TotalAmount(page, item)), item.ShowInfo,
                                       page.Report().Numbers);
    TOutputCellRecord cell = ItemCell(item, text, PlaceAreaObject(area, item.Position), item.ShowInfo, item.Border);
    cell.Figure = true;
    if (item.Field)
        page.AskForFont(cell, item, item.ShowInfo);
    page.AddTableCell(std::move(cell), SidesAcross(item.Position));
}

void AddAreaObject(PageBuilder& page, const TColumnRec& item, const NamedArea& area)
{
    AddColumnItem(page, item, PlaceAreaObject(area, item.Position), area.Rect, SidesAcross(item.Position));
}

} // namespace

OuterSides SidesAcross(const ItemPosition& position)
{
    return {.Left = position.Left == 0, .Right = position.Right == 100};
}

OuterSides SidesAcrossAndTop(const ItemPosition& position)
{
    OuterSides sides = SidesAcross(position);
    sides.Top = position.FirstRow == 1;
    return sides;
}

void LayOutBackground(PageBuilder& page)
{
    const QString& text = page.Layout().Options().BackgroundText;
    if (text.isEmpty())
        return;
    constexpr int kPaleGreen = 0xC0DCC0;
    const ReportPageSetup& paper = page.Report().Page;
    page.AddCell({.Text = text,
                  .Rect = {paper.Width / 2, 100, paper.Width - 50, paper.Height - 100},
                  .Font = {.Name = u"黑体"_s, .Height = 48, .Color = kPaleGreen},
                  .Align = ReportAlign::BottomRight,
                  .InWorkbook = false});
}

void LayOutTopBands(PageBuilder& page)
{
    const ReportTemplate& report = page.Report();
    for (TVerticalColumn strip : report.VerticalColumns) {
        strip.SetTop(report.ColumnHeadBand.Rect.Top);
        strip.SetBottom(report.ColumnFootBand.Rect.Bottom);
        for (const THeadRec& item : strip.Items)
            AddHeadItem(page, item, 0);
    }
    for (const TTitleRec& title : report.Titles) {
        const bool bound = (title.Field && title.Field->Count() > 0) || title.Param;
        page.AddCell(ItemCell(title, bound ? page.ValueText(title, title.Content, {}) : title.Content, title.Rect));
    }
    for (const THeadRec& item : report.HeadItems)
        AddHeadItem(page, item, 0);
    for (const TColumnRec& item : report.ColumnHeads)
        AddColumnItem(page, item, item.Rect, report.ColumnHeadBand.Rect, SidesAcrossAndTop(item.Position));
}

void LayOutBottomBands(PageBuilder& page)
{
    const ReportTemplate& report = page.Report();
    for (const TColumnRec& item : report.ColumnFeet) {
        OuterSides sides = SidesAcross(item.Position);
        sides.Bottom = item.Position.FirstRow + item.Position.RowCount - 1 == report.ColumnFootBand.Rows;
        AddColumnItem(page, item, MovedDown(item.Rect, page.FootShift()), report.ColumnFootBand.Rect, sides);
    }
    for (const THeadRec& item : report.TailItems)
        AddHeadItem(page, item, page.FootShift());
    for (const TPageRec& item : report.PageNumbers)
        AddPageNumber(page, item);
}

void LayOutBillObjects(PageBuilder& page)
{
    for (const TContentRec& item : page.Report().BillContents) {
        if (!page.ShowsColumn(item))
            continue;
        TOutputCellRecord cell = ItemCell(item, {}, page.ColumnRect(item), item.ShowInfo, item.Border);
        if (item.Field && item.Field->DataType == ReportDataType::Blob) {
            AddCellPicture(page, item, cell.Rect, item.Field->At(page.ValueIndex(*item.Field)).ToString());
        } else if (item.Field) {
            cell.Text = page.ValueText(item, {}, item.ShowInfo);
            cell.Figure = page.ShowsFigure(item, cell.Text);
            page.AskForFont(cell, item, item.ShowInfo);
        }
        page.AddTableCell(std::move(cell), SidesAcrossAndTop(item.Position));
    }
}

void LayOutActiveAreas(PageBuilder& page)
{
    const auto& areas = page.Report().ActiveAreas;
    for (size_t index = 0; index < areas.size(); ++index) {
        if (!page.Areas().IsShown(index))
            continue;
        NamedArea area = page.Areas().ActiveArea(index);
        area.Rect = MovedDown(area.Rect, page.ShiftOf(area));
        for (const AreaObject& object : areas[index].Objects)
            std::visit([&](const auto& item) { AddAreaObject(page, item, area); }, object);
    }
}

} // namespace kovalt
