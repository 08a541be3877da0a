/*
 * Times a report engine on three report shapes built from the same generated rows. A template
 * written as XML text declares the fields by ID, and the loader then fills those fields, so the
 * template has to be loaded before any value is added. For each shape the suite first draws page
 * one, which prepares the engine's output, and then walks through the pages of that same output.
 * The flow shape is also saved as a workbook and a PDF.
 */
#include "bench.h"

#include "reporting/engine/print_com.h"
#include "reporting/output/canvas_output.h"
#include "reporting/output/excel_output.h"
#include "reporting/output/pdf_output.h"

#include <QPainter>
#include <QTemporaryDir>

namespace kovalt::bench {

namespace {

// A multiple of kCrossColumns, so a master holds ten whole items of eight codes; 40,000 rows make
// 500 masters.
constexpr int kRowsPerMaster = 80;
constexpr int kCrossColumns = 8;

enum class Shape { Flow, MasterDetail, CrossTab };
// The numbers are the IDs used in the template text, and the order matters too: Template gives
// fields below Quantity another data type than the rest.
enum Field { MasterID = 1, DetailID, Code, Name, Quantity, Amount };

const QString kLines = u"[字体^宋体|12][边框^1,0,0|1,0,0|1,0,0|1,0,0]"_s;

QString Item(const QString& element, const QString& text)
{
    // The text goes into the attribute unescaped, so it must hold no quote, ampersand or angle
    // bracket.
    return uR"(<%1 内容="%2"/>)"_s.arg(element, text);
}

QString Body(Shape shape)
{
    if (shape == Shape::CrossTab) {
        return uR"(<交叉字段信息 层高="24" 最小宽度="60" 横向统计="T">)"_s +
               Item(u"显示对象"_s, u"[类型^0][指标ID^4][表栏ID^1]"_s + kLines) +
               Item(u"显示对象"_s, u"[类型^1][指标ID^3][表栏ID^2][行值^合计]"_s + kLines) +
               Item(u"显示对象"_s, u"[类型^2][指标ID^6][表栏ID^2][统计类型^1][精度^2]"_s + kLines) +
               u"</交叉字段信息>"_s;
    }
    // The row height adjusts by field 4, Name, whose text Load makes longer for some rows.
    return uR"(<流水显示对象信息 层高="24" 行高自动调整="T" 调整判断指标="4">)"_s +
           Item(u"显示对象"_s, u"[指标ID^4][表栏ID^1][对齐^左]"_s + kLines) +
           Item(u"显示对象"_s, u"[指标ID^3][表栏ID^2]"_s + kLines) +
           Item(u"显示对象"_s, u"[指标ID^5][表栏ID^3][精度^3][对齐^右]"_s + kLines) +
           Item(u"显示对象"_s, u"[指标ID^6][表栏ID^4][精度^2][对齐^右]"_s + kLines) + u"</流水显示对象信息>"_s;
}

QByteArray Template(Shape shape)
{
    const bool masters = shape == Shape::MasterDetail;
    // Both ID fields carry this flag, which is on just for the master-detail shape.
    const QString key = masters ? u"T"_s : u"F"_s;
    QString xml = uR"(<报表 名称="示例清单"><主表信息 页面信息="[A4][纵]" 页边距="[60][40][50][50]"/><查询语句>)"_s;
    xml += u"<帐单查询对象>"_s + Item(u"指标对象"_s, u"[ID^1][数据类型^3][主字段^T][ID字段^%1]"_s.arg(key));
    xml += u"</帐单查询对象><流水查询对象>"_s + Item(u"指标对象"_s, u"[ID^2][数据类型^3][ID字段^%1]"_s.arg(key));
    for (const int field : {Code, Name, Quantity, Amount})
        xml += Item(u"指标对象"_s, u"[ID^%1][数据类型^%2]"_s.arg(field).arg(field < Quantity ? 7 : 5));
    xml += uR"(</流水查询对象></查询语句><表题信息 高度="50" 层数="1">)"_s +
           Item(u"表题"_s, u"[内容^示例清单][上下层^1|1][左右位置^0|100]"_s);
    xml += uR"(</表题信息><栏头信息 高度="30" 层数="1">)"_s;
    // One span for each column that Body lays out: two for the cross table, four otherwise.
    const QStringList spans = shape == Shape::CrossTab ? QStringList{u"0|30"_s, u"30|100"_s}
                                                       : QStringList{u"0|40"_s, u"40|60"_s, u"60|80"_s, u"80|100"_s};
    for (int column = 0; column < spans.size(); ++column)
        xml += Item(u"栏头信息"_s, u"[ID^%1][上下层^1|1][左右位置^%2]"_s.arg(column + 1).arg(spans[column]) + kLines);
    xml += uR"(</栏头信息><合计信息 高度="48" 层数="2">)"_s;
    for (const int kind : {0, 1})
        xml += Item(u"合计"_s,
                    u"[指标ID^6][类型^%1][上下层^%2|1][左右位置^0|100][精度^2]"_s.arg(kind).arg(kind + 1) + kLines);
    return (xml + u"</合计信息>"_s + Body(shape) + u"</报表>"_s).toUtf8();
}

void Load(TPrintCom& engine, Shape shape, int rows)
{
    engine.LoadFromStream(Template(shape));
    const auto add = [&](Field field, Variant value) { engine.Model().FindFieldByID(field)->Values.push_back(value); };
    for (int row = 0; row < rows; ++row) {
        // MasterID gets a value at rows 0, 80, 160 and so on, while the other fields get one for
        // every row.
        if (row % kRowsPerMaster == 0)
            add(MasterID, row / kRowsPerMaster);
        add(DetailID, row / kRowsPerMaster);
        add(Code, u"1-1-%1"_s.arg(row % kCrossColumns));
        // Eight rows share an item and differ in code: row 17 has item 2 and code 1-1-1.
        const int item = row / kCrossColumns;
        // Every fifth item has its name three times over, so that row heights vary.
        add(Name, u"第%1段 路基挖方及装运"_s.arg(item).repeated(item % 5 == 0 ? 3 : 1));
        add(Quantity, row * 0.125);
        add(Amount, row % 1000 * 12.35);
    }
}

void DrawFirstPage(TPrintCom& engine)
{
    // Prepared anew on each call, so every timed run includes this work.
    engine.PrepareData();
    const auto output = engine.CreateOutputPages(1, engine.GetPageCount());
    QImage image(output->Paper().PixelWidth(), output->Paper().PixelHeight(), QImage::Format_RGB32);
    QPainter painter(&image);
    DrawOutputPage(painter, *output, 1);
}

void LayOutAll(const TPrintComOutputData& output)
{
    for (int page = 1; page <= output.PageCount(); ++page)
        output.Page(page);
}

/// 40,000 rows; `--scale 4` gives 160,000.
void Run(const Options& options)
{
    // Lives until the end of the run, when its destructor removes the folder and the files in it.
    const QTemporaryDir scratch;
    const QString folder = options.keepFolder.isEmpty() ? scratch.path() : options.keepFolder;
    const std::pair<Shape, QByteArray> shapes[] = {
        {Shape::Flow, "engine_flow"}, {Shape::MasterDetail, "engine_master"}, {Shape::CrossTab, "engine_cross"}};

    for (const auto& [shape, name] : shapes) {
        TPrintCom engine;
        Load(engine, shape, 40'000 * options.scale);
        Report((name + "_first_page").constData(), MedianMilliseconds(3, [&] { DrawFirstPage(engine); }));
        // Taken after the drawing above, which creates the output; the reference is used only
        // while this engine lives.
        const TPrintComOutputData& output = *engine.CurrentOutput();
        Report((name + "_all_pages").constData(), MedianMilliseconds(3, [&] { LayOutAll(output); }));
        if (shape != Shape::Flow)
            continue;
        // Each export is timed once, not as a median of three.
        Report("engine_flow_xlsx",
               Milliseconds([&] { SaveOutputToXlsx(output, SheetMode::Single, folder + u"/engine.xlsx"_s); }));
        Report("engine_flow_pdf", Milliseconds([&] { SaveReportToPdf(output, folder + u"/engine.pdf"_s); }));
    }
}

const Registration kSuite("report_engine", &Run);

} // namespace

} // namespace kovalt::bench
