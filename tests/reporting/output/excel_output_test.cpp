/*
 * Checks how report pages become sheets: the grid from cell edges, the split over sheets, formats,
 * colours, figures and wrapped texts. The first tests build pages by hand through PagesOf and
 * SheetsOf, so every edge and number is known; the later ones run a sample report through the
 * engine. Results are checked in the Workbook model, and partly also in the bytes written as xlsx
 * or xls, which are read back. The widths, heights and page numbers expected here follow from the
 * few coordinates in each test.
 */
#include "reporting/output/excel_output.h"

#include "platform/files.h"
#include "reporting/layout/sample_report.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_reading.h"
#include "reporting/workbook/xls_writer.h"
#include "reporting/workbook/xlsx_writer.h"

#include <QRegularExpression>

namespace kovalt {

namespace {

using ExcelOutput = SampleReport;

const SheetCapacity kXlsxSheet = SheetCapacityOf(WorkbookKind::Xlsx);

/// Pages numbered from 4, each of the cells.
TPrintComOutputData PagesOf(const std::vector<TOutputCellRecord>& cells, int pages = 1)
{
    // Both margins are 2 and the paper is landscape A3, which the page setup test looks for in the
    // sheet.
    const OutputPaper paper{.Name = u"A3"_s, .LeftMargin = 2, .RightMargin = 2, .Landscape = true};
    // The pages run from 4 to 3 + pages, so a single page is 4 to 4. The lambda holds its own copy
    // of the cells, as pages are made after the caller's list may be gone.
    return {{}, paper, 4, 3 + pages, [cells](int) { return TPageItem{.Cells = cells, .BottomGap = 34}; }};
}

Workbook SheetsOf(const std::vector<TOutputCellRecord>& cells, SheetMode mode = SheetMode::PerPage, int pages = 1,
                  SheetCapacity capacity = kXlsxSheet)
{
    Workbook workbook;
    AddOutputSheets(workbook, PagesOf(cells, pages), mode, capacity);
    return workbook;
}

QStringList SheetNamesOf(const Workbook& workbook)
{
    QStringList names;
    for (const Worksheet& sheet : workbook.Sheets())
        names.append(sheet.Name());
    return names;
}

TEST_F(ExcelOutput, CellEdgesBecomeTheGridEvenWithoutAMargin)
{
    // The edges at x = 0, 96 and 176 and y = 0, 48 and 96 make two columns and two rows. The
    // watermark is kept out of the workbook, so its edges at 5 and 50 must not add any.
    const std::vector<TOutputCellRecord> cells{{u"标题"_s, {0, 0, 176, 48}},
                                               {u"甲|乙"_s, {0, 48, 96, 96}},
                                               {u"12.50"_s, {96, 48, 176, 96}},
                                               {.Text = u"水印"_s, .Rect = {5, 5, 50, 50}, .InWorkbook = false}};
    const Workbook perPage = SheetsOf(cells);
    const Worksheet& sheet = perPage.Sheets().at(0);
    EXPECT_EQ(sheet.Name(), u"第4页");
    // The columns of 96 and 80 pixels become about 12 and 10, at eight pixels to a unit.
    EXPECT_EQ(sheet.ColumnWidths(), (std::map<int, double>{{0, 11.998}, {1, 9.998}, {2, 20}}));
    EXPECT_EQ(sheet.Rows().at(0).height, 35.161);
    // The title reaches over both columns and is the only cell that needs a merge.
    EXPECT_EQ(sheet.Merges(), (std::vector<SheetRange>{{0, 0, 0, 1}}));
    // The bar in a report text is a line break. It becomes a newline in the cell, which shows only
    // with wrapping turned on.
    EXPECT_EQ(sheet.Cell(1, 0).value, SheetValue(u"甲\n乙"_s));
    EXPECT_TRUE(perPage.Formats()[sheet.Cell(1, 0).format].wrap);
    // The cell is not marked as a figure, so its digits stay a text.
    EXPECT_EQ(sheet.Cell(1, 1).value, SheetValue(u"12.50"_s));

    const SheetPageSetup& setup = sheet.PageSetup();
    // Paper code 8 is A3, and 2 cm on the left are 2 / 2.54 = 0.79 inch.
    EXPECT_EQ(std::tuple(setup.paperCode, setup.landscape, setup.left, setup.right), std::tuple(8, true, 0.79, 0.12));

    // Each page is followed by a blank row for the rest of its paper.
    const Workbook single = SheetsOf(cells, SheetMode::Single, 3);
    EXPECT_EQ(single.Sheets().at(0).Name(), u"全部页");
    // Three pages of three rows each, blank row included, break after rows 3 and 6. No break
    // follows the last page.
    EXPECT_EQ(single.Sheets().at(0).RowBreaks(), (std::vector{3, 6}));
}

TEST_F(ExcelOutput, PagesBeyondWhatASheetHoldsGoOnTheNextSheet)
{
    // Each page takes three rows: the title, the figures and the rest of its paper.
    const std::vector<TOutputCellRecord> cells{
        {u"标题"_s, {0, 0, 176, 48}}, {u"甲"_s, {0, 48, 96, 96}}, {u"12.50"_s, {96, 48, 176, 96}}};
    const struct
    {
        SheetCapacity capacity;
        QStringList names;
    } cases[] = {
        {{.rows = 15}, {u"全部页"_s}},
        {{.rows = 6}, {u"第4至5页"_s, u"第6至7页"_s, u"第8页"_s}},
        {{.rows = 8}, {u"第4至5页"_s, u"第6至7页"_s, u"第8页"_s}},
        {{.rows = 100, .pages = 3}, {u"第4至6页"_s, u"第7至8页"_s}},
        {{.rows = 2}, {u"第4页"_s, u"第5页"_s, u"第6页"_s, u"第7页"_s, u"第8页"_s}},
    };
    for (const auto& [capacity, names] : cases) {
        // With 8 rows two pages take 6 and a third would need 9, so the split is the same as with
        // 6 rows. With 2 rows not even one page fits, yet each page still gets a sheet of its own.
        // The page limit cuts after three pages although rows are left.
        const Workbook workbook = SheetsOf(cells, SheetMode::Single, 5, capacity);
        EXPECT_EQ(SheetNamesOf(workbook), names) << capacity.rows << ' ' << capacity.pages;
    }

    // Each sheet is whole: its own columns, and its pages from the top.
    const Workbook parted = SheetsOf(cells, SheetMode::Single, 5, {.rows = 6});
    // The third sheet holds page 8 alone and therefore has three rows.
    const Worksheet& last = parted.Sheets().at(2);
    EXPECT_EQ(last.RowCount(), 3);
    EXPECT_EQ(last.Cell(0, 0).value, SheetValue(u"标题"_s));
    EXPECT_EQ(last.Cell(1, 1).value, SheetValue(u"12.50"_s));
    EXPECT_EQ(last.ColumnWidths(), (std::map<int, double>{{0, 11.998}, {1, 9.998}, {2, 20}}));
    // The second sheet holds pages 6 and 7. Its break and the title of page 7 are counted from the
    // top of that sheet.
    EXPECT_EQ(parted.Sheets().at(1).RowBreaks(), (std::vector{3}));
    EXPECT_EQ(parted.Sheets().at(1).Cell(3, 0).value, SheetValue(u"标题"_s));

    // In a book, the report's name begins each name, as far as room is left for the pages.
    TPrintComOutputData report = PagesOf(cells, 3);
    Workbook book;
    // The second name is long on purpose. A sheet name may have at most 31 characters, so the name
    // is cut to make room for the pages: 25 + 6 for " 第4至5页" and 27 + 4 for " 第6页".
    for (const QString& name : {u"【表5】单价分析表(招投标版)"_s, u"甲"_s.repeated(30)}) {
        report.SetSheetName(name);
        AddBookSheets(book, report, {.rows = 6});
    }
    EXPECT_EQ(SheetNamesOf(book),
              (QStringList{u"【表5】单价分析表(招投标版) 第4至5页"_s, u"【表5】单价分析表(招投标版) 第6页"_s,
                           u"甲"_s.repeated(25) + u" 第4至5页"_s, u"甲"_s.repeated(27) + u" 第6页"_s}));
}

TEST_F(ExcelOutput, OverlappingCellsHideNoTextAndLoseNoLine)
{
    // In the first row the second text starts at 200, inside the first cell. In the second row
    // three cells share one place: a line, a text and an empty cell.
    const Workbook workbook = SheetsOf({{u"范围"_s, {0, 0, 300, 20}},
                                        {u"第1页"_s, {200, 0, 300, 20}},
                                        {.Rect = {0, 20, 100, 40}, .Border = {.Bottom = {2}}},
                                        {u"500"_s, {0, 20, 100, 40}},
                                        {{}, {0, 20, 100, 40}}});
    const Worksheet& sheet = workbook.Sheets().at(0);
    // The first text would cover three columns up to 300, but its merge stops after two, where the
    // other text begins.
    EXPECT_EQ(sheet.Merges(), (std::vector<SheetRange>{{0, 0, 0, 1}}));
    // Neither the bare line before the text nor the empty cell after it may erase the text, and
    // the line must survive as well.
    EXPECT_EQ(sheet.Cell(1, 0).value, SheetValue(u"500"_s));
    EXPECT_EQ(workbook.Formats()[sheet.Cell(1, 0).format].border.bottom, SheetLine::Medium);
}

TEST_F(ExcelOutput, FormatsFollowLineWeightAndTurn)
{
    TOutputCellRecord cell{.Text = u"㎡"_s, .Rect = {0, 0, 90, 90}, .Align = ReportAlign::TopLeft};
    // The four weights fall into the four line styles: 0.2 is too thin to show, 0.5 is thin, 2
    // medium and 2.5 thick. Under the XlsPages rules every line that shows is thin.
    cell.Border = {{0.2}, {0.5}, {2}, {2.5}};
    using enum SheetLine;
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::Report).border, (SheetBorder{None, Thin, Medium, Thick}));
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::XlsPages).border, (SheetBorder{None, Thin, Thin, Thin}));
    EXPECT_EQ(SheetFormatOf(cell, SheetRules::Report).font.size, 12);
    // Under these rules the single character for square metres is spelled out as m2.
    EXPECT_EQ(SheetText(cell, SheetRules::XlsPages), u"m2");

    // The lambda changes the angle of the shared cell, so each call replaces the angle of the one
    // before.
    const auto turned = [&](double angle) {
        cell.Font.Angle = angle;
        const SheetFormat format = SheetFormatOf(cell, SheetRules::Report);
        return std::tuple(format.rotation, format.horizontal, format.vertical);
    };
    // The alignment turns with the text: the top left corner lies at the top right after a
    // clockwise quarter turn and at the bottom left after an anticlockwise one.
    EXPECT_EQ(turned(90), std::tuple(SheetRotation::Clockwise, SheetHorizontal::Right, SheetVertical::Top));
    EXPECT_EQ(turned(-90), std::tuple(SheetRotation::Anticlockwise, SheetHorizontal::Left, SheetVertical::Bottom));
}

