/*
 * Builds one GBK-encoded report template in memory, loads it through TemplateDocument and checks
 * the model that comes out: its data sections, pixel positions, item texts, paper sizes and fonts.
 * The template mixes well-formed entries with malformed ones, so a test can check both what is
 * kept and what is dropped or defaulted. Tests vary it by replacing a piece of text before
 * loading, and edits are checked by saving, loading again and reading the model anew. The INI form
 * goes through a scratch file instead, and the last test covers the text splitting beneath the
 * item format.
 */
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "reporting/engine/layout/page_areas.h"
#include "reporting/engine/template/template_document.h"
#include "reporting/engine/template/template_words.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A4 is 794 by 1123 pixels, so the content is 603 wide from 100 and 1020 high from 50.
const QString kTemplate = uR"(<?xml version="1.0" encoding="gb2312"?>
<报表 名称="">
  <主表信息 名称="清单㎡" 版本信息="[2][1]" 页面信息="[A4][纵]" 页边距="[100][88][50][50]"
    显示调整参数="[分栏数量^7][空行提上^是]" 数据库信息="[驱动^4][口令^驱动secret]"/>
  <独立参数信息>
    <参数对象 内容="[名称^页][ID^1][数据类型^2][默认值^3]"/>
    <参数对象 内容="[名称^坏][ID^2][数据类型^2][默认值^三]"/>
  </独立参数信息>
  <查询语句>
    <帐单查询对象 SQL打开方式="2a" SQL语句="SELECT 1 WHERE 2 {= 3">
      <指标对象 内容="[名称^单][ID^1][数据类型^2][主字段^T][ID字段^T]"/>
    </帐单查询对象>
    <流水查询对象 SQL打开方式="-1" SQL语句="SELECT 2"><指标对象 内容="[FIELD^金额][ID^2][DATATYPE^5]"/></流水查询对象>
  </查询语句>
  <DATASET信息><流水DATASET对象 ID="12" 名称="清单" DATASET类型="1"/></DATASET信息>
  <表竖栏 位置="右" 宽度="43" 层数="2" 上缩位="20"><表竖栏信息 内容="[名称^a][上下层^2|1][左右位置^0|50]"/></表竖栏>
  <活动区域信息>
    <区 ID="1" 名称="签字" 类型="10" 下接壤区域="栏尾" 高度="40" 层数="2">
      <图形/><文本 内容="[默认值^编制][参数ID^1]"/><合计 内容="[NAME^7][N/A^小计]"/><表栏 内容="[ID^9][内容^签]"/>
    </区>
  </活动区域信息>
  <表题信息 高度="60" 层数="3">
    <表题 内容="[ID^1][内容^一][参数ID^1][字体^黑体|20][上下层^2|3][左右位置^10|50]"/>
    <表题 内容="[ID^8"/>
    <表题 内容="[id^2][名称^二][断][对齐^右]"/>
    <表题 内容="[ID^3][对齐^下]"/>
  </表题信息>
  <表头信息 高度="20" 层数="1"><表头信息 内容="[ID^3][FILLZERO^,]"/></表头信息>
  <栏头信息 高度="30" 层数="1">
    <栏头信息 内容="[ID^1][上下层^1|1][左右位置^50|100][边框^1,255,2|0.2,0,0|1,0|1,0,0]"/>
  </栏头信息>
  <表尾信息 高度="20" 层数="2"/>
  <合计信息 高度="36" 层数="2"><合计 内容="[指标ID^2][类型^1][上下层^2|1][大写^T]"/></合计信息>
  <流水显示对象信息 层高="20" 行高自动调整="T" 调整判断指标="2,,77">
    <显示对象 内容="[指标ID^2][表栏ID^1][精度^2][窄行输出^T]"/>
    <分组汇总对象 内容="[判断指标ID^1][汇总指标ID^2][分组左右位置^0|25]"/>
  </流水显示对象信息>
  <图形信息><图形对象 内容="[ID^1][所属区域^表题|T|0,100,50,50][类型^1][画笔^2|255|1][画刷^9|1]"/></图形信息>
  <页码信息><页码 内容="[ID^1][所属区域^表尾|F|50,100,2,1][类型^1]"/></页码信息>
  <交叉字段信息 层高="20" 最小宽度="90"><显示对象 内容="[类型^2][指标ID^2][表栏ID^1][固化^T]"/></交叉字段信息>
  <参数图形信息>
    <图 内容="[类型^1][数据字段^2|77][图例^下][网格^T|F][数据标记^6][主标题^造价]"/>
    <图 内容="[主标题^早][类型^0]"/>
  </参数图形信息>
  <计算式信息><式 内容="[表达式^页:=1]"/><式 内容="[表达式^页:=2][断]"/></计算式信息>
