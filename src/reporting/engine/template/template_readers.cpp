/*
 * Lays out the six bands of a page and then reads their items. Title, head and column head stack
 * downwards from the top of the content; tail, column foot and total stack upwards from its
 * bottom. Active areas must be read beforehand, because the room check counts their heights.
 */
#include "reporting/engine/template/template_readers.h"

#include "platform/errors.h"

namespace kovalt {

namespace {

/// Heights and margins far below 0 would make room for millions of ruled rows on each page.
void CheckRoomForRows(const ReportTemplate& report)
{
    // The gap between column heads and totals, plus the size of each negative area height. A gap
    // of 800 and an area of -200 pixels make 1000, which passes on a page 1100 high because the
    // limit is 2200.
    double room = report.TotalBand.Rect.Top - report.ColumnHeadBand.Rect.Bottom;
    for (const TActiveAreaRec& area : report.ActiveAreas)
        room -= std::min(0.0, area.Height * report.Page.PixelsPerUnit);
    if (room > 2.0 * report.Page.Height)
        throw Error(u"页边距或区域的高度不正确。"_s);
}

} // namespace

void ReadBands(ReportTemplate& report, ItemReader& reader, TemplateForm form,
               const std::function<BandSource(const QString& section, const QString& stem)>& sourceOf)
{
    const BandSource titles = sourceOf(u"表题信息"_s, u"标题"_s);
    const BandSource heads = sourceOf(u"表头信息"_s, u"表头"_s);
    const BandSource columnHeads = sourceOf(u"栏头信息"_s, u"栏头"_s);
    const BandSource tails = sourceOf(u"表尾信息"_s, u"表尾"_s);
    const BandSource columnFeet = sourceOf(u"栏尾信息"_s, u"栏尾"_s);
    const BandSource totals = sourceOf(u"合计信息"_s, u"合计"_s);

    const ReportPageSetup& page = report.Page;
    // Each band starts at the edge of the one placed before it, so these calls cannot be reordered
    // within their stack.
    PlaceBandBelow(report.TitleBand, page.Content.Top, page, titles.values, form);
    PlaceBandBelow(report.HeadBand, report.TitleBand.Rect.Bottom, page, heads.values, form);
    PlaceBandBelow(report.ColumnHeadBand, report.HeadBand.Rect.Bottom, page, columnHeads.values, form);
    PlaceBandAbove(report.TailBand, page.Content.Bottom, page, tails.values, form);
    PlaceBandAbove(report.ColumnFootBand, report.TailBand.Rect.Top, page, columnFeet.values, form);
    PlaceBandAbove(report.TotalBand, report.ColumnFootBand.Rect.Top, page, totals.values, form);
    CheckRoomForRows(report);

    reader.ReadTitles(titles.items);
    reader.ReadHeads(BandEnd::Head, heads.items);
    reader.ReadColumns(BandEnd::Head, columnHeads.items);
    reader.ReadHeads(BandEnd::Foot, tails.items);
    reader.ReadColumns(BandEnd::Foot, columnFeet.items);
    reader.ReadTotals(totals.items);
}

} // namespace kovalt
