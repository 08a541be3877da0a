/*
 * Reads the user's print settings from an INI file and applies them to a report template.
 * Constructing PrintSettings brings stored numbers into their printable ranges, so the code after
 * it can use them directly. ApplyReportPrinterSettings sets the engine's paper code, lets a
 * SettingsWriter go over the template, and hands the number format to the engine's model. The
 * writer changes records of the report model in place and passes them to the TemplateDocument, so
 * a changed record needs its Write call as well.
 */
#include "reporting/catalogue/print_settings.h"

#include "platform/number_format.h"
#include "platform/paths.h"
#include "reporting/engine/template/template_words.h"

#include <algorithm>

namespace kovalt {
namespace {

using Part = PrintSettings::Part;

constexpr int kPaperCodeA3 = 8;
// Fixed IDs let a later pass find the items an earlier one added and change or delete them, so
// repeated passes do not pile up copies.
constexpr int kHeaderID = 500; // the header's text and line, and the footer's page number
constexpr int kFooterLineID = 501;
constexpr double kLayerHeight = 0.6;
// The lower edge of the first of three layers, 100 / 3 percent: between the header and the title
// below it.
constexpr double kHeaderLineTop = 33.33;
constexpr double kThinFrame = 0.5;
constexpr int kSolidPen = 0;
constexpr int kNoPen = 5;
constexpr double kInvisible = BorderSide::kWidestInvisible;

// For text these are the first layer and the number of layers. For a line picture the same two
// fields hold its upper and lower end in percent, so equal values make it horizontal.
void PutInLayer(PlacedItem& item, double first, double count)
{
    item.Position.FirstRow = first;
    item.Position.RowCount = count;
}

// The section is a view and must refer to text that outlives the list, such as the constants of
// PrintSettings. The key is a string of its own because some keys are put together on the spot.
struct StoredRange
{
    QStringView section;
    QString key;
    PrintSettings::Range range;
};

std::vector<StoredRange> StoredRanges()
{
    std::vector<StoredRange> ranges;
    for (const QStringView key : PrintSettings::kMarginKeys)
        ranges.push_back({PrintSettings::kPaper, key.toString(), PrintSettings::kMarginMillimetres});
    for (const QStringView part : PrintSettings::kPartNames) {
        ranges.push_back({PrintSettings::kPage, part.toString() + u"_字体大小"_s, PrintSettings::kFontPoints});
        ranges.push_back({PrintSettings::kPage, part.toString() + u"_行高"_s, PrintSettings::kRowMillimetres});
    }
    for (const QStringView key : {u"表格线粗", u"边框线粗", u"页眉/页脚线_线粗"})
        ranges.push_back({PrintSettings::kPage, key.toString(), PrintSettings::kLineWidth});
    return ranges;
}

// A margin of -1000 or 99,999 mm, or a font of -5 points, would print a blank page without a word.
void ClampToPrintableRanges(IniFile& ini)
{
    for (const auto& [section, key, range] : StoredRanges()) {
        // Text that is not a number gives no value and is left as it stands.
        const auto value = TryStrToFloat(ini.ReadString(section, key).trimmed());
        // A value out of range goes to the nearer limit, so a margin of -1000 becomes the least
        // one allowed. Save() is not called here.
        if (value && !range.Contains(*value))
            ini.WriteInteger(section, key, *value < range.least ? range.least : range.most);
    }
}

/// One pass of the settings over one template.
class SettingsWriter
{
public:
    SettingsWriter(TemplateDocument& document, const PrintSettings& settings)
        : m_document(document)
        , m_report(document.Model())
        , m_settings(settings)
        , m_tableWidth(Number(u"表格线粗"))
    {
    }

    void Run()
    {
        SetPaper();
        SetTitleBand();
        SetFooter();
        SetColumnHeads();
        SetFonts();
        SetFramePens();
        SetFlowLines();
        SetCrossLines();
        SetAreaLines();
    }

private:
    double Number(QStringView key) const { return m_settings.Ini().ReadFloat(PrintSettings::kPage, key); }
    QString Text(QStringView key) const { return m_settings.Ini().ReadString(PrintSettings::kPage, key); }
    // The switch is stored as a number and works as a factor: with a width of 2, a switch of 1
    // gives 2 and a switch of 0 gives 0, which is no line.
    double TableLine(QStringView switchKey) const { return m_tableWidth * Number(switchKey); }
    double FrameLine(QStringView switchKey) const { return Number(u"边框线粗") * Number(switchKey); }
    void SetFont(PlacedItem& item, Part part) const { item.Font = m_settings.WithFont(item.Font, part); }