</报表>)"_s;

// Shares one document among its methods; gtest builds a new fixture for each test, so edits never
// carry over from one test to the next.
class ReportTemplateText : public testing::Test, public ScriptedPrompts
{
protected:
    void Load(const QString& from = {}, const QString& to = {})
    {
        // Stops a stale `from`, for which replace() would do nothing and the test would check the
        // plain template. An empty `from` passes, as each string contains it. A failed ASSERT
        // leaves only Load, not the calling test.
        ASSERT_TRUE(kTemplate.contains(from));
        // The copy is needed because replace() works in place. It changes every occurrence:
        // 层高="20" stands in both the flow and the cross field section.
        document.LoadFromStream(ToGbk(from.isEmpty() ? kTemplate : QString(kTemplate).replace(from, to)));
    }

    // Passes the model through its saved text, so only edits that were written to the document
    // remain. Pointers to items must be looked up again afterwards.
    void Reload() { document.LoadFromStream(document.SaveToStream()); }

    TemplateDocument document;
    // Must stay below `document`, since members are initialised in order of declaration. The tests
    // read each later load through this same reference.
    ReportTemplate& report = document.Model();
};

TEST_F(ReportTemplateText, ReadsDataSections)
{
    Load();
    // The XML declares gb2312, yet ㎡ exists only in the larger GBK set, so the name survives only
    // if the bytes are decoded as GBK.
    EXPECT_EQ(report.Name, u"清单㎡"_s);
    EXPECT_THAT(report.Version, ElementsAre(2, 1));
    EXPECT_EQ(report.Database.Driver, ReportDriver::Sql);
    // A column count of 7 is not accepted and leaves 1.
    EXPECT_EQ(report.Display.PageColumns, 1);
    EXPECT_TRUE(report.Display.LiftEmptyRows);
    // The second parameter is numeric with the default 三, so it is dropped without failing the
    // load.
    ASSERT_EQ(report.Params.size(), 1);
    EXPECT_TRUE(report.Params[0].Value.IsNumber());
    // In stored SQL "{=" stands for "<=", which spares the attribute a raw "<".
    EXPECT_EQ(report.BillData.Queries.at(0).SQL, u"SELECT 1 WHERE 2 <= 3"_s);
    // "2a" is not a number as a whole and gives 0, not 2; "-1" below is kept.
    EXPECT_EQ(report.BillData.Queries.at(0).OpenMode, 0);
    EXPECT_EQ(report.FlowData.Queries.at(0).OpenMode, -1);
    EXPECT_EQ(report.FlowData.Datasets.at(0).ID, 12);
    EXPECT_THAT(report.MasterIDFields, ElementsAre(report.FindFieldByID(1)));
    // The list "2,,77" has an empty entry and an unknown ID; only field 2 is left.
    EXPECT_THAT(report.Flow.RowHeightFields, ElementsAre(report.FindFieldByName(u"金额")));
    EXPECT_EQ(report.Formulas.size(), 1);
}

