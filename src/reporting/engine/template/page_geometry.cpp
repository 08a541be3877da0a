/*
 * Works out the page and the rectangles of its bands, in pixels, from the texts of a template.
 * ReadMainTable must run first: it sets the page size, the unit and the content rectangle that the
 * bands are measured against. Bands are then placed downwards from a top or upwards from a bottom,
 * and PlaceFlowArea takes the room between the column heads and the totals. FitFlowRows divides
 * that room into rows, and GrowFlowRows can divide it again for higher ones. The INI and XML forms
 * differ in their defaults and in how left-over height is treated.
 */
#include "reporting/engine/template/page_geometry.h"

#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "reporting/engine/template/item_keys.h"
#include "reporting/engine/template/paper_sizes.h"
#include "reporting/engine/template/template_words.h"

namespace kovalt {
namespace {

// The factor by which the pixel height of a continuous report's page is multiplied.
constexpr int kSheetsPerContinuousPage = 100;
// Keeps the right and bottom lines inside the margins.
constexpr int kEdgeAllowance = 3;

QStringList GroupsOf(const QString& text)
{
    return SplitItemGroups(text).value_or(QStringList());
}

// A known paper name decides first. Otherwise an orientation text such as "21*29.7" is taken as
// width and height in centimetres, and failing that the user is warned and gets A4. Only a size
// from the paper table is swapped for landscape; one given in figures is used as written.
QSizeF SheetSize(const ReportPageSetup& page)
{
    std::optional<QSizeF> size = FindPaperSize(NormalizePaperName(page.PaperName.toUpper()));
    if (const qsizetype mark = page.OrientationText.indexOf(u'*'); !size && mark >= 0)
        return {TextToReal(page.OrientationText.left(mark)), TextToReal(page.OrientationText.mid(mark + 1))};
    if (!size) {
        WarningMessageBox(u"你所选择的纸张类型系统不支持！"_s, u"报表"_s);
        size = FindPaperSize(u"A4");
    }
    return page.OrientationText == u"横" ? size->transposed() : *size;
}

void ApplyPageInfo(ReportTemplate& report, const QString& text)
{
    constexpr double kLongestSheetCm = 600;
    ReportPageSetup& page = report.Page;
    const QStringList groups = GroupsOf(text);
    // Unless the text has exactly two groups, both settings fall back, giving upright A4.
    page.PaperName = groups.size() == 2 ? groups[0] : u"A4"_s;
    page.OrientationText = groups.size() == 2 ? groups[1] : u"纵"_s;
    const QSizeF size = SheetSize(page);
    // Checked before the conversion to pixels: the shorter side must be at least 1 cm and the
    // longer at most 600 cm.
    if (std::min(size.width(), size.height()) < 1 || std::max(size.width(), size.height()) > kLongestSheetCm)
        throw Error(u"纸张尺寸不正确：%1"_s.arg(page.OrientationText));
    page.WidthCm = size.width();
    page.HeightCm = size.height();
    // A sheet of 21 by 29.7 cm becomes 794 by 1123 pixels.
    page.Width = NearestPixel(page.WidthCm * kReportPixelsPerCentimetre);
    page.Height = NearestPixel(page.HeightCm * kReportPixelsPerCentimetre);
    // Only the pixel height grows, here from 1123 to 112300; HeightCm still holds a single sheet.
    if (report.Display.Continuous)
        page.Height *= kSheetsPerContinuousPage;
}

void ReadMargins(ReportPageSetup& page, const QString& text)
{
    // With another number of groups, the margins already in the page stand.
    if (const QStringList groups = GroupsOf(text); groups.size() == std::ssize(page.Margins))
        std::ranges::transform(groups, page.Margins.begin(), TextToReal);
    // Needs the page size and PixelsPerUnit to be set. With a page 794 wide and a right margin of
    // 20 pixels, the content ends at 794 - 20 - 3 = 771.
    const auto pixels = [&page](MarginSide side) { return NearestPixel(page.Margin(side) * page.PixelsPerUnit); };
    page.Content = {pixels(MarginSide::Left), pixels(MarginSide::Top),
                    page.Width - pixels(MarginSide::Right) - kEdgeAllowance,
                    page.Height - pixels(MarginSide::Bottom) - kEdgeAllowance};
}

void ReadDisplayOptions(ReportTemplate& report, const QString& text)
{
    try {
        // SetContinuous runs only when all groups were read; an early end or a faulty number skips
        // it, though Continuous itself may have been set by then.
        if (ReadItemGroups(GroupsOf(text), ItemKeyTable(report).KeysOf(report.Display)))
            report.Display.SetContinuous(report.Display.Continuous);
    } catch (const ConversionError&) {
        // The options before the faulty one stand; the report is usable without the rest.
    }
}

// Only the driver matters. Its key is tested alone, so that no part of a password is ever converted or shown.
void ReadDatabaseInfo(TDBInfoRec& database, const QString& text)
{
    for (const QString& group : GroupsOf(text)) {
        // The key need only contain the word, and if several groups do, the last one counts.
        if (const qsizetype mark = group.indexOf(u'^'); mark >= 0 && group.left(mark).contains(u"驱动"))
            database.Driver = static_cast<ReportDriver>(StrToInt(group.mid(mark + 1)));
    }
}

// Sets all but the band's top and bottom, and gives its height in pixels.
int SizeBand(ReportBand& band, const ReportPageSetup& page, const SectionValues& values, TemplateForm form)
{
    const QString heightText = values(u"高度");
    const QString layersText = values(u"层数");
    band.Height = heightText.isEmpty() ? 0 : TextToReal(heightText);
    // An INI band with a missing or unreadable layer count gets 0 rows. An XML band gets 1 when
    // the count is missing, and a count below 1 throws.
    if (form == TemplateForm::Ini)
        band.Rows = StrToIntDef(layersText, 0);
    else
        band.Rows = layersText.isEmpty() ? 1 : LayerCount(layersText);
    const int height = NearestPixel(band.Height * page.PixelsPerUnit);
    // Without rows there is nothing to divide by, and RowHeight keeps its value. A band 60 pixels
    // high with 4 rows gets 15.
    if (band.Rows > 0)
        band.RowHeight = static_cast<double>(height) / band.Rows;
    // This gives the band its left and right edges; the callers then replace the top and bottom.
    band.Rect = page.Content;
    return height;
}

} // namespace

// Gives at least 1, so callers can divide by the result.
int LayerCount(const QString& text)
{
    const int layers = StrToInt(text);
    if (layers < 1)
        throw Error(u"层数必须大于0。"_s);
    return layers;
}

void ReadMainTable(ReportTemplate& report, const SectionValues& values, TemplateForm form)
{
    report.Name = values(u"名称");
    if (const QStringList version = GroupsOf(values(u"版本信息")); version.size() == 2)
        report.Version = {StrToInt(version[0]), StrToInt(version[1])};
    // The order decides whether a continuous report gets its long page.
    if (form == TemplateForm::Xml)
        ReadDisplayOptions(report, values(u"显示调整参数"));
    ApplyPageInfo(report, values(u"页面信息"));
    if (form == TemplateForm::Ini)
        ReadDisplayOptions(report, values(u"显示调整参数"));
    // The unit has to be known before the margins, which ReadMargins converts with PixelsPerUnit.
    // An empty unit is shown as pixels, but UnitPixels still gets the empty text.
    const QString unit = values(u"单位");
    report.Page.UnitName = unit.isEmpty() ? u"象素点"_s : unit;
    report.Page.PixelsPerUnit = UnitPixels(unit);
    ReadMargins(report.Page, values(u"页边距"));
    ReadDatabaseInfo(report.Database, values(u"数据库信息"));
}

// The bottom follows from the height, so the next band down can start at band.Rect.Bottom.
void PlaceBandBelow(ReportBand& band, int top, const ReportPageSetup& page, const SectionValues& values,
                    TemplateForm form)
{
    const int height = SizeBand(band, page, values, form);
    band.Rect.Top = top;
    band.Rect.Bottom = top + height;
}

// The counterpart for bands stacked from the foot of the page: the bottom is fixed and the top
// follows from the height.
void PlaceBandAbove(ReportBand& band, int bottom, const ReportPageSetup& page, const SectionValues& values,
                    TemplateForm form)
{
    const int height = SizeBand(band, page, values, form);
    band.Rect.Top = bottom - height;
    band.Rect.Bottom = bottom;
}

// The column head and total bands must be placed first, since their edges bound the area.
void PlaceFlowArea(ReportTemplate& report, const QString& absoluteArea)
{
    const ReportPageSetup& page = report.Page;
    ReportRect& rect = report.Flow.Rect;
    rect = {page.Content.Left, report.ColumnHeadBand.Rect.Bottom, page.Content.Right, report.TotalBand.Rect.Top};
    // Four groups replace that rectangle: the first two are percentages across the content, the
    // last two are top and bottom in the template's unit, counted from the page's top and not from
    // the content's.
    if (const QStringList edges = GroupsOf(absoluteArea); edges.size() == 4) {
        PlaceAcross(rect, page.Content, {TextToReal(edges[0]), TextToReal(edges[1])});
        rect.Top = NearestPixel(TextToReal(edges[2]) * page.PixelsPerUnit);
        rect.Bottom = NearestPixel(TextToReal(edges[3]) * page.PixelsPerUnit);
    }
}

void FitFlowRows(ReportTemplate& report, const QString& rowHeightText, TemplateForm form)
{
    FlowArea& flow = report.Flow;
    // A template without running rows, such as a cover, need not say how high they are.
    const bool byDefault = rowHeightText.isEmpty() && form == TemplateForm::Xml;
    // The default of one unit is let through by the check below, even where it comes to a pixel or
    // less.
    flow.RowHeight = (byDefault ? 1 : TextToReal(rowHeightText)) * report.Page.PixelsPerUnit;
    flow.Stretched = false;
    if (flow.RowHeight <= 1 && !byDefault)
        throw Error(u"层高必须大于1个像素。"_s);
    const int height = flow.Rect.Height();
    // At least one row, even when the area is lower than a row.
    flow.Rows = std::max(1, height / flow.RowPitch());
    // With 105 pixels and a pitch of 20 there are 5 rows. The INI form cuts the area to 100 and
    // keeps a slack of -5; the XML form keeps 105 and stretches the rows to 21.
    if (form == TemplateForm::Ini) {
        flow.Rect.Bottom = flow.Rect.Top + NearestPixel(flow.Rows * flow.RowHeight);
        flow.Slack = flow.Rect.Height() - height;
    } else if (height > 0) {
        flow.RowHeight = static_cast<double>(height) / flow.Rows;
        flow.Stretched = true;
    }
}

void GrowFlowRows(FlowArea& flow, int rowHeight)
{
    // An INI template's area was cut to its rows; the slack gives back what it was.
    const int height = flow.Rect.Height() - flow.Slack;
    // Rows only ever get higher here; a smaller or equal height changes nothing.
    if (rowHeight <= flow.RowHeight || height <= 0)
        return;
    // Going on from 105 pixels, a row height of 30 gives 3 rows. Stretched rows become 35 high;
    // otherwise the area is cut to 90 and the slack becomes -15, so a later call finds 105 again.
    flow.Rows = std::max(1, height / rowHeight);
    if (flow.Stretched) {
        flow.RowHeight = static_cast<double>(height) / flow.Rows;
    } else {
        flow.RowHeight = rowHeight;
        flow.Rect.Bottom = flow.Rect.Top + NearestPixel(flow.Rows * flow.RowHeight);
        flow.Slack = flow.Rect.Height() - height;
    }
}

// Writes the two groups that ApplyPageInfo reads. A size given in figures is kept, since it stands
// in the orientation text.
QString PageInfoText(const ReportPageSetup& page)
{
    return JoinGroups({page.PaperName, page.OrientationText});
}

// Margins are written in the template's own unit, in the order ReadMargins takes them.
QString MarginsText(const ReportPageSetup& page)
{
    QStringList margins;
    for (const double margin : page.Margins)
        margins.append(RealText(margin));
    return JoinGroups(margins);
}

} // namespace kovalt