    void SetPaper()
    {
        m_document.SetPaperName(m_settings.PaperName());
        // The index serves both as place in kMarginKeys and as MarginSide, so the two must keep
        // the same order.
        for (size_t side = 0; side < PrintSettings::kMarginKeys.size(); ++side) {
            const int millimetres =
                m_settings.Ini().ReadInteger(PrintSettings::kPaper, PrintSettings::kMarginKeys[side]);
            // Divided by 10.0 and not 10, so that 25 becomes 2.5 and not 2.
            m_document.SetMargin(static_cast<MarginSide>(side), millimetres / 10.0);
        }
    }

    // Removes every line with the ID, and does nothing when there is none.
    void DeleteLines(int id)
    {
        for (const TPicRec* line : m_report.GetPicturesOfType(PictureKind::Line)) {
            if (line->ID == id)
                m_document.DeleteGraphicItem(*line);
        }
    }

    void DrawLine(int id, const QString& area, double topPercent)
    {
        // Takes the line of an earlier pass if there is one, so its place and width follow the
        // settings without a second line appearing.
        TPicRec* found = m_report.FindPictureByID(id);
        TPicRec& line = found ? *found : m_report.AddPictureItem(PictureKind::Line);
        line.ID = id;
        line.AreaName = area;
        line.PenWidth = m_settings.Ini().ReadInteger(PrintSettings::kPage, u"页眉/页脚线_线粗", 1);
        PutInLayer(line, topPercent, topPercent);
        m_document.WriteGraphicItem(line);
    }

    void SetTitleBand()
    {
        const bool hasHeader = m_settings.IsOn(u"页眉显示");
        if (TTitleRec* title = m_report.FindTitleByID(ReportTemplate::kMainTitleID)) {
            SetFont(*title, Part::Title);
            // With a header the title starts in layer 2 and takes two layers, which leaves layer 1
            // to the header. Without one it has the single layer to itself.
            PutInLayer(*title, hasHeader ? 2 : 1, hasHeader ? 2 : 1);
            m_document.WriteTitleItem(*title);
        }

        TTitleRec* found = m_report.FindTitleByID(kHeaderID);
        if (hasHeader) {
            TTitleRec& header = found ? *found : m_report.AddTitleItem();
            header.ID = kHeaderID;
            header.Content = Text(u"页眉_显示内容");
            header.Align = WordToAlignment(Text(u"页眉_对齐"));
            SetFont(header, Part::HeaderAndFooter);
            PutInLayer(header, 1, 1);
            m_document.WriteTitleItem(header);
        } else if (found) {
            // The header may come from a pass made while it was still switched on.
            m_document.DeleteTitleItem(*found);
        }

        // The line needs both switches. With the header off it goes too, even if its own switch is
        // on.
        if (hasHeader && m_settings.IsOn(u"页眉横线"))
            DrawLine(kHeaderID, u"表题"_s, kHeaderLineTop);
        else
            DeleteLines(kHeaderID);
        // Three layers of 0.6 make 1.8 with a header. The single layer without one is twice as
        // high, 1.2.
        m_document.SetTitleBandHeight(hasHeader ? 3 : 1, hasHeader ? 1.8 : 1.2);
    }

    // The last layer in which something of the template's own tail begins, or 0 for an empty tail.
    int LastTailLayer() const
    {
        int last = 0;
        for (const THeadRec& item : m_report.TailItems)
            last = std::max(last, NearestPixel(item.Position.FirstRow));
        for (const TPageRec& number : m_report.PageNumbers) {
            // The number this class adds is left out. Counting it would push it one layer further
            // down with each pass.
            if (number.ID != kHeaderID)
                last = std::max(last, NearestPixel(number.Position.FirstRow));
        }
        return last;
    }