TEST_F(ExcelOutput, LinesKeepTheirColours)
{
    // Report colours are 0xBBGGRR: 255 is red, and 0x505050 a dark grey that the .xls palette holds as 0x333333.
    TOutputCellRecord cell{.Text = u"路基"_s, .Rect = {0, 0, 90, 30}};
    // Left has no colour given and gets the default 0. Red and grey differ in what they prove: red
    // shows whether the byte order is swapped, while grey reads the same both ways.
    cell.Border = {.Left = {1}, .Right = {1, 255}, .Bottom = {1, 0x505050}};
    const Workbook workbook = SheetsOf({cell});
    const int format = workbook.Sheets().at(0).Cell(0, 0).format;
    const SheetBorder& border = workbook.Formats()[format].border;
    EXPECT_EQ(std::tuple(border.leftColor, border.rightColor, border.bottomColor), std::tuple(0, 0xFF0000, 0x505050));

    std::vector<XlsRecord> formats;
    // Record type 0x00E0 is the cell format. The records are kept in file order, as the index
    // below counts on it.
    std::ranges::copy_if(ReadXlsRecords(WriteXls(workbook)), std::back_inserter(formats),
                         [](const XlsRecord& record) { return record.type == 0x00E0; });
    const XlsRecord& written = formats.at(15 + format); // after the built-in styles
    constexpr int kBlack = 8, kRed = 10, kDarkGrey = 63;
    // Palette indexes are packed in seven bits each, the left colour lowest: 8 | 10 << 7 is 1288.
    EXPECT_EQ(written.U16(12), kBlack | kRed << 7);
    // The lowest seven bits belong to the top line, so the bottom colour is read after shifting
    // them away.
    EXPECT_EQ(written.U32(14) >> 7 & 0x7F, kDarkGrey);

    const QString styles = XlsxPart(WriteXlsx(workbook), u"xl/styles.xml");
    // Black is written as the automatic colour, index 64, and the others as RGB with a leading FF
    // for opaque.
    EXPECT_TRUE(styles.contains(uR"(<left style="thin"><color indexed="64"/></left>)"));
    EXPECT_TRUE(styles.contains(uR"(<right style="thin"><color rgb="FFFF0000"/></right>)"));
    EXPECT_TRUE(styles.contains(uR"(<bottom style="thin"><color rgb="FF505050"/></bottom>)"));
}

