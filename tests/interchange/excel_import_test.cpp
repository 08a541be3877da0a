/*
 * Imports bills lists from .xlsx and .xls workbooks and compares the resulting tree, prices and
 * undo history with what the sheets say; a few tests cover export, the factory and number reading.
 * Fixture helpers write rows to a workbook in the home folder, Import hands its path to
 * ImportExcelFile, and Outline and FindCode read the result back from below the chapters bill. Now
 * takes a snapshot before an import, which must match again after an Undo or a refusal. A derived
 * fixture reuses these helpers with a longer list. Expected messages are announced before the
 * import that shows them.
 */
#include "data/history/operation_manager.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/zip.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "support/memory_growth.h"

namespace kovalt {
namespace {

using Row = std::vector<SheetValue>;

class ExcelImport : public BillsProject
{
protected:
    // The ending of the name decides the format, .xls or .xlsx. Calls with the same name share one
    // path, so a file has to be imported before the next one is written under that name.
    QString WriteSheet(const QString& name, const std::vector<Row>& rows) const
    {
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"工程量清单"_s);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            // Rows may differ in length; cells past the end of a short row are never set.
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                sheet.SetCell(row, column, rows[row][column]);
        }
        const QString path = HomePath(name);
        SaveWorkbook(workbook, path, WorkbookKindOf(path));
        return path;
    }

    // The data folder comes in as a macro that must expand to a string literal, because it is
    // joined with the "/" at compile time.
    static QString TestData(const QString& name) { return QStringLiteral(KOVALT_INTERCHANGE_DATA "/") + name; }

    bool Import(const QString& path) { return ImportExcelFile(Project(), path, ExcelLayout::BillsList); }

    /// Each bill below bill 1 as "code name", indented by its level.
    QStringList Outline() const
    {
        QStringList lines;
        const TKvBillsItem& top = Bill(FixedBill::Chapters);
        // A bill directly below bill 1 has level 1 and no indent, so "-a" at level 4 gets 2 * (4 -
        // 1) = 6 blanks. A chapter has no code, and its line therefore starts with the one blank
        // that separates code and name.
        for (const TKvBillsItem* bill : top.Descendants())
            lines << QString(2 * (bill->Level() - 1), u' ') + bill->GetCode() + u' ' + bill->GetName();
        return lines;
    }

    // Matches the code exactly as the bill stores it, without the parent's part. Sub-item codes
    // such as "-a" can occur under several parents, and then the first in tree order wins. Gives
    // null when no bill has the code.
    const TKvBillsItem* FindCode(const QString& code) const
    {
        for (const TKvBillsItem* bill : Bill(FixedBill::Chapters).Descendants()) {
            if (bill->GetCode() == code)
                return bill;
        }
        return nullptr;
    }

    /// What a failed import must leave as it was.
    struct State
    {
        QStringList outline;
        Currency total;
        int undoCount = 0;
        bool operator==(const State&) const = default;
    };
    // Drawing quantities are not part of the snapshot, so a test that cares about them has to look
    // at them itself.
    State Now() const { return {Outline(), GrandTotal(), Project().OpManager().UndoCount()}; }

    /// None for an empty quantity.
    static std::optional<double> QuantityOf(const TKvBillsItem& bill)
    {
        const TKvBillsRecord& record = bill.Record();
        // Asks for null first, which keeps an empty quantity apart from a typed zero.
        return record.IsNull(TKvBillsRecord::Col::Quantity) ? std::nullopt : std::optional(record.Quantity());
    }