TEST_F(ReportTemplateText, PlacesBandsAndItems)
{
    Load();
    // The strip takes 43 pixels on the right and leaves 560.
    EXPECT_EQ(report.VerticalColumns.at(0).Box, (ReportRect{660, 70, 703, 1070}));
    EXPECT_EQ(report.VerticalColumns.at(0).Items.at(0).Rect, (ReportRect{660, 70, 681, 570}));
    // The title band starts at 50 with three layers of 20, so layers 2 to 3 run from 70 to 110.
    // Across, 10 and 50 percent of 560 give 100 + 56 and 100 + 280.
    EXPECT_EQ(report.Titles.front().Rect, (ReportRect{156, 70, 380, 110}));
    EXPECT_EQ(report.FlowContents.at(0).Rect, (ReportRect{380, 130, 660, 160}));
    EXPECT_EQ(report.Flow.Rect, (ReportRect{100, 160, 660, 1014}));
    EXPECT_EQ(report.Flow.Rows, 42);
    // The flow area is 1014 - 160 = 854 high. At 20 each, 42 rows fit, and the 14 pixels left are
    // spread over them.
    EXPECT_DOUBLE_EQ(report.Flow.RowHeight, 854.0 / 42);
    EXPECT_EQ(report.Groups.at(0).GroupRect.Right, 240);
    EXPECT_EQ(report.MeasureSumOffset(TotalKind::Grand), -18);
    // With the flag T the last two numbers are percentages of the band: 50 percent of 60 below 50
    // is 80, a flat line. The page number has F, so its 2,1 are layers: the lower half of 1050 to
    // 1070.
    EXPECT_EQ(report.FindPictureByID(1)->Rect, (ReportRect{100, 80, 660, 80}));
    EXPECT_EQ(report.FindPageNoByID(1)->Rect, (ReportRect{380, 1060, 660, 1070}));
    EXPECT_TRUE(report.FindPageNoByID(1)->FollowsTotals);
    EXPECT_EQ(report.CrossTab.ColumnsPerPage, 3);

    // 840 pixels hold 40 rows of exactly 21, and not 42 of them.
    Load(u"层高=\"20\""_s, u"层高=\"21.4\""_s);
    // Moves the flow top to 50 + 74 + 20 + 30 = 174, which leaves 1014 - 174 = 840. The height
    // 21.4 counts as 21.
    document.SetTitleBandHeight(3, 74);
    Reload();
    EXPECT_EQ(report.Flow.RowHeight, 21);
    EXPECT_EQ(PageAreas(report, {}).Rows(), 40);
}

TEST_F(ReportTemplateText, ReadsItemTextsByTheirRules)
{
    document.LoadFromStream(ToGbk(kTemplate), [](TFontRec& font, ReportDataType) { font.Name = "窄"; });
    EXPECT_EQ(report.FlowContents.at(0).Font.Name, u"窄"_s);
    // Four titles are given, but "[ID^8" has no closing bracket and is dropped.
    ASSERT_EQ(report.Titles.size(), 3);
    EXPECT_EQ(report.FindTitleByID(1)->Font, (TFontRec{.Name = "黑体", .Height = 20}));
    // The alignment 右 stands after [断], a group without "^", and is not applied.
    EXPECT_EQ(report.FindTitleByID(2)->Align, ReportAlign::Centre);
    EXPECT_EQ(report.FindTitleByID(3)->Align, ReportAlign::BottomCentre);
    // The sides are stored as left, right, top, bottom. The third has two numbers instead of
    // three, so the top stays at its default.
    EXPECT_EQ(report.ColumnHeads.at(0).Border, (ItemBorder{.Left = {1, 255, 2}, .Right = {0.2}, .Bottom = {1}}));

    // English keys act by their position.
    EXPECT_EQ(report.HeadItems.front().ShowInfo.Thousands, u","_s);
    // The empty 图形 element makes no object, so the total is at index 1, after the text.
    const auto& total = std::get<TSumRec>(report.ActiveAreas.at(0).Objects.at(1));
    EXPECT_EQ(total.ID, 7);
    EXPECT_EQ(total.Name, u"小计"_s);
    EXPECT_EQ(report.FindAreaOfColumn(9), &report.ActiveAreas[0]);

    const ChartSettings& chart = report.Charts.at(0).Chart.value();
    // Field 77 does not exist and is left out of 2|77.
    EXPECT_EQ(report.Charts[0].DataFields.size(), 1);
    EXPECT_EQ(chart.LegendPos, ChartLegend::Bottom);
    EXPECT_TRUE(chart.GridXLines && !chart.GridYLines && chart.ValueMarks == 0);
    EXPECT_EQ(chart.Title, u"造价"_s);
    EXPECT_FALSE(report.Charts.at(1).Chart);
}