TEST_F(ExcelOutput, AFigureIsANumberThatShowsTheSameText)
{
    // The number format comes from the text itself: its decimals give the zeros after the point
    // and its commas the grouping. "-1,234.5" becomes -1234.5 with "#,##0.0".
    const std::pair<QStringView, std::optional<SheetFigure>> texts[] = {
        {u"1,036,317", SheetFigure{1036317, u"#,##0"_s}},
        {u"12.50", SheetFigure{12.5, u"0.00"_s}},
        {u"-1,234.5", SheetFigure{-1234.5, u"#,##0.0"_s}},
        {u"0", SheetFigure{0, u"0"_s}},
        {u"0.001", SheetFigure{0.001, u"0.000"_s}},
        {u"999999999999.999", SheetFigure{999999999999.999, u"0.000"_s}},
        // A number would show these otherwise, or they are not figures at all.
        {u"9999999999999.999", std::nullopt},
        {u"0101", std::nullopt},
        {u"-0.00", std::nullopt},
        {u" 12", std::nullopt},
        {u"1,23", std::nullopt},
        {u"12,345,67", std::nullopt},
        {u"1.", std::nullopt},
        {u".5", std::nullopt},
        {u"1.5E+20", std::nullopt},
        {u"12%", std::nullopt},
        {u"1-1-9-2", std::nullopt},
        {u"K0+000", std::nullopt},
        {u"2024-01-05", std::nullopt},
        {u"168/9", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& [text, figure] : texts)
        EXPECT_EQ(ReadFigure(text), figure) << text.toString().toStdString();

    // Only what the report wrote as a figure becomes one: a code of digits stays a text.
    const Workbook workbook = SheetsOf({{.Text = u"1,036,317"_s, .Rect = {0, 0, 90, 20}, .Figure = true},
                                        {.Text = u"12.50"_s, .Rect = {90, 0, 180, 20}, .Figure = true},
                                        {.Text = u"101"_s, .Rect = {180, 0, 270, 20}},
                                        {.Text = u"本页1"_s, .Rect = {270, 0, 360, 20}, .Figure = true}});
    const Worksheet& sheet = workbook.Sheets().at(0);
    EXPECT_EQ(sheet.Cell(0, 0).value, SheetValue(1036317.0));
    EXPECT_EQ(workbook.Formats()[sheet.Cell(0, 0).format].numberFormat, u"#,##0");
    EXPECT_EQ(sheet.Cell(0, 2).value, SheetValue(u"101"_s));
    EXPECT_EQ(workbook.Formats()[sheet.Cell(0, 2).format].numberFormat, QString());
    EXPECT_EQ(sheet.Cell(0, 3).value, SheetValue(u"本页1"_s));

    // Both file formats must give back the texts as the report shows them, with separators and
    // final zeros, although the first two are stored as numbers.
    const QStringList shown{u"1,036,317"_s, u"12.50"_s, u"101"_s, u"本页1"_s};
    const QByteArray xlsx = WriteXlsx(workbook);
    EXPECT_EQ(XlsxCellTexts(xlsx), shown);
    EXPECT_EQ(XlsxNumberCount(xlsx), 2);
    // The ids below 164 are kept for built-in formats, so the first custom format gets 164.
    EXPECT_TRUE(XlsxPart(xlsx, u"xl/styles.xml").contains(uR"(<numFmt numFmtId="164" formatCode="#,##0"/>)"));
    EXPECT_EQ(XlsCellTexts(WriteXls(workbook)), shown);
}

TEST_F(ExcelOutput, AmountsOfTheReportAreNumbersAndItsCodesStayTexts)
{
    std::vector<SampleRow> rows = CountingRows(3);
    // The kind is made of digits only, so that it could pass for a number if the sheet judged by
    // the text alone.
    for (SampleRow& row : rows)
        row.kind = u"101"_s;
    rows[1].amount = 1234;
    Prepare({}, rows);
    const QString path = HomePath(u"report.xlsx"_s);
    SaveOutputToXlsx(engine.BuildAllPages(), SheetMode::Single, path);

    const QByteArray file = ReadFile(path);
    // Only the three amounts are numbers. The totals carry their label in the same cell and stay
    // texts.
    EXPECT_EQ(XlsxNumberCount(file), 3);
    // Names and totals begin with a label, so filtering for a leading digit leaves the kind and
    // the amount of each row in turn.
    EXPECT_EQ(XlsxCellTexts(file).filter(QRegularExpression(u"^\\d"_s)),
              (QStringList{u"101"_s, u"1"_s, u"101"_s, u"1234"_s, u"101"_s, u"3"_s}));
}

TEST_F(ExcelOutput, ACellHoldsItsTextWholeAndWrapsItItself)
{
    // Seventeen characters fit in the name column.
    const QString runOn = u"甲"_s.repeated(17) + u"乙"_s.repeated(17) + u"丙"_s;
    const QString twoLines = u"甲"_s.repeated(5) + u"\r\n"_s + u"乙"_s.repeated(20);
    std::vector<SampleRow> rows = CountingRows(2);
    rows[0].name = runOn;
    rows[1].name = twoLines;
    Prepare({.flowAttributes = uR"(行高自动调整="T" 调整判断指标="5")"_s}, rows);
    // On the page every line ends in a bar, whether the break was wrapped or typed. The sheet has
    // to tell the two apart.
    EXPECT_EQ(ColumnTexts(Page(1), 190).mid(0, 2),
              (QStringList{u"甲"_s.repeated(17) + u'|' + u"乙"_s.repeated(17) + u"|丙"_s,
                           u"甲"_s.repeated(5) + u'|' + u"乙"_s.repeated(17) + u'|' + u"乙"_s.repeated(3)}));

    Workbook workbook;
    AddOutputSheets(workbook, engine.BuildAllPages(), SheetMode::Single, kXlsxSheet);
    const Worksheet& sheet = workbook.Sheets().at(0);
    // Names are found by their first character, so the test does not depend on the column they
    // land in. A cell with a number gives a null pointer and is passed over.
    const auto isName = [](const SheetCell& cell) {
        const auto* text = std::get_if<QString>(&cell.value);
        return text && text->startsWith(u'甲');
    };
    std::vector<SheetCell> names;
    for (const SheetRow& row : sheet.Rows())
        std::ranges::copy_if(row.cells, std::back_inserter(names), isName);
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0].value, SheetValue(runOn));
    // The typed break stays, as one newline instead of "\r\n", while the wrapped one is gone and
    // left to the cell.
    EXPECT_EQ(names[1].value, SheetValue(u"甲"_s.repeated(5) + u'\n' + u"乙"_s.repeated(20)));
    EXPECT_TRUE(workbook.Formats()[names[0].format].wrap);
}

TEST_F(ExcelOutput, ATextThatAPageBreakCutsStaysWholeWhereTheSheetHoldsBothPages)
{
    // Ten rows fit on a page and seventeen characters in the name column: the tenth row's name starts on the first
    // page and ends on the second.
    const QString remark = u"甲"_s.repeated(17) + u"乙"_s.repeated(17) + u"丙"_s;
    std::vector<SampleRow> rows = CountingRows(11);
    rows[9].name = remark;
    Prepare({.flowAttributes = uR"(行高自动调整="T" 调整判断指标="5")"_s}, rows);
    // These two checks secure the premise: the first page must end with one line of the name and
    // the second begin with the other two.
    ASSERT_EQ(ColumnTexts(Page(1), 190).at(9), u"甲"_s.repeated(17));
    ASSERT_EQ(ColumnTexts(Page(2), 190).at(0), u"乙"_s.repeated(17) + u"|丙"_s);

    // Looks for both beginnings, since a remainder left in a cell of its own would start with 乙.
    // The row is kept to check its height later.
    const auto pieces = [](const Worksheet& sheet) {
        std::vector<std::pair<int, SheetCell>> found;
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (const SheetCell& cell : sheet.Rows().at(row).cells) {
                const auto* text = std::get_if<QString>(&cell.value);
                if (text && (text->startsWith(u'甲') || text->startsWith(u'乙')))
                    found.emplace_back(row, cell);
            }
        }
        return found;
    };
    Workbook single;
    AddOutputSheets(single, engine.BuildAllPages(), SheetMode::Single, kXlsxSheet);
    const Worksheet& sheet = single.Sheets().at(0);
    const auto whole = pieces(sheet);
    // One piece means that the remainder from the second page was joined to the first and not
    // written again.
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_EQ(whole[0].second.value, SheetValue(remark));
    // Its row grows by the two lines of 20 pixels that the second page shows.
    const int row = whole[0].first;
    // The row had 20 pixels on the first page, and 20 + 2 * 20 = 60.
    EXPECT_EQ(sheet.Rows().at(row).height, SheetRowHeight(60, SheetRules::Report));
    EXPECT_TRUE(single.Formats()[whole[0].second.format].wrap);

    // A sheet for each page shows what its page shows.
    Workbook perPage;
    AddOutputSheets(perPage, engine.BuildAllPages(), SheetMode::PerPage, kXlsxSheet);
    EXPECT_EQ(pieces(perPage.Sheets().at(0)).at(0).second.value, SheetValue(u"甲"_s.repeated(17)));
    // Within the part on the second page the wrapped lines are still joined without a bar.
    EXPECT_EQ(pieces(perPage.Sheets().at(1)).at(0).second.value, SheetValue(u"乙"_s.repeated(17) + u"丙"_s));

    // So does a sheet that holds one of the two pages.
    Workbook parted;
    // Single mode with room for one page on each sheet also parts the two pages, so nothing may be
    // joined across them.
    AddOutputSheets(parted, engine.BuildAllPages(), SheetMode::Single, {.rows = kXlsxMaxRows, .pages = 1});
    ASSERT_EQ(SheetNamesOf(parted), (QStringList{u"第1页"_s, u"第2页"_s}));
    EXPECT_EQ(pieces(parted.Sheets().at(0)).at(0).second.value, SheetValue(u"甲"_s.repeated(17)));
    EXPECT_EQ(pieces(parted.Sheets().at(1)).at(0).second.value, SheetValue(u"乙"_s.repeated(17) + u"丙"_s));
}