    void WriteFooterNumber(int layer)
    {
        TPageRec* found = m_report.FindPageNoByID(kHeaderID);
        TPageRec& number = found ? *found : m_report.AddPageNoItem(PageNoKind::CurrentPage);
        number.ID = kHeaderID;
        // Holds one less than the first page number in the settings: 1 gives 0, and 5 gives 4.
        number.StartPage = m_settings.Ini().ReadInteger(PrintSettings::kPage, u"页脚_起始页码", 1) - 1;
        number.Prefix = u"第"_s;
        number.Suffix = u"页"_s;
        number.AreaName = u"表尾"_s;
        number.Percent = false;
        number.Align = WordToAlignment(Text(u"页脚_对齐"));
        SetFont(number, Part::HeaderAndFooter);
        PutInLayer(number, layer, 1);
        m_document.WritePageNoItem(number);
    }

    void SetFooter()
    {
        const bool hasFooter = m_settings.IsOn(u"页脚显示");
        // Must be known before the number is written, because the number goes into the layer after
        // it.
        int layers = LastTailLayer();
        if (hasFooter)
            WriteFooterNumber(layers + 1);
        else if (const TPageRec* number = m_report.FindPageNoByID(kHeaderID))
            m_document.DeletePageNoItem(*number);

        if (hasFooter && m_settings.IsOn(u"页脚横线")) {
            // With two tail layers the number is in layer 3 and the line at 200 / 3 = 66.67
            // percent, just above it; the band then grows to three layers. With an empty tail the
            // line lies at 0 percent, the top edge.
            DrawLine(kFooterLineID, u"表尾"_s, layers * 100.0 / (layers + 1));
            ++layers;
        } else {
            // Without a line above it, the number stands in the bottom margin.
            DeleteLines(kFooterLineID);
            // The number's layer is not added to the band here. Only an empty tail is raised to
            // one layer, so that the band does not vanish under the number.
            layers = std::max(layers, hasFooter ? 1 : 0);
        }
        // With neither tail nor footer the band still counts one layer, but its height is 0.
        m_document.SetHeadBandHeight(BandEnd::Foot, std::max(layers, 1), layers * kLayerHeight);
    }

    void StyleColumn(TColumnRec& column) const
    {
        SetFont(column, Part::ColumnHeads);
        for (BorderSide* side : column.Border.Sides()) {
            // Only the width of sides that the template draws is changed, so a side without a line
            // does not gain one. A table width too thin to see leaves the columns as they are.
            if (m_tableWidth > kInvisible && side->IsDrawn())
                side->Width = m_tableWidth;
        }
    }

    void SetColumnHeads()
    {
        for (const BandEnd end : {BandEnd::Head, BandEnd::Foot}) {
            for (TColumnRec& column : end == BandEnd::Head ? m_report.ColumnHeads : m_report.ColumnFeet) {
                StyleColumn(column);
                m_document.WriteColumnItem(end, column);
            }
        }
        // Active areas can hold columns among other objects. These get the same look, and the
        // other objects are passed over.
        for (TActiveAreaRec& area : m_report.ActiveAreas) {
            for (AreaObject& object : area.Objects) {
                if (auto* column = std::get_if<TColumnRec>(&object)) {
                    StyleColumn(*column);
                    m_document.WriteActiveAreaItem(object);
                }
            }
        }
    }

    // Fixed items keep the template's font, but wrapping applies to them too. With the setting
    // off, the template's own wrapping stays.
    void SetBodyFont(TContentRec& item) const
    {
        if (!item.Fixed)
            SetFont(item, Part::Body);
        // A long name goes on over several lines rather than in ever smaller letters.
        if (m_settings.IsOn(u"自动换行打印"))
            item.ShowInfo.WrapText = true;
    }

    // Flow and cross-tab items get theirs together with their lines.
    void SetFonts()
    {
        for (TContentRec& item : m_report.BillContents) {
            SetBodyFont(item);
            m_document.WriteBillDisplayObject(item);
        }
        for (TSumRec& total : m_report.Totals) {
            // Totals without a field keep the template's font and are not written back.
            if (total.Field) {
                SetFont(total, Part::Totals);
                m_document.WriteTotalItem(total);
            }
        }
        for (const BandEnd end : {BandEnd::Head, BandEnd::Foot}) {
            for (THeadRec& item : m_report.HeadItemsAt(end)) {
                SetFont(item, Part::HeadAndTail);
                m_document.WriteHeadItem(end, item);
            }
        }
    }

