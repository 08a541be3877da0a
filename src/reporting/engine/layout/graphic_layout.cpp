/*
 * Adds a page's free-standing pictures, shapes and charts, and the pictures inside flow cells.
 * Template items are placed by GetObjectRect, which follows the areas as they were moved on this
 * page, whereas cell pictures get their rectangle from the caller. Images are scaled by FitImage
 * in both cases.
 */
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"
#include "reporting/engine/page/text_lines.h"

#include <QFileInfo>

namespace kovalt {

namespace {

/// The flow and the totals end where the page really ends them, so a frame drawn around them fits.
ReportRect GetObjectRect(const PageBuilder& page, const AnchoredItem& item)
{
    NamedArea area = page.Areas().GetAreaRect(item.AreaName);
    area.Rect = MovedDown(area.Rect, page.ShiftOf(area));
    // Subtracting the shift of a completely filled flow leaves just the part caused by the rows
    // this page doesn't use.
    if (item.AreaName == u"流水")
        area.Rect.Bottom += page.FlowShift() - page.Areas().FlowShift(page.Areas().Rows());
    else if (item.AreaName == u"合计")
        area.Rect.Bottom += page.FootShift() - page.FlowShift();
    return PlaceByPosition(area, item);
}

/// As large as fits, in the image's own proportions.
ReportRect FitImage(const QImage& image, const ReportRect& room, ReportAlign align)
{
    // An image of 400 by 200 in a room of 100 by 100 becomes 100 by 50. Smaller images are
    // enlarged as well.
    const QSize size = image.size().scaled(room.Width(), room.Height(), Qt::KeepAspectRatio);
    return AlignRect(align, room, {0, 0, size.width(), size.height()});
}

void AddPicture(PageBuilder& page, const TPicRec& item)
{
    const ReportRect rect = GetObjectRect(page, item);
    if (item.Kind == PictureKind::Image) {
        const QImage& image = page.Layout().Image(item);
        // A null image keeps the whole rectangle, since it has no proportions to fit.
        page.AddGraphic({image.isNull() ? rect : FitImage(image, rect, ReportAlign::Centre), PagePicture{image}});
    } else if (item.Kind == PictureKind::Line || item.Kind == PictureKind::Rectangle) {
        const BorderSide pen{item.PenWidth, item.PenColor, item.PenStyle};
        page.AddGraphic({rect, PageShape{item.Kind, pen, item.BrushColor, item.BrushStyle}});
    }
}

void FillChart(PageBuilder& page, const TFigRec& item)
{
    const std::vector<int> rows = DataRowsOfPage(page);
    // The series go into a copy, so the template's chart doesn't collect values from page after
    // page.
    TStatisticGraphic chart{*item.Chart};
    for (const TFieldRec* field : item.DataFields) {
        chart.SeriesNames.append(field->Name);
        std::vector<double>& series = chart.Values.emplace_back();
        for (const int row : rows)
            series.push_back(ReportNumber(field->At(row)));
    }
    page.AddGraphic({GetObjectRect(page, item), std::move(chart)});
}

} // namespace

bool IsPictureFile(const QString& path)
{
    return !path.endsWith(u".ole"_s, Qt::CaseInsensitive) && QFileInfo(path).isFile();
}

void AddCellPicture(PageBuilder& page, const TContentRec& item, const ReportRect& cell, const QString& path)
{
    QImage image;
    // A file that is missing or can't be loaded adds no picture and raises no error.
    if (IsPictureFile(path) && image.load(path))
        page.AddGraphic({FitImage(image, cell, item.Align), PagePicture{image, item.Border}});
}

void LayOutGraphics(PageBuilder& page)
{
    for (const TPicRec& item : page.Report().Pictures)
        AddPicture(page, item);
    for (const TFigRec& item : page.Report().Charts) {
        // FillChart dereferences Chart, so items without one are passed over here.
        if (item.Chart)
            FillChart(page, item);
    }
}

} // namespace kovalt
