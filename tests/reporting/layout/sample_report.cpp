/*
 * Builds small report templates as XML text, loads them with sample rows into the report engine
 * and reads the resulting pages back for tests. SampleTemplate::Xml joins the data, heading, body
 * and extra sections in one string. Load feeds that to the engine and fills the fields by ID, and
 * Prepare then has the engine compute its data, after which a test can ask for pages. The free
 * functions at the end pick texts and rectangles out of a page by the fixed geometry of the
 * template.
 */
#include "reporting/layout/sample_report.h"

#include "reporting/engine/page/text_lines.h"

#include <gtest/gtest.h>

namespace kovalt {

namespace {

// Goes at the end of an item text, after the item's own keys. The title, header, tail and page
// number items leave it out and so have no border keys.
const QString kRuled = u"[字体^宋体|12][边框^1,0,0|1,0,0|1,0,0|1,0,0]"_s;

// The IDs 1 to 6 written here are the values of SampleTemplate::Field, by which Load finds the
// fields. Change both together.
QString DataSection(const SampleTemplate& sample)
{
    // With masters, field 1 is the key of the master query and field 3 the key of the detail
    // query; without them both flags are F.
    const QString key = sample.masters ? u"T"_s : u"F"_s;
    return u"<查询语句><帐单查询对象>"_s + ItemXml(u"指标对象", u"[ID^1][数据类型^3][主字段^T][ID字段^%1]"_s.arg(key)) +
           ItemXml(u"指标对象", u"[ID^2][数据类型^%1]"_s.arg(sample.masterNameType)) +
           u"</帐单查询对象><流水查询对象>"_s + ItemXml(u"指标对象", u"[ID^3][数据类型^3][ID字段^%1]"_s.arg(key)) +
           ItemXml(u"指标对象", u"[ID^4][数据类型^8]"_s) + ItemXml(u"指标对象", u"[ID^5][数据类型^8]"_s) +
           ItemXml(u"指标对象", u"[名称^金额][ID^6][数据类型^5]"_s) + u"</流水查询对象></查询语句>"_s;
}

QString ColumnHead(int id, QStringView text, QStringView span, QStringView more = {})
{
    // One call of arg fills all four markers in a single pass, so a percent sign in a text is not
    // taken for a marker.
    return ItemXml(u"栏头信息",
                   u"[ID^%1][内容^%2][上下层^1|1][左右位置^%3][分栏^T]%4"_s.arg(QString::number(id), text, span, more) +
                       kRuled);
}

QString FlowSections(const SampleTemplate& sample)
{
    QString xml = uR"(<栏头信息 高度="30" 层数="1">)"_s + ColumnHead(1, u"类别", u"0|20") +
                  ColumnHead(2, u"工程名称", u"20|50") + ColumnHead(3, u"金额|（元）", u"50|100") +
                  uR"(</栏头信息><合计信息 高度="60" 层数="3">)"_s;
    // The layer counts up from 1 in the order of the list, so page, master and grand total take
    // layers 1, 2 and 3 of the 60 pixels, 20 each. The kind numbers 0, 2 and 1 do not follow that
    // order.
    int layer = 0;
    for (const auto& [kind, label] : {std::pair(0, u"本页"), {2, u"本项"}, {1, u"总计"}}) {
        xml += ItemXml(
            u"合计",
            u"[指标ID^6][类型^%1][上下层^%2|1][左右位置^0|100][对齐^右][前缀^%3]"_s.arg(kind).arg(++layer).arg(label) +
                kRuled);
    }
    return xml + uR"(</合计信息><流水显示对象信息 层高="20" %1>)"_s.arg(sample.flowAttributes) +
           ItemXml(u"显示对象", u"[指标ID^4][表栏ID^1]"_s + sample.kindKeys + kRuled) +
           ItemXml(u"显示对象", u"[指标ID^5][表栏ID^2][对齐^左]"_s + kRuled) +
           ItemXml(u"显示对象", u"[指标ID^6][表栏ID^3][对齐^右]"_s + kRuled) + sample.flowExtra +
           u"</流水显示对象信息>"_s;
}

/// Row number, name and row total take 70, 140 and 70; three columns of 140 follow, headed by the kind.
QString CrossSections(const SampleTemplate& sample)
{
    // Every item of the cross section gets the ruled font and border through this lambda.
    const auto item = [](const QString& keys) { return ItemXml(u"显示对象", keys + kRuled); };
    // The spans are percentages of a table 700 wide: 10|30 is 140 wide, and 40|100 leaves 420 for
    // the three columns of 140.
    return uR"(<栏头信息 高度="30" 层数="1">)"_s + ColumnHead(1, u"序号", u"0|10") +
           ColumnHead(2, u"工程名称", u"10|30") + ColumnHead(3, u"小计", u"30|40") +
           ColumnHead(4, {}, u"40|100", u"[EXCEL输出^F]") +
           uR"(</栏头信息><合计信息 高度="60" 层数="3"/><交叉字段信息 层高="20" 最小宽度="140" %1>)"_s.arg(
               sample.cross) +
           item(u"[类型^4][序号^T][启始序号^1][表栏ID^1]"_s) + item(u"[类型^0][指标ID^5][表栏ID^2]"_s) +
           item(u"[类型^5][指标ID^6][表栏ID^3]"_s) + item(u"[类型^1][指标ID^4][表栏ID^4][行值^合计]"_s) +
           item(u"[类型^2][指标ID^6][表栏ID^4][统计类型^1][显示事件标示^7]"_s) + u"</交叉字段信息>"_s;
}

} // namespace

QString ItemXml(QStringView element, const QString& text)
{
    // The text goes into the attribute as it is, without escaping, so callers must pass none of
    // the characters that XML reserves there.
    return uR"(<%1 内容="%2"/>)"_s.arg(element, text);
}

QString AreaXml(ActiveAreaKind kind, int height, const QString& text)
{
    const QString place = kind == ActiveAreaKind::FirstPage ? uR"(上接壤区域="栏头")"_s : uR"(下接壤区域="合计")"_s;
    return uR"(<活动区域信息><区域 名称="附注" 类型="%1" 高度="%2" 层数="1" %3>)"_s.arg(int(kind)).arg(height).arg(
               place) +
           ItemXml(u"文本", u"[默认值^%1][上下层^1|1][左右位置^0|100]"_s.arg(text) + kRuled) +
           u"</区域></活动区域信息>"_s;
}

QByteArray SampleTemplate::Xml() const
{
    // The last margin gives up 20 pixels for each row wanted: 10 rows make it 700, 23 rows make it
    // 440. That is how a test sets the number of rows on a page.
    QString xml =
        uR"(<报表 名称="示例表"><主表信息 显示调整参数="%1" 页面信息="[A4][纵]" 页边距="[50][41][50][%2]"/>)"_s.arg(
            display, QString::number(900 - rows * 20));
    xml += DataSection(*this) + uR"(<表题信息 高度="40" 层数="1">)"_s;
    xml += ItemXml(u"表题", u"[内容^示例工程量清单][字体^黑体|24|0|700][上下层^1|1][左右位置^0|100]"_s);
    xml += uR"(</表题信息><表头信息 高度="20" 层数="1">)"_s;
    xml += ItemXml(u"表头信息", u"[前缀^范围：][指标ID^2][字体^宋体|12][上下层^1|1][左右位置^0|100]"_s);
    xml += uR"(</表头信息><表尾信息 高度="20" 层数="1">)"_s;
    xml +=
        ItemXml(u"表尾信息", u"[前缀^编制：][字体^宋体|12][上下层^1|1][左右位置^0|50]"_s) + u"</表尾信息><页码信息>"_s;
    xml += ItemXml(u"页码", u"[所属区域^表头|T|80,90,0,100][类型^1][字体^宋体|12][前缀^第][后缀^页]"_s);
    xml += ItemXml(u"页码", u"[所属区域^表头|T|90,100,0,100][类型^0][字体^宋体|12][前缀^共][后缀^页]"_s) +
           u"</页码信息>"_s;
    // A non-empty cross attribute text alone decides between the cross-tab and the flow. The extra
    // sections follow either of them.
    return (xml + (cross.isEmpty() ? FlowSections(*this) : CrossSections(*this)) + sections + u"</报表>"_s).toUtf8();
}

// The amounts add up to count * (count + 1) / 2, so 25 rows total 325. A count of zero gives no
// rows.
std::vector<SampleRow> CountingRows(int count, int master)
{
    std::vector<SampleRow> rows;
    for (int number = 1; number <= count; ++number)
        rows.push_back({master, u"路基"_s, u"项目%1"_s.arg(number), static_cast<double>(number)});
    return rows;
}

void SampleReport::Load(const SampleTemplate& sample, const std::vector<SampleRow>& rows, const QStringList& masters)
{
    // The template has to be loaded first, because the fields that the values go into are looked
    // up in its model.
    engine.LoadFromStream(sample.Xml());
    const auto add = [&](int field, const Variant& value) {
        engine.Model().FindFieldByID(field)->Values.push_back(value);
    };
    for (int master = 0; master < masters.size(); ++master) {
        add(SampleTemplate::MasterID, master);
        add(SampleTemplate::MasterName, masters[master]);
    }
    // Each row appends one value to each of the four detail fields, which keeps these columns
    // equally long and index n the same row in all of them.
    for (const SampleRow& row : rows) {
        add(SampleTemplate::DetailID, row.master);
        add(SampleTemplate::Kind, row.kind);
        add(SampleTemplate::Name, row.name);
        add(SampleTemplate::Amount, row.amount);
    }
}

void SampleReport::Prepare(const SampleTemplate& sample, const std::vector<SampleRow>& rows, const QStringList& masters)
{
    Load(sample, rows, masters);
    engine.PrepareData();
}

QStringList Texts(const TPageItem& page)
{
    QStringList texts;
    for (const TOutputCellRecord& cell : page.Cells) {
        if (!cell.Text.isEmpty())
            texts.append(cell.Text);
    }
    return texts;
}

QStringList ColumnTexts(const TPageItem& page, int left)
{
    std::map<int, QString> texts;
    for (const TOutputCellRecord& cell : page.Cells) {
        // Three tests single out the flow: the top skips title and heads, the width skips totals
        // across all 700 pixels, and the right line skips the tail, which has no border.
        const bool isBody = cell.Rect.Top >= 140 && cell.Rect.Width() < 700 && cell.Border.Right.IsDrawn();
        // The left edge must match exactly. The name column, for example, starts at 50 + 20% of
        // 700 = 190.
        if (isBody && cell.Rect.Left == left)
            texts[cell.Rect.Top] = cell.Text;
    }
    QStringList result;
    for (const auto& [top, text] : texts)
        result.append(text);
    return result;
}

QString After(const TPageItem& page, QStringView prefix)
{
    for (const TOutputCellRecord& cell : page.Cells) {
        if (cell.Text.startsWith(prefix))
            return cell.Text.mid(prefix.size());
    }
    // Tells a missing prefix from a prefix with nothing after it, which gives an empty string.
    return u"-"_s;
}

ReportRect RectOf(const TPageItem& page, QStringView text)
{
    const auto found = std::ranges::find(page.Cells, text, &TOutputCellRecord::Text);
    // A text that no cell has gives a default rectangle and no failure, so the caller's comparison
    // has to notice it.
    return found == page.Cells.end() ? ReportRect{} : found->Rect;
}

IniFile FontPoints(const std::vector<std::pair<QString, int>>& parts)
{
    IniFile settings;
    for (const auto& [part, points] : parts)
        settings.WriteString(u"页面", part + u"_字体大小"_s, QString::number(points));
    return settings;
}

void ExpectTextInsideCells(const TPageItem& page)
{
    for (const TOutputCellRecord& cell : page.Cells) {
        const FittedText fitted = FitCellText(cell, ReportTextMeasure());
        for (const PlacedLine& line : fitted.Lines) {
            SCOPED_TRACE(line.Text.toStdString());
            // Line positions count from the top of the cell, hence the comparison with 0 and with
            // the height of the cell, not with its place on the page.
            EXPECT_GE(line.TopLeft.y(), 0);
            EXPECT_LE(line.TopLeft.y() + fitted.FontHeight, cell.Rect.Height());
        }
    }
}

// GoogleTest finds this by argument-dependent lookup and prints coordinates when a comparison of
// rectangles fails.
void PrintTo(const ReportRect& rect, std::ostream* stream)
{
    *stream << '(' << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ')';
}

} // namespace kovalt