    // A line whose left and right differ counts as horizontal. One whose ends differ in height
    // counts as a frame upright only at 0 or 100 percent; uprights further in keep their pen. If
    // both conditions hold, the upright's setting wins because it comes second.
    void SetFramePens()
    {
        for (TPicRec* line : m_report.GetPicturesOfType(PictureKind::Line)) {
            const auto setPen = [line](double width) {
                line->PenWidth = NearestPixel(width);
                // Judged by the width before rounding, so only a true 0 switches the line off.
                line->PenStyle = width != 0 ? kSolidPen : kNoPen;
            };
            const ItemPosition& at = line->Position;
            if (at.Left != at.Right)
                setPen(FrameLine(u"报表边框横线"));
            if (at.FirstRow != at.RowCount && (at.Left == 0 || at.Left == 100))
                setPen(FrameLine(u"报表边框竖线"));
            m_document.WriteGraphicItem(*line);
        }
    }

    // The outer sides of the table are open only if the frame has no uprights. With a table width
    // of 1, table uprights on and frame uprights off, the leftmost cell gets 0 on its left and 1
    // on its right.
    void StyleBodyCell(TContentRec& item, bool atLeftEdge, bool atRightEdge) const
    {
        const bool framed = Number(u"报表边框竖线") != 0;
        const double upright = TableLine(u"报表表格竖线");
        SetBodyFont(item);
        item.Border.Top.Width = item.Border.Bottom.Width = TableLine(u"报表表格横线");
        item.Border.Left.Width = atLeftEdge && !framed ? 0 : upright;
        item.Border.Right.Width = atRightEdge && !framed ? 0 : upright;
    }

    void SetFlowLines()
    {
        auto& items = m_report.FlowContents;
        for (TContentRec& item : items) {
            // Edges go by place in the list, so the items must stand from left to right. A single
            // item is both first and last and has two outer sides.
            StyleBodyCell(item, &item == &items.front(), &item == &items.back());
            m_document.WriteFlowDisplayObject(item);
        }
    }

    void SetCrossLines()
    {
        for (TCrossContentRec& item : m_report.CrossItems) {
            TContentRec& cell = item.Content;
            // A cell without a column gets an empty position. The test below asks for the column
            // again, so its zeros are not taken for the left edge of the page.
            const ItemPosition column = cell.Column ? cell.Column->Position : ItemPosition{};
            const bool atEdge =
                cell.Column && item.Kind != CrossKind::None && (column.Left == 0 || column.Right == 100);
            StyleBodyCell(cell, atEdge && cell.Position.Left == column.Left,
                          atEdge && cell.Position.Right == column.Right);
            m_document.WriteCrossField(item);
        }
    }

    // The order matters: the table's lines come first, and the frame then replaces them on sides
    // that lie at the page edge.
    void StyleAreaText(TTextRec& text) const
    {
        const auto redraw = [](BorderSide& side, double width) {
            // A side that the template hides stays hidden.
            if (side.Width >= kInvisible)
                side.Width = width;
        };
        // With the table's uprights switched off the text keeps its own, unlike the horizontal
        // lines below.
        if (const double upright = TableLine(u"报表表格竖线"); upright >= kInvisible) {
            redraw(text.Border.Left, upright);
            redraw(text.Border.Right, upright);
        }
        // Its own horizontal lines go when the user wants none, and else keep their width.
        if (const double across = TableLine(u"报表表格横线"); across <= kInvisible) {
            redraw(text.Border.Top, across);
            redraw(text.Border.Bottom, across);
        }
        // Set without looking at the old width, so text at the edge gains a frame side it did not
        // have, or loses one when the frame's uprights are off.
        if (text.Position.Left == 0)
            text.Border.Left.Width = FrameLine(u"报表边框竖线");
        if (text.Position.Right == 100)
            text.Border.Right.Width = FrameLine(u"报表边框竖线");
    }

    void SetAreaLines()
    {
        for (TActiveAreaRec& area : m_report.ActiveAreas) {
            // Compares by the order of the enumerators, so a new kind placed between these two
            // would be styled as well.
            if (area.Kind < ActiveAreaKind::EveryPage || area.Kind > ActiveAreaKind::LastRowBand)
                continue;
            for (AreaObject& object : area.Objects) {
                if (auto* text = std::get_if<TTextRec>(&object)) {
                    StyleAreaText(*text);
                    m_document.WriteActiveAreaItem(object);
                }
            }
        }
    }