TEST_F(ExcelOutput, BookHasASheetForEachReportWithPages)
{
    // These make three pages, none and one. Keep holds on to the earlier outputs, so that all of
    // them are there for the book.
    for (const int rows : {25, 0, 3}) {
        Prepare({}, CountingRows(rows));
        engine.CreateOutputPages(1, engine.GetPageCount(), TPrintCom::EarlierOutput::Keep);
    }
    const QString path = HomePath(u"book.xlsx"_s);
    // The engine now has the report of three rows, which fills one page, so the range 1 to 2 is
    // refused and no file may appear. This has to be checked before the book is saved under the
    // same path.
    EXPECT_FALSE(ExportPagesToXlsx(engine, 1, 2, SheetMode::Single, path));
    EXPECT_FALSE(QFile::exists(path));

    SaveOutputsToXlsxBook(engine.Outputs(), path);
    const QByteArray file = ReadFile(path);
    // The report without rows gets no sheet, so the third one is sheet 2. Both have the same name
    // and the later one is numbered. The raw string needs its own delimiter because the text
    // contains a bracket followed by a quote.
    EXPECT_TRUE(XlsxPart(file, u"xl/workbook.xml").contains(uR"x(name="示例表(2)" sheetId="2")x"));
    // The grand totals are 25 * 26 / 2 = 325 and 1 + 2 + 3 = 6, in the order of the reports.
    EXPECT_EQ(XlsxCellTexts(file).filter(u"总计"_s).join(u' '), u"总计325 总计6");
    // Three pages on the first sheet have two breaks between them.
    EXPECT_EQ(XlsxPart(file, u"xl/worksheets/sheet1.xml").count(u"<brk "), 2);
}

} // namespace

} // namespace kovalt