    // Below the header come a chapter without a code, three nested bills, a line without a code
    // that becomes a drawing quantity of the bill above it, and a note that becomes nothing. The
    // priced bill is at index 4, sheet row 5; tests replace it by that index and expect messages
    // with that row, so inserting a row above it breaks them.
    const std::vector<Row> m_list = {
        {u"编号"_s, u"名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"合价"_s},
        {u""_s, u"清单 第200章 路基"_s},
        {u"203"_s, u"挖方"_s},
        {u"203-1"_s, u"挖土方"_s},
        {u"-a"_s, u"挖土方"_s, u"m3"_s, 10.0, 12.5, 125.0},
        {u""_s, u"K1+000"_s, u"m3"_s, 10.0},
        {u""_s, u"备注：单价含税"_s},
    };
};

TEST_F(ExcelImport, BillsListBuildsTheChaptersTreeInOneStep)
{
    // The list as written here, and the same list saved again by another spreadsheet program.
    const QString workbooks[] = {WriteSheet(u"list.xlsx"_s, m_list), WriteSheet(u"list.xls"_s, m_list),
                                 TestData(u"bills-list-libreoffice.xlsx"_s), TestData(u"bills-list-libreoffice.xls"_s)};
    // The four files are imported into the same project, so each round has to end where it began;
    // the Undo at its end makes room for the next file.
    for (const QString& path : workbooks) {
        SCOPED_TRACE(path.toStdString());
        const State before = Now();
        ASSERT_TRUE(Import(path));
        EXPECT_EQ(Outline(),
                  QStringList({u" 清单 第200章 路基"_s, u"  203 挖方"_s, u"    203-1 挖土方"_s, u"      -a 挖土方"_s}));
        const TKvBillsItem* leaf = FindCode(u"-a"_s);
        ASSERT_TRUE(leaf);
        // Kept as a number because the bill itself is gone after the Undo, while its drawing
        // quantities still have to be looked up then.
        const int leafId = leaf->ID();
        EXPECT_EQ(leaf->GetTotalPriceValue(), Currency::FromFloat(125));
        const auto lines = Project().BillsData().DrawingQuantities().LinesOfBill(leaf->ID());
        // The K1+000 row has no code, so it is found here and not in the outline.
        ASSERT_EQ(std::ranges::distance(lines), 1);
        EXPECT_EQ((*lines.begin()).Name(), u"K1+000"_s);
        EXPECT_EQ((*lines.begin()).DQuantity1(), 10);
        EXPECT_EQ(Project().OpManager().UndoCount(), before.undoCount + 1);
        Undo();
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(Project().BillsData().DrawingQuantities().LinesOfBill(leafId).empty());
    }
}

TEST_F(ExcelImport, PrintedTablesAreReadOnePerChapterUpToTheLastRow)
{
    const Row header = {u"细目号"_s, u"细目名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"合价"_s};
    // The first row holds the title of the whole list, and the chapter named beside it makes no
    // bill. What follows are tables made of a chapter title, a header and rows, separated by blank
    // rows.
    ASSERT_TRUE(Import(WriteSheet(u"tables.xlsx"_s, {
                                                        {u"工程量清单"_s, u"清单 第200章 路基"_s},
                                                        {u"第200章 路基"_s},
                                                        header,
                                                        {u"203"_s, u"挖方"_s},
                                                        {u"203-1"_s, u"挖土方"_s},
                                                        {u"-a"_s, u"挖土方"_s, u"m3"_s, 10.0, 12.5, 125.0},
                                                        {},
                                                        // The chapter goes on over a second page.
                                                        {u"第200章 路基"_s},
                                                        header,
                                                        {u"204"_s, u"填方"_s, u"m3"_s, 2.0, 10.0, 20.0},
                                                        {},
                                                        {u"第300章 路面"_s},
                                                        header,
                                                        // The last table ends with the sheet.
                                                        {u"301"_s, u"路面"_s, u"m2"_s, 4.0, 5.0, 20.0},
                                                    })));
    // 204 stands under the repeated title of chapter 200 and joins the chapter that is already
    // there; a second bill for the same chapter would show up as an extra line.
    EXPECT_EQ(Outline(), QStringList({u" 第200章 路基"_s, u"  203 挖方"_s, u"    203-1 挖土方"_s, u"      -a 挖土方"_s,
                                      u"  204 填方"_s, u" 第300章 路面"_s, u"  301 路面"_s}));
    // No blank row closes the last table, so its only row would be lost if a table ended at
    // nothing but a blank row.
    EXPECT_EQ(FindCode(u"301"_s)->GetTotalPriceValue(), Currency::FromFloat(20));
}

TEST_F(ExcelImport, BadWorkbooksLeaveTheProjectAsItWas)
{
    const State before = Now();
    // A valid workbook with codes and names, but neither a header nor a chapter row to start from.
    const QString headless = WriteSheet(u"headless.xlsx"_s, {{u"203"_s, u"挖方"_s}, {u"203-1"_s, u"挖土方"_s}});
    Workbook workbook;
    workbook.AddSheet(u"A"_s).SetCell(0, 0, 1.0);
    const QString truncated = HomePath(u"truncated.xlsx"_s);
    SaveWorkbook(workbook, truncated, WorkbookKind::Xlsx);
    QFile file(truncated);
    // A ZIP file keeps its directory at the end, so cutting off the second half removes it.
    ASSERT_TRUE(file.resize(file.size() / 2));
    // Behind its first eight bytes the file is 3,000 times the same byte, so whatever a reader
    // looks up further in makes no sense.
    const QString random =
        WriteHomeFile(u"random.xls"_s, QByteArray(3000, '\x5a').prepend("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    ZipWriter far;
    far.Add(u"xl/workbook.xml"_s, R"(<workbook><sheets><sheet name="A" r:id="rId1" xmlns:r="r"/></sheets></workbook>)");
    far.Add(u"xl/_rels/workbook.xml.rels"_s,
            R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)");
    // The sheet's one cell is the last an .xlsx sheet can have. A full grid up to it would need
    // 1,048,576 × 16,384 cells, over 17 billion, for a file of a few hundred bytes.
    far.Add(
        u"xl/worksheets/sheet1.xml"_s,
        R"(<worksheet><sheetData><row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>清单 第1章</t></is></c></row></sheetData></worksheet>)");
    const QString farCell = WriteHomeFile(u"far.xlsx"_s, far.ToBytes());
    Workbook wide;
    Worksheet& wideSheet = wide.AddSheet(u"A"_s);
    wideSheet.SetCell(0, 0, u"清单 第1章"_s);
    // Again the last possible cell, here of an .xls sheet: 65,536 × 256 makes 16,777,216 cells.
    // The chapter title in the first cell gives the import a place to start, so it is the extent
    // that gets this file refused.
    wideSheet.SetCell(65535, 255, 1.0);
    const QString wideRange = HomePath(u"wide.xls"_s);
    SaveWorkbook(wide, wideRange, WorkbookKind::Xls);

    // Static, because EXPECT_LT binds its arguments by reference, and a lambda can do that to an
    // automatic variable only by capturing it.
    static constexpr double kMaxGrowthMb = 100;
    const auto refused = [this](const QString& path) {
        // Made anew for each file, so that one file's memory is not charged to the next.
        const PeakMemoryGrowth memory;
        EXPECT_FALSE(Import(path));
        if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
            EXPECT_LT(memory.Megabytes(), kMaxGrowthMb) << path.toStdString();
        }
    };
    // Files that can be read but show no list get the warning about the layout; damaged files and
    // the oversized one get an error with their name. Each message is announced just before its
    // import.
    ExpectWarning(ExcelFormatWarning());
    refused(headless);
    ExpectError(u"“truncated.xlsx”不是有效的Excel文件，或文件已损坏。"_s);
    refused(truncated);
    ExpectError(u"“random.xls”不是有效的Excel文件，或文件已损坏。"_s);
    refused(random);
    ExpectWarning(ExcelFormatWarning());
    refused(farCell);
    ExpectError(u"“wide.xls”中的数据过多，无法导入。"_s);
    refused(wideRange);
    // One comparison at the end is enough: a change left by any of the five imports would still be
    // there.
    EXPECT_EQ(Now(), before);
}

TEST_F(ExcelImport, OneLongTextSharedByEveryRowIsHeldOnce)
{
    // 32 rows whose name, unit and remark all point at one shared text of 4,000,000 characters with blanks around it,
    // which packs to a few megabytes: each row keeps only what its bill can hold.
    constexpr int kRows = 32;
    // Two short of 4,000,000, which leaves room for the blank on each side that is added with the
    // shared text.
    QString letters(3'999'998, Qt::Uninitialized);
    quint32 state = 1;
    for (QChar& letter : letters) {
        // The unsigned product wraps round at 32 bits by definition, and the fixed start value
        // gives the same letters in every run. The top byte, taken modulo 26, picks the letter.
        // With varied letters, a text cut at the wrong place does not pass for the right one.
        state = state * 1664525 + 1013904223;
        letter = QChar(u'a' + (state >> 24) % 26);
    }
    QByteArray sheet;
    sheet += R"(<row r="1"><c r="B1" t="inlineStr"><is><t>清单 第200章 路基</t></is></c></row>)";
    // Sheet row 1 is the chapter, so row 2 gets the code 203-1 and row 33 the code 203-32.
    for (int row = 2; row < 2 + kRows; ++row) {
        const QByteArray r = QByteArray::number(row);
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>203-" + QByteArray::number(row - 1) +
                 "</t></is></c>";
        // Type "s" makes the value an index into the shared texts, so 96 cells refer to entry 0.
        for (const char* column : {"B", "C", "G"})
            sheet += QByteArray("<c r=\"") + column + r + "\" t=\"s\"><v>0</v></c>";
        sheet += "</row>";
    }
    ZipWriter workbook;
    workbook.Add(u"xl/workbook.xml"_s,
                 R"(<workbook><sheets><sheet name="A" r:id="rId1" xmlns:r="r"/></sheets></workbook>)");
    workbook.Add(u"xl/_rels/workbook.xml.rels"_s,
                 R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)");
    workbook.Add(u"xl/worksheets/sheet1.xml"_s, "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>");
    // Without xml:space="preserve" a reader may drop the outer blanks, and the test depends on
    // them.
    workbook.Add(u"xl/sharedStrings.xml"_s,
                 R"(<sst><si><t xml:space="preserve"> )" + letters.toUtf8() + " </t></si></sst>");
    const QString path = WriteHomeFile(u"shared.xlsx"_s, workbook.ToBytes());

    // Measured from here, so the texts built above do not count. A copy for each of the 96 cells
    // would take 96 × 4,000,000 characters of two bytes, 768 MB against a limit of 100.
    const PeakMemoryGrowth memory;
    ASSERT_TRUE(Import(path));
    if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
        EXPECT_LT(memory.Megabytes(), 100);
    }
    // A cell holds 32,767 characters, of which the first is the blank; the name and the unit keep 255 of them.
    const TKvBillsItem* last = FindCode(u"203-32"_s);
    ASSERT_NE(last, nullptr);
    // Compares length and content together. Used with EXPECT_TRUE, a mismatch does not print tens
    // of thousands of letters.
    const auto keeps = [&](const QString& text, qsizetype length) { return text == letters.first(length); };
    EXPECT_TRUE(keeps(last->GetName(), 255));
    EXPECT_TRUE(keeps(last->Record().Units(), 255));
    EXPECT_TRUE(keeps(last->Record().MemoStr(), 32'766));
    // The chapter and its 32 rows.
    EXPECT_EQ(Bill(FixedBill::Chapters).Descendants().size(), 1U + kRows);
}

TEST_F(ExcelImport, RemarksOfOneLetterComeBack)
{
    // Sixty rows whose remarks are lines of one letter, each with a word of its own, make a table of shared texts of
    // 1.8 MB that packs to about a 640th, as a spreadsheet program packs it too.
    constexpr int kRows = 60;
    // Shorter than the 32,767 characters of a cell even with the number added, so a remark has to
    // come back whole.
    const QString line(30'000, u'-');
    std::vector<Row> rows = {m_list.front(), {u""_s, u"清单 第200章 路基"_s}};
    // The number at the end keeps the sixty texts different; equal ones could be stored as a
    // single shared text.
    for (int row = 1; row <= kRows; ++row)
        rows.push_back({u"203-%1"_s.arg(row), u"挖土方"_s, u"m3"_s, 1.0, 12.5, 12.5, line + QString::number(row)});
    const QString path = WriteSheet(u"remarks.xlsx"_s, rows);

    ASSERT_TRUE(Import(path));
    for (int row = 1; row <= kRows; ++row) {
        const TKvBillsItem* bill = FindCode(u"203-%1"_s.arg(row));
        ASSERT_NE(bill, nullptr) << row;
        EXPECT_TRUE(bill->Record().MemoStr() == line + QString::number(row)) << row;
    }
}

/// An owner's list as it is handed out: two merged title rows, the chapters each closed by its total row and a
/// blank row, quantities typed as text, a note merged over the last row, and a second sheet.
class OwnersList : public ExcelImport
{
protected:
    static constexpr int kColumns = 6;

    QString WriteList(const QString& name, const QString& title) const
    {
        // The total rows begin with 清单 第…章 just as the chapter rows do, but must not become bills.
        // Chapter 200 adds up to 15,000 + 1,368,015 + 24,000 = 1,407,015. 203-1-d is at index 15,
        // sheet row 16, and has words in columns D and E; the expected messages rely on that
        // place.
        const std::vector<Row> rows = {
            {title},
            {u"某某高速公路 第A1合同段"_s},
            {u"子目号"_s, u"子目名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"合价"_s},
            {{}, u"清单 第100章 总则"_s},
            {u"101"_s, u"通则"_s},
            {u"101-1"_s, u"保险费"_s},
            {u"-a"_s, u"建筑工程一切险"_s, u"总额"_s, 1.0, 3000.0, 3000.0},
            {{}, u"清单 第100章合计  人民币"_s, {}, {}, {}, 3000.0},
            {},
            {{}, u"清单 第200章 路基"_s},
            {u"203"_s, u"挖方"_s},
            {u"203-1"_s, u"路基挖方"_s},
            {u"203-1-a"_s, u"挖土方"_s, u"m3"_s, u"1,250"_s, 12.0, 15000.0},
            {u"203-1-b"_s, u"挖石方"_s, u"m3"_s, u"45,600.5"_s, 30.0, 1368015.0},
            {u"203-1-c"_s, u"挖淤泥"_s, u"m3"_s, u" 2,400 "_s, 10.0, 24000.0},
            {u"203-1-d"_s, u"弃方"_s, u"m3"_s, u"约三百"_s, u"待定"_s},
            {{}, u"清单 第200章合计  人民币"_s, {}, {}, {}, 1407015.0},
            {},
            {{}, u"清单 第700章 绿化及环境保护"_s},
            {u"702"_s, u"铺设表土"_s},
            {u"702-1"_s, u"铺设利用的表土"_s, u"m3"_s, 300.0, 8.0, 2400.0},
            {{}, u"清单 第700章合计  人民币"_s, {}, {}, {}, 2400.0},
            {},
            {u"备注：本清单所列数量为估算数量，结算以实际完成并经验收的数量为准。"_s},
        };
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"工程量清单"_s);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                sheet.SetCell(row, column, rows[row][column]);
        }
        // The two title rows and the closing note are merged from the first column to F, index 5.
        for (const int row : {0, 1, static_cast<int>(rows.size()) - 1})
            sheet.Merge({.firstRow = row, .lastRow = row, .lastColumn = kColumns - 1});
        // Code 101 also occurs in the bills list, so a bill read from this second sheet would show
        // in the outline as a 101 named 普工.
        Worksheet& daywork = workbook.AddSheet(u"计日工"_s);
        daywork.SetCell(0, 0, u"计日工明细表"_s);
        daywork.SetCell(1, 0, u"101"_s);
        daywork.SetCell(1, 1, u"普工"_s);
        const QString path = HomePath(name);
        SaveWorkbook(workbook, path, WorkbookKindOf(path));
        return path;
    }
};

TEST_F(OwnersList, ReadsTheBillsTheOwnerWrote)
{
    // A list titled 工程量清单 in its first cell is no printed table when no table title follows.
    for (const QString& title : {u"某某高速公路工程"_s, u"工程量清单"_s}) {
        for (const QString& name : {u"owner.xlsx"_s, u"owner.xls"_s}) {
            SCOPED_TRACE((title + u' ' + name).toStdString());
            const State before = Now();
            // 约三百 in the quantity column is reported, yet the import goes on and the bill is kept.
            ExpectWarning(u"工作表“工程量清单”第16行D列"_s);
            ASSERT_TRUE(Import(WriteList(name, title)));
            VerifyPrompts();
            EXPECT_EQ(Outline(), QStringList({
                                     u" 清单 第100章 总则"_s,
                                     u"  101 通则"_s,
                                     u"    101-1 保险费"_s,
                                     u"      -a 建筑工程一切险"_s,
                                     u" 清单 第200章 路基"_s,
                                     u"  203 挖方"_s,
                                     u"    203-1 路基挖方"_s,
                                     u"      203-1-a 挖土方"_s,
                                     u"      203-1-b 挖石方"_s,
                                     u"      203-1-c 挖淤泥"_s,
                                     u"      203-1-d 弃方"_s,
                                     u" 清单 第700章 绿化及环境保护"_s,
                                     u"  702 铺设表土"_s,
                                     u"    702-1 铺设利用的表土"_s,
                                 }));
            // The last entry expects no quantity at all, which differs from a quantity of zero.
            const std::pair<QString, std::optional<double>> quantities[] = {
                {u"203-1-a"_s, 1250}, {u"203-1-b"_s, 45600.5}, {u"203-1-c"_s, 2400}, {u"203-1-d"_s, {}}};
            for (const auto& [code, quantity] : quantities) {
                ASSERT_TRUE(FindCode(code)) << code.toStdString();
                EXPECT_EQ(QuantityOf(*FindCode(code)), quantity) << code.toStdString();
            }
            // The next title or format starts from the same project, otherwise its outline would
            // hold the list twice.
            Undo();
            EXPECT_EQ(Now(), before);
        }
    }
}

TEST_F(OwnersList, AQuantityOrPriceThatIsNoNumberStaysEmptyAndCalculatesAsAnyBillWithout)
{
    using Col = TKvBillsRecord::Col;
    ExpectWarning(u"工作表“工程量清单”第16行D列\n工作表“工程量清单”第16行E列"_s);
    ASSERT_TRUE(Import(WriteList(u"owner.xlsx"_s, u"某某高速公路工程"_s)));
    const int parentId = FindCode(u"203-1"_s)->ID();
    // A bill entered by hand without quantity or price is the model the imported 203-1-d is
    // measured against.
    TKvBillsItem& typed = AddBill({.code = u"-e"_s, .name = u"弃方"_s, .units = u"m3"_s, .parentId = parentId});
    const int typedId = typed.ID();
    // Reopening replaces the project's data, so the bills are looked up again by ID and code and
    // the reference from AddBill is not used any more.
    SaveAndReopen();
    Calculate();
    const TKvBillsRecord& imported = FindCode(u"203-1-d"_s)->Record();
    const TKvBillsRecord& entered = Bill(typedId).Record();
    // Empty must stay empty through saving, loading and calculating, and not turn into a stored
    // zero.
    for (const ColumnId column : {ColumnId(Col::Quantity), ColumnId(Col::UnitPrice), ColumnId(Col::TotalPrice)})
        EXPECT_TRUE(imported.IsNull(column)) << TKvBillsRecord::kFields[column].name.toString().toStdString();
    EXPECT_EQ(imported.TotalPrice(), entered.TotalPrice());
    EXPECT_EQ(imported.UnitPrice(), entered.UnitPrice());
    // The three readable items make the whole sum; 203-1-d adds nothing to it.
    EXPECT_EQ(FindCode(u"203-1"_s)->GetTotalPriceValue(), Currency::FromFloat(15000 + 1368015 + 24000));
}

TEST_F(ExcelImport, FiguresTooLargeForAnAmountAreNamedAndOnesThatOverflowTogetherChangeNothing)
{
    using Col = TKvBillsRecord::Col;
    // Puts the given figures into the priced bill of m_list, at index 4, which messages call row
    // 5.
    const auto list = [this](SheetValue quantity, SheetValue price, SheetValue total) {
        std::vector<Row> rows = m_list;
        rows[4] = {u"-a"_s, u"挖土方"_s, u"m3"_s, quantity, price, total};
        return WriteSheet(u"large.xlsx"_s, rows);
    };
    ExpectWarning(u"以下单元格中的数值超出金额的范围，已按空白导入，请核对：\n工作表“工程量清单”第5行E列\n"
                  u"工作表“工程量清单”第5行F列"_s);
    // The price is a number cell and the total is typed text, and both are reported. The quantity
    // of 10 in the same row is kept, so the cells are judged one by one.
    ASSERT_TRUE(Import(list(10.0, 1e300, u"1e16"_s)));
    VerifyPrompts();
    const TKvBillsRecord& leaf = FindCode(u"-a"_s)->Record();
    EXPECT_EQ(leaf.Quantity(), 10);
    EXPECT_TRUE(leaf.IsNull(Col::UnitPrice));
    EXPECT_TRUE(leaf.IsNull(Col::TotalPrice));
    Undo();

    // Each fits, but not what they make together.
    const State before = Now();
    // A quantity is no amount, so even 1e300 passes by itself. 1e12 × 1e4 makes 1e16, the figure
    // that was too large as a total above. As this shows up only in the calculation, the whole
    // import is taken back.
    for (const auto& [quantity, price] : {std::pair(1e300, 12.5), std::pair(1e12, 1e4)}) {
        SCOPED_TRACE(quantity);
        ExpectWarning(u"Excel文件中的数值过大，计算结果超出范围，没有导入任何内容。"_s);
        EXPECT_FALSE(Import(list(quantity, price, {})));
        EXPECT_EQ(Now(), before);
    }
}

TEST(ExcelNumbers, TypedNumbersReadWithTheirSeparators)
{
    // Commas count only as separators of three-digit groups, so 1,2,3 and 12,34 are no numbers.
    // Blanks are dropped at the ends, the wide U+3000 included, but not inside, so 1 250 is none
    // either.
    const std::pair<QString, std::optional<double>> cases[] = {
        {u"1,250"_s, 1250}, {u" 2,400 "_s, 2400}, {u"-1,234,567.25"_s, -1234567.25},
        {u"12.5"_s, 12.5},  {u"1,2,3"_s, {}},     {u"12,34"_s, {}},
        {u"约三百"_s, {}},  {u"1 250"_s, {}},     {u"\u30001,000"_s, 1000},
        {u""_s, {}},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ReadCellNumber(text), number) << text.toStdString();
}

TEST_F(ExcelImport, FactoryKnowsOnlyItsCodes)
{
    // An unknown code gives null and not a default, so callers have to test the pointer.
    EXPECT_EQ(TExcelFactory::CreateImportor(Project(), 7), nullptr);
    EXPECT_EQ(TExcelFactory::CreateExportor(Project(), 2), nullptr);
    EXPECT_NE(TExcelFactory::CreateImportor(Project(), 5), nullptr);
    EXPECT_NE(TExcelFactory::CreateExportor(Project(), 0), nullptr);
}

TEST_F(ExcelImport, ARemarkLongerThanACellIsWrittenCutAndItsBillNamed)
{
    TKvBillsItem& bill = AddBill({.code = u"101-1"_s, .name = u"保险费"_s, .units = u"总额"_s, .quantity = u"1"_s});
    // 29 characters repeated 1,200 times make 34,800, more than a cell's 32,767.
    const QString remark = u"∑(上年度付息贷款本息累计＋本年度付息贷款额÷2)×年利率"_s.repeated(1200);
    ASSERT_GT(remark.size(), kLongestCellText);
    Type(bill, u"MemoStr", remark);
    const qsizetype length = bill.Record().MemoStr().size();

    for (const int code : {0, 1}) {
        const QString path = HomePath(u"清单%1.xlsx"_s.arg(code));
        const auto exporter = TExcelFactory::CreateExportor(Project(), code);
        exporter->Export(path);
        // The message counts the characters of the whole remark, not of the part that was written.
        // The list is read after Export, which fills it.
        EXPECT_EQ(exporter->CutTexts(), QStringList{u"101-1 保险费 备注（%1 个字符）"_s.arg(length)});
        const LoadedWorkbook workbook = LoadWorkbook(path);
        const SheetGrid& sheet = workbook.sheets.at(0);
        bool found = false;
        for (int row = 0; row < sheet.RowCount(); ++row) {
            // Looks through the whole sheet, so the test does not depend on the column or row in
            // which either exporter puts the remark.
            for (int column = 0; column < sheet.CellCount(row); ++column)
                found = found || sheet.Text(row, column) == bill.Record().MemoStr().left(kLongestCellText);
        }
        EXPECT_TRUE(found) << code;
    }
}

TEST_F(ExcelImport, ShippedSampleImportsWithoutAMessage)
{
    ASSERT_TRUE(Import(HomePath(u"例题/清单示例.xls"_s)));
    const QStringList outline = Outline();
    // value(0) gives an empty text for an empty outline, so a failed import is reported here
    // instead of ending the program. The two blanks inside the name are kept as the sheet has
    // them.
    EXPECT_EQ(outline.value(0), u" 清单 第100章  总则"_s);
    EXPECT_TRUE(outline.contains(u"      -a 挖土方"_s)) << outline.join(u'|').toStdString();
    EXPECT_EQ(FindCode(u"308-1"_s)->GetTotalPriceValue(), Currency::FromFloat(181440));
}

} // namespace
} // namespace kovalt