TEST_F(ReportTemplateText, PaperComesFromTheBuiltInTable)
{
    // Names match whatever their case or added size text, and 横 swaps the sides. Custom sizes are
    // centimetres even though this template names no unit: 25.4 cm is 10 inches, or 960 pixels at
    // 96 per inch.
    const std::tuple<QString, int, int> cases[] = {
        {"[a4 210 x 297 mm][横]", 1123, 794}, {"[ISO A3（宽）][纵]", 1123, 1587}, {"[自定义][25.4*12.7]", 960, 480}};
    for (const auto& [info, width, height] : cases) {
        Load("[A4][纵]", info);
        EXPECT_EQ(report.Page.Width, width);
        EXPECT_EQ(report.Page.Height, height);
    }
    // Must precede the load that raises the warning. An unknown paper then falls back to A4.
    ExpectWarning("你所选择的纸张类型系统不支持！");
    Load("[A4]", "[X9]");
    EXPECT_EQ(report.Page.Width, 794);

    Load("[分栏数量^7]", "[连续显示^Y][空行显示^是]");
    // Continuous display makes the page 100 times as high, 1123 * 100, and empty rows are off
    // although the text asks for them.
    EXPECT_EQ(report.Page.Height, 112300);
    EXPECT_FALSE(report.Display.ShowEmptyRows);
}

TEST_F(ReportTemplateText, EditsSurviveASave)
{
    Load();
    document.DeleteTitleItem(*report.FindTitleByID(2));
    report.FindTitleByID(3)->Content = "表[1]";
    THeadRec& tail = report.AddHeadItem(BandEnd::Foot);
    tail.Field = report.FindFieldByID(2);
    document.WriteHeadItem(BandEnd::Foot, tail);
    // Writing the same item twice must replace its entry, not add another; the count of one after
    // the reload checks this.
    document.WriteHeadItem(BandEnd::Foot, tail);
    for (TTitleRec& title : report.Titles)
        document.WriteTitleItem(title);
    document.WriteTotalItem(report.Totals.front());
    document.WriteGraphicItem(report.Pictures.front());
    document.WritePageNoItem(report.PageNumbers.front());
    document.WriteColumnItem(BandEnd::Head, report.ColumnHeads[0]);
    document.WriteFlowDisplayObject(report.FlowContents[0]);
    document.WriteCrossField(report.CrossItems[0]);
    report.Params[0].Value = 9;
    document.WriteParameterItem(report.Params[0]);
    report.FindColumnByID(9)->Content = "改";
    for (const AreaObject& object : report.ActiveAreas[0].Objects)
        document.WriteActiveAreaItem(object);
    report.Display.SetPageColumns(2);
    document.WriteDisplaySettings();
    document.SetMargin(MarginSide::Top, 1.5);
    document.SetPaperOrientation("横");

    const std::string saved = FromGbk(document.SaveToStream()).toStdString();
    // The new margin is stored as given, in the template's own unit, beside the other three.
    EXPECT_THAT(saved, HasSubstr("[100.00][88.00][1.50][50.00]"));
    EXPECT_THAT(saved,
                HasSubstr("[名称^][ID^1][内容^][字体^宋体|16|0|400|0|0|0|0.00][对齐^中][上下层^1.00|1.00]"
                          "[左右位置^50.00|100.00][边框^1.00,255,2|0.20,0,0|0.00,0,0|1.00,0,0][分栏^F][EXCEL输出^T]"));
    Reload();
    EXPECT_EQ(report.Name, u"清单㎡"_s);
    EXPECT_EQ(report.Page.Width, 1123);
    EXPECT_EQ(report.Display.PageColumns, 2);
    ASSERT_EQ(report.Titles.size(), 2);
    EXPECT_EQ(report.Titles.front().Param->Value, Variant(9));
    // Square brackets delimit groups, so those inside a text are saved as full-width ones and stay
    // so after loading.
    EXPECT_EQ(report.Titles.back().Content, u"表［1］"_s);
    ASSERT_EQ(report.TailItems.size(), 1);
    EXPECT_EQ(report.TailItems.front().ID, 4);
    EXPECT_EQ(report.TailItems.front().Field, report.FindFieldByID(2));
    EXPECT_TRUE(report.Totals.front().Capital);
    EXPECT_EQ(report.Pictures.front().BrushColor, 9);
    EXPECT_EQ(report.PageNumbers.front().Position, (ItemPosition{50, 100, 2, 1}));
    EXPECT_EQ(report.FlowContents[0].Column, &report.ColumnHeads[0]);
    EXPECT_TRUE(report.CrossItems[0].Content.Fixed);
    EXPECT_EQ(report.FindColumnByID(9)->Content, u"改"_s);

    document.DeleteTotalItemsOfType(TotalKind::Grand);
    Reload();
    EXPECT_TRUE(report.Totals.empty());
}