    TemplateDocument& m_document;
    ReportTemplate& m_report;
    const PrintSettings& m_settings;
    // Must stay below m_settings. Members are initialised in the order of declaration, and this
    // one is read through Number(), which uses m_settings.
    double m_tableWidth;
};

} // namespace

QString PrintSettings::LiveFile()
{
    return GetAppPath() + u"报表打印机设置.INI"_s;
}

QString PrintSettings::ConfirmedFile()
{
    return GetAppPath() + u"报表打印机保留设置.INI"_s;
}

QString PrintSettings::DefaultsFile()
{
    return GetAppPath() + u"报表打印机初始默认设置.INI"_s;
}

PrintSettings::PrintSettings()
    : PrintSettings(IniFile(LiveFile()))
{
}

// The other constructor comes through here too, so settings from any file are brought into range.
PrintSettings::PrintSettings(IniFile ini)
    : m_ini(std::move(ini))
{
    ClampToPrintableRanges(m_ini);
}

void PrintSettings::Write(QStringView section, QStringView key, const QString& value)
{
    // An unchanged value costs no write to disk. The test for existence makes sure that a missing
    // key is stored even if the new value equals what reading it would give.
    if (m_ini.ValueExists(section, key) && m_ini.ReadString(section, key) == value)
        return;
    m_ini.WriteString(section, key, value);
    m_ini.Save();
}

QString PrintSettings::PaperName() const
{
    return m_ini.ReadString(kPaper, u"幅面", u"A4"_s);
}

bool PrintSettings::IsDuplex() const
{
    return m_ini.ReadString(kPaper, u"双面打印") == u"是";
}

// Works on a copy, so what the settings do not cover stays as in the font passed in. The default
// size counts only when none is stored.
TFontRec PrintSettings::WithFont(TFontRec font, Part part, int defaultPoints) const
{
    // Part is used as an index, so kPartNames must follow the order of the enumerators. at()
    // throws for a value beyond the end.
    const QString prefix = kPartNames.at(static_cast<size_t>(part)).toString();
    const auto number = [&](const QString& suffix, int fallback = 0) {
        return m_ini.ReadInteger(kPage, prefix + suffix, fallback);
    };
    font.Name = m_ini.ReadString(kPage, prefix + u"_字体"_s, u"宋体"_s);
    // Points to pixels at 96 per inch, 96 / 72 = 4 / 3: 12 points become 16 and 9 become 12.
    font.Height = NearestPixel(number(u"_字体大小"_s, defaultPoints) * 4.0 / 3);
    font.Weight = number(u"_字体粗"_s) > 0 ? TFontRec::kBoldWeight : TFontRec::kNormalWeight;
    font.Italic = number(u"_字体斜"_s);
    font.Underline = number(u"_字体下滑线"_s);
    return font;
}

NumberSwitches PrintSettings::Numbers() const
{
    // The two differ when their key is missing: padding falls back to T, while the separator has
    // no fallback of its own.
    return {.PadDecimals = TextToBool(m_ini.ReadString(kFormat, u"小数补零", u"T"_s)),
            .ThousandsSeparator = TextToBool(m_ini.ReadString(kFormat, u"千分位"))};
}

FrameLines PrintSettings::GetFrameLines() const
{
    return {.Horizontal = IsOn(u"报表边框横线"),
            .Vertical = IsOn(u"报表边框竖线"),
            .Width = m_ini.ReadInteger(kPage, u"边框线粗")};
}

// The horizontal sides have the thin width whatever the settings say, and the uprights have it
// only when switched on. The stored frame width plays no part, unlike in GetFrameLines().
ItemBorder PrintSettings::GetFrameLineWidths() const
{
    const BorderSide across{.Width = kThinFrame};
    const BorderSide upright{.Width = m_ini.ReadInteger(kPage, u"报表边框竖线") != 0 ? kThinFrame : 0};
    return {.Left = upright, .Right = upright, .Top = across, .Bottom = across};
}

void ApplyReportPrinterSettings(TPrintCom& engine, const PrintSettings& settings)
{
    SetEnginePaperCode(engine, settings.PaperName());
    SettingsWriter(engine.Document(), settings).Run();
    engine.Model().Numbers = settings.Numbers();
}

void SetEnginePaperCode(TPrintCom& engine, const QString& paperName)
{
    // Looks for A3 anywhere in the name. A name without it, the default A4 included, gets the A4
    // code.
    engine.Model().Page.PaperCode = paperName.contains(u"A3") ? kPaperCodeA3 : ReportPageSetup::kPaperCodeA4;
}

} // namespace kovalt
