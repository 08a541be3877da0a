#include "reporting/output/excel_output.h"

#include "platform/files.h"
#include "reporting/layout/sample_report.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_reading.h"

namespace kovalt {

namespace {

using ExcelOutput = SampleReport;

Workbook SheetsOf(const std::vector<TOutputCellRecord>& cells, SheetMode mode = SheetMode::PerPage, int pages = 1)
{
    const OutputPaper paper{.Name = u"A3"_s, .LeftMargin = 2, .RightMargin = 2, .Landscape = true};
    Workbook workbook;
    AddOutputSheets(workbook,
                    {{}, paper, 4, 3 + pages, [&](int) { return TPageItem{.Cells = cells, .BottomGap = 34}; }}, mode);
    return workbook;
}

TEST_F(ExcelOutput, CellEdgesBecomeTheGridEvenWithoutAMargin)
{
    const std::vector<TOutputCellRecord> cells{{u"标题"_s, {0, 0, 176, 48}},
                                               {u"甲|乙"_s, {0, 48, 96, 96}},
                                               {u"12.50"_s, {96, 48, 176, 96}},
                                               {.Text = u"水印"_s, .Rect = {5, 5, 50, 50}, .InWorkbook = false}};
    const Workbook perPage = SheetsOf(cells);
    const Worksheet& sheet = perPage.Sheets().at(0);
    EXPECT_EQ(sheet.Name(), u"第4页");
    EXPECT_EQ(sheet.ColumnWidths(), (std::map<int, double>{{0, 11.998}, {1, 9.998}, {2, 20}}));
    EXPECT_EQ(sheet.Rows().at(0).height, 35.161);
    EXPECT_EQ(sheet.Merges(), (std::vector<SheetRange>{{0, 0, 0, 1}}));
    EXPECT_EQ(sheet.Cell(1, 0).value, SheetValue(u"甲\n乙"_s));
    EXPECT_TRUE(perPage.Formats()[sheet.Cell(1, 0).format].wrap);
    EXPECT_EQ(sheet.Cell(1, 1).value, SheetValue(u"12.50"_s));

    const SheetPageSetup& setup = sheet.PageSetup();
    EXPECT_EQ(std::tuple(setup.paperCode, setup.landscape, setup.left, setup.right), std::tuple(8, true, 0.79, 0.12));

    // Each page is followed by a blank row for the rest of its paper.
    const Workbook single = SheetsOf(cells, SheetMode::Single, 3);
    EXPECT_EQ(single.Sheets().at(0).Name(), u"全部页");
    EXPECT_EQ(single.Sheets().at(0).RowBreaks(), (std::vector{3, 6}));
}

TEST_F(ExcelOutput, OverlappingCellsHideNoTextAndLoseNoLine)
{
    const Workbook workbook = SheetsOf({{u"范围"_s, {0, 0, 300, 20}},
                                        {u"第1页"_s, {200, 0, 300, 20}},
                                        {.Rect = {0, 20, 100, 40}, .Border = {.Bottom = {2}}},
                                        {u"500"_s, {0, 20, 100, 40}},
                                        {{}, {0, 20, 100, 40}}});
    const Worksheet& sheet = workbook.Sheets().at(0);
    EXPECT_EQ(sheet.Merges(), (std::vector<SheetRange>{{0, 0, 0, 1}}));
    EXPECT_EQ(sheet.Cell(1, 0).value, SheetValue(u"500"_s));
    EXPECT_EQ(workbook.Formats()[sheet.Cell(1, 0).format].border.bottom, SheetLine::Medium);
}

TEST_F(ExcelOutput, FormatsFollowLineWeightAndTurn)
{
    TOutputCellRecord cell{.Text = u"㎡"_s, .Rect = {0, 0, 90, 90}, .Align = ReportAlign::TopLeft};
    cell.Border = {{0.2}, {0.5}, {2}, {2.5}};
    using enum SheetLine;
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::Report).border, (SheetBorder{None, Thin, Medium, Thick}));
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::XlsPages).border, (SheetBorder{None, Thin, Thin, Thin}));
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::Report).font.size, 12);
    EXPECT_EQ(SheetText(cell, SheetRules::XlsPages), u"m2");

    const auto turned = [&](double angle) {
        cell.Font.Angle = angle;
        const SheetFormat format = SheetFormatOf(cell, SheetRules::Report);
        return std::tuple(format.rotation, format.horizontal, format.vertical);
    };
    EXPECT_EQ(turned(90), std::tuple(SheetRotation::Clockwise, SheetHorizontal::Right, SheetVertical::Top));
    EXPECT_EQ(turned(-90), std::tuple(SheetRotation::Anticlockwise, SheetHorizontal::Left, SheetVertical::Bottom));
}

TEST_F(ExcelOutput, BookHasASheetForEachReportWithPages)
{
    for (const int rows : {25, 0, 3}) {
        Prepare({}, CountingRows(rows));
        engine.CreateOutputPages(1, engine.GetPageCount(), TPrintCom::EarlierOutput::Keep);
    }
    const QString path = HomePath(u"book.xlsx"_s);
    EXPECT_FALSE(ExportPagesToXlsx(engine, 1, 2, SheetMode::Single, path));
    EXPECT_FALSE(QFile::exists(path));

    SaveOutputsToXlsxBook(engine.Outputs(), path);
    const QByteArray file = ReadFile(path);
    EXPECT_TRUE(XlsxPart(file, u"xl/workbook.xml").contains(uR"x(name="示例表(2)" sheetId="2")x"));
    EXPECT_EQ(XlsxCellTexts(file).filter(u"总计"_s).join(u' '), u"总计325 总计6");
    EXPECT_EQ(XlsxPart(file, u"xl/worksheets/sheet1.xml").count(u"<brk "), 2);
}

} // namespace

} // namespace kovalt