TEST_F(ReportTemplateText, FontSettingsReachEachPart)
{
    Load();
    document.ApplyFontSettings(
        IniFile::FromText(u"[页面]\n表标题_字体=楷体\n表标题_字体大小=18\n表标题_字体粗=1\n表正文_字体斜=1"));
    // 18 points are 18 * 96 / 72 = 24 pixels, and the bold flag becomes weight 600.
    EXPECT_EQ(report.Titles.front().Font, (TFontRec{.Name = "楷体", .Height = 24, .Weight = 600}));
    EXPECT_EQ(report.CrossItems[0].Content.Font, TFontRec{}); // it is fixed
}

TEST_F(ReportTemplateText, DamageIsAnErrorAndLeavesNothing)
{
    const std::pair<QString, QString> damages[] = {{"</报表>", ""},
                                                   {"层数=\"3\"", "层数=\"0\""},
                                                   {"层高=\"20\"", "层高=\"1\""},
                                                   {"高度=\"60\"", "高度=\"1E300\""},
                                                   {"高度=\"60\"", "高度=\"-9000000\""},
                                                   {"高度=\"40\"", "高度=\"-9000000\""},
                                                   {"[左右位置^50|100]", "[左右位置^50|900000]"},
                                                   {" DATASET类型=\"1\"", ""},
                                                   {"高度=\"40\"", ""},
                                                   {"黑体|20", "黑体|大"},
                                                   {"最小宽度=\"90\"", ""},
                                                   {"最小宽度=\"90\"", "最小宽度=\"900\""},
                                                   {"[A4][纵]", "[自定义][0*5]"},
                                                   {"[驱动^4]", "[驱动^四]"}};
    for (const auto& [from, to] : damages) {
        // Fills the model first, so that the emptiness checked below comes from the failed load.
        Load();
        // The template's password contains "secret", and an error message must not reveal it.
        EXPECT_THAT([&] { Load(from, to); }, testing::ThrowsMessage<FileError>(Not(HasSubstr("secret"))))
            << from.toStdString();
        EXPECT_TRUE(report.Titles.empty() && document.SaveToStream().isEmpty());
    }
    EXPECT_THROW(document.LoadFromStream({}), FileError);

    // With any one character gone, a template either loads or is refused.
    for (qsizetype position = kTemplate.indexOf(u"页边距"); position < kTemplate.size(); position += 3) {
        // Any exception other than FileError escapes and fails the test.
        try {
            document.LoadFromStream(ToGbk(QString(kTemplate).remove(position, 1)));
        } catch (const FileError&) {
            EXPECT_TRUE(report.Fields.empty());
        }
    }
}

TEST_F(ReportTemplateText, MissingSectionsAreEmpty)
{
    document.LoadFromStream("<r/>");
    // A4 without margins, less the 3 pixels kept off the right and bottom edges.
    EXPECT_EQ(report.Page.Content, (ReportRect{0, 0, 791, 1120}));
    EXPECT_THAT(document.SaveToStream().toStdString(), HasSubstr("<计算式信息"));
}

TEST_F(ReportTemplateText, ReadsTheIniForm)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("旧.ini");
    // The file does not exist yet, which must be an error and not an empty template.
    EXPECT_THROW(document.LoadFromFile(path, TemplateForm::Ini), FileError);
    WriteScratchFile(
        path, ToGbk(u"[主表信息]\n名称=无\n页面信息=[A4][纵]\n单位=厘米\n页边距=[2][1][1.5][1.5]\n"
                    u"显示调整参数=[连续显示^T]\n"
                    u"[查询语句]\n流水查询数量=1\n流水SQL1=SELECT 1\n流水1字段数量=1\n流水1字段1=[名称^甲][ID^5]\n"
                    u"[表题信息]\n高度=2.54\n层数=2\n数量=3\n标题1=[ID^1]\n标题3=[ID^3][上下层^2|1]\n"
                    u"[流水显示对象信息]\n层高=1.27\n显示对象数量=1\n显示对象1=[指标ID^5]\n"));
    document.LoadFromFile(path, TemplateForm::Ini);
    EXPECT_EQ(report.Name, QString());
    // In centimetres at 96 pixels per inch, 2 cm is 76 and 1.5 cm is 57; the right edge is 794 -
    // 38 - 3 = 753.
    EXPECT_EQ(report.Page.Content, (ReportRect{76, 57, 753, 1063}));
    // The count says 3 but 标题2 is absent, so the gap is skipped.
    EXPECT_EQ(report.Titles.size(), 2);
    EXPECT_EQ(report.Titles.back().Rect.Top, 105);
    // 910 pixels hold 18 rows of 48.
    EXPECT_EQ(report.Flow.Rect.Bottom, 1017);
    // 18 * 48 - 910 = -46: here the rows keep their height and the rest stays unused, unlike the
    // stretched rows of the XML template.
    EXPECT_EQ(report.Flow.Slack, -46);
    EXPECT_EQ(report.FindFlowContentByFieldID(5)->Field, report.FlowData.Fields.at(0));
    EXPECT_EQ(GetMarginText(report, MarginSide::Left, u"inch", 0, 2), u"0.79"_s);

    document.SetMargin(MarginSide::Right, 3);
    // For the INI form the edit reaches the file at once, without a save call.
    EXPECT_EQ(IniFile(path).ReadString(u"主表信息", u"页边距"), u"[2.00][3.00][1.50][1.50]"_s);
}

TEST(ReportTemplateWords, SplitsTexts)
{
    EXPECT_EQ(SplitItemGroups(u"[a^1]\n [b^2] "), (QStringList{"a^1", "b^2"}));
    // A second "[" starts the group afresh, and a "]" followed by more text does not end it.
    EXPECT_EQ(SplitItemGroups(u"[a[b]c]"), QStringList{"b]c"});
    EXPECT_FALSE(SplitItemGroups(u"[a^1][b^2"));
    // A "\r\n" also separates, a lone "\n" does not, and a final separator yields an empty last
    // part.
    EXPECT_EQ(SplitAtChar(u"a|b\r\nc\nd|", u'|'), (QStringList{"a", "b", "c\nd", ""}));
    // Here a lone "\n" does separate, and the closing "|" stays in the last part.
    EXPECT_EQ(SplitAtCharMbcs(u"宋\nb|c|", u'|'), (QStringList{"宋", "b", "c|"}));
    EXPECT_TRUE(TextToBool(u"yes") && !TextToBool(u"1"));
}

} // namespace
} // namespace kovalt
