/*
 * Checks how summary tables in Excel files turn into a project's bills, rations and drawing
 * quantities. The first two tests call the fee number and item name lookups directly. The others
 * build rows in memory, write them to a workbook through SaveSheet, hand the file to
 * ImportExcelFile with a layout, and compare the project with what is expected. Each fixture
 * supplies a project and its own WriteSheet. A warning is announced with ExpectWarning before the
 * import that raises it. Warnings quote sheet rows and column letters, so adding a row to a table
 * shifts the numbers expected below it.
 */
#include "data/history/operation_manager.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/excel/item_list.h"
#include "interchange/excel/summary_import.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/bills/editing/undo_repair.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/ration_fixture.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "support/memory_growth.h"

namespace kovalt {
namespace {

using Row = std::vector<SheetValue>;

// Puts rows[0] in the first row of the sheet and does not pad short rows. Indexes count from 0
// while the warnings count from 1: rows[7][7] is the cell reported as 第8行H列. The path is returned
// so that a call can stand as an argument of ImportExcelFile.
QString SaveSheet(const QString& path, const QString& sheetName, const std::vector<Row>& rows,
                  WorkbookKind kind = WorkbookKind::Xlsx)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(sheetName);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
            sheet.SetCell(row, column, rows[row][column]);
    }
    SaveWorkbook(workbook, path, kind);
    return path;
}

TEST(SummaryTables, FeeRateNumbersMapToTheProjectsClasses)
{
    // The number is looked up, not copied: 6 stays 6, but 7 gives 8 and 8 gives 17. A number with
    // a part after the dash has a class of its own, as 8-2 gives 9, and the leading zero of 06-1
    // is accepted. Empty text, 0 and 12 share class 19, and -3 comes back unchanged.
    const std::pair<QString, int> cases[] = {{u"1"_s, 1},   {u"6"_s, 6},    {u"7"_s, 8},     {u"8"_s, 17},
                                             {u"13"_s, 14}, {u"12"_s, 19},  {u"0"_s, 19},    {u"-3"_s, -3},
                                             {u"8-2"_s, 9}, {u"06-1"_s, 7}, {u"10-2"_s, 13}, {u""_s, 19}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(MapFeeRateNumber(text), expected) << text.toStdString();
}

TEST(SummaryTables, ItemNamesAreFoundAndShownAsTheProjectShowsThem)
{
    // The flavour decides how names are read, so budget names and chapter names of a bill of
    // quantities are tried on separate lists.
    const TItemList budget(TItemList::Flavour::Budget);
    // Either edition's wording names the bill of the template.
    const std::pair<QString, int> names[] = {
        {u"预备费"_s, FixedBill::Reserve},
        {u"预留费用"_s, FixedBill::Reserve},
        {u"第四部分 预备费"_s, FixedBill::Reserve},
        {u"第二部分 设备及工具、器具购置费"_s, FixedBill::Land},
        {u"第二部分 土地使用及拆迁补偿费"_s, FixedBill::Land},
        {u"第一、二、三部分费用合计"_s, FixedBill::FourParts},
        {u"第一至四部分合计"_s, FixedBill::FourParts},
        {u"新增加费用项目（不作预备费基数）"_s, FixedBill::AddedCosts},
        {u"2.基本预备费"_s, FixedBill::BasicReserve},
        {u"价差预留费"_s, FixedBill::PriceReserve},
        {u"建设期贷款利息（按合同）"_s, FixedBill::LoanInterest},
        {u"公路基本造价"_s, FixedBill::BudgetGrandTotal},
        {u"安全生产费"_s, FixedBill::SafetyFee},
        {u"预算总金额"_s, -1},
        {u"其中：回收金额"_s, -1},
    };
    // Part prefixes, item numbers such as “2.” and remarks in brackets do not hinder the match.
    // The result -1 means that the project has no bill for the name, which is a separate question
    // from whether the name is a summary row: 其中：回收金额 gives -1 here and still counts as a summary
    // name below.
    for (const auto& [name, id] : names)
        EXPECT_EQ(budget.FixedIdOf(name), id) << name.toStdString();
    // The older edition's totals are summary rows all the same; the items of part one are not.
    EXPECT_TRUE(IsBudgetSummaryName(u"其中：回收金额"_s));
    EXPECT_TRUE(IsBudgetSummaryName(u"第一至四部分合计"_s));
    EXPECT_FALSE(IsBudgetSummaryName(u"安全生产费"_s));
    // Spaces set between the characters for looks are dropped, and one is put back after the
    // part's number.
    EXPECT_EQ(budget.NormalizeName(u"第 一 部 分 建 筑 安 装 工 程 费"_s), u"第一部分 建筑安装工程费"_s);
    // An older wording is replaced by the name that the project uses, not merely recognised.
    EXPECT_EQ(budget.NormalizeName(u"项目总造价"_s), u"公路基本造价"_s);
    const TItemList bills(TItemList::Flavour::Bills);
    // The chapter gains the prefix 清单 and two spaces before its title. The import tests write a
    // single space there, and their outlines show that one unchanged.
    EXPECT_EQ(bills.NormalizeName(u"第200章路基"_s), u"清单 第200章  路基"_s);
}

// Gives the tests a project whose chapters bill, FixedBill::Chapters, receives the imported rows,
// and writes both table 08-1 and the drawing table.
class SummaryImport : public RationProject
{
protected:
    // The file extension follows the kind, and the sheet is named 08-1表 for every layout, which is
    // why warnings about drawing tables quote that name too. A second call with the same kind
    // writes to the same path, so a file has to be imported before the next one is written.
    QString WriteSheet(const std::vector<Row>& rows, WorkbookKind kind = WorkbookKind::Xlsx) const
    {
        return SaveSheet(HomePath(kind == WorkbookKind::Xls ? u"08-1.xls"_s : u"08-1.xlsx"_s), u"08-1表"_s, rows, kind);
    }

    // Lists what lies below the chapters bill in tree order, two spaces for each level after the
    // first: a chapter has no indent, its section two spaces, the leaf four. A bill without a code
    // still gets the separating space, so a chapter of the drawing table reads “ 清单 第200章 路基”.
    QStringList Outline() const
    {
        QStringList lines;
        for (const TKvBillsItem* bill : Bill(FixedBill::Chapters).Descendants())
            lines << QString(2 * (bill->Level() - 1), u' ') + bill->GetCode() + u' ' + bill->GetName();
        return lines;
    }

    // The place in this row fixes the letter that warnings quote: 工程量 is the eighth column, H, and
    // 备注 the tenth, J. Codes take the column of their level, from 项 down to 细目, where rations have
    // theirs.
    const Row m_header = {u"标识"_s, u"项"_s,   u"目"_s,     u"节"_s,     u"细目"_s,
                          u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s};
};

// One table covers the row kinds of the layout: the row over the chapters, three levels of bills,
// a ration, a calculated item, and a closing total that must not become a bill.
TEST_F(SummaryImport, BillsTableRebuildsTheChaptersWithTheirRations)
{
    // Read before the import, since the end of the test compares the undone project with it.
    const QStringList before = Outline();
    const int undoCount = Project().OpManager().UndoCount();
    const QString path = WriteSheet({
        {u"08-1表"_s},
        m_header,
        {{}, {}, {}, {}, {}, u"第100章至第700章合计"_s},
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
        {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, u"1,250"_s},
        {{}, {}, {}, {}, u"1-1-1-1换"_s, u"挖掘机挖土方"_s, u"10m3"_s, 1.0, u"1"_s},
        {u"计算项"_s, {}, {}, {}, {}, u"青苗补偿"_s, u"项"_s, u"一项"_s, {}, u"按 * 1500元计"_s},
        {{}, {}, {}, {}, {}, u"清单 第200章合计  人民币"_s},
    });
    // Rows 1 to 3 are the title, the header and the total over the chapters, so the calculated
    // item is row 8. Its quantity “一项” is in words, which is reported but does not stop the
    // import.
    ExpectWarning(u"工作表“08-1表”第8行H列"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Bills08_1));
    EXPECT_EQ(Outline(), QStringList({u"200 清单 第200章 路基"_s, u"  203 挖方"_s, u"    203-1 挖土方"_s}));
    const TKvBillsItem& leaf = *Bill(FixedBill::Chapters).LastDescendant();
    // The cell holds the text “1,250”, so the thousands separator has to be read as part of the
    // number.
    EXPECT_EQ(leaf.Record().Quantity(), 1250);
    const auto rows = Rations().ListBillRations(leaf.ID());
    // The calculated item is stored among the bill's rations, after the ration that precedes it in
    // the sheet.
    ASSERT_EQ(std::ranges::distance(rows), 2);
    // The table says 1-1-1-1换. The mark for an adjusted ration is taken off, or the code would not
    // be found in the library.
    EXPECT_EQ(rows.begin()->Code(), u"1-1-1-1"_s);
    EXPECT_EQ(rows.begin()->GetFeeKind(), 1);
    const TKvRationRecord& item = *std::next(rows.begin());
    EXPECT_EQ(item.Name(), u"青苗补偿"_s);
    // The price comes from the remark: “按 * 1500元计” gives 1500. The unreadable quantity of the
    // same row does not affect it.
    EXPECT_EQ(item.UnitDirectFee(), Currency::FromFloat(1500));
    // The whole import is a single undo step, however many bills and rations it writes, so that
    // one Undo brings the old chapters back.
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount + 1);
    Undo();
    EXPECT_EQ(Outline(), before);
}

// The remark of a calculated item is its price, so a remark without digits is treated like any
// other cell that should hold a number: it is reported by its address, and the item is kept.
TEST_F(SummaryImport, ACalculatedItemsAmountWrittenInWordsIsNamedWithTheOtherCells)
{
    const QString path = WriteSheet({
        {u"08-1表"_s},
        m_header,
        {{}, {}, {}, {}, {}, u"第100章至第700章合计"_s},
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
        {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
        {u"计算项"_s, {}, {}, {}, {}, u"青苗补偿"_s, u"项"_s, 1.0, {}, u"按 * 一千五百元计"_s},
    });
    // The item is the seventh row and the remark its tenth column. The quantity 1.0 in column H is
    // a number and must not be listed.
    ExpectWarning(u"以下单元格中的内容不是数字，已按空白导入，请核对：\n工作表“08-1表”第7行J列"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Bills08_1));
    const auto rows = Rations().ListBillRations(Bill(FixedBill::Chapters).LastDescendant()->ID());
    ASSERT_EQ(std::ranges::distance(rows), 1);
    EXPECT_EQ(rows.begin()->Name(), u"青苗补偿"_s);
    // A default Currency is zero: the words 一千五百元 are not turned into an amount.
    EXPECT_EQ(rows.begin()->UnitDirectFee(), Currency());
}

// This layout has one code column for bills, so the level follows from the code: 203-1 goes below
// 203, and 203 below the chapter row, which has a name but no code. In the second column, “图”
// marks a drawing line and a code marks a ration.
TEST_F(SummaryImport, DrawingTablePlacesBillsByTheirCodesParts)
{
    const QString path = WriteSheet({
        {u"图纸工程量表"_s},
        {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"清单单价"_s, u"金额"_s, u"费率"_s,
         u"备注"_s},
        {{}, {}, u"第100章至700章清单"_s},
        {{}, {}, u"清单 第200章 路基"_s},
        {u"203"_s, {}, u"挖方"_s},
        {u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
        {{}, u"图"_s, u"K1+000"_s, u"m3"_s, u" 2,400.5 "_s},
        {{}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 1.0, {}, {}, u"1"_s},
        {{}, {}, u"清单 第200章合计  人民币"_s},
        {u"备注：工程量按设计图纸计算。"_s},
    });
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::DrawingTable));
    // Three bills and no more: the closing total of the chapter and the note in the last row leave
    // no trace in the tree.
    EXPECT_EQ(Outline(), QStringList({u" 清单 第200章 路基"_s, u"  203 挖方"_s, u"    203-1 挖土方"_s}));
    const TKvBillsItem& leaf = *Bill(FixedBill::Chapters).LastDescendant();
    EXPECT_EQ(std::ranges::distance(Rations().ListBillRations(leaf.ID())), 1);
    const auto lines = Project().BillsData().DrawingQuantities().LinesOfBill(leaf.ID());
    ASSERT_EQ(std::ranges::distance(lines), 1);
    // The cell is the text “ 2,400.5 ”, so both the spaces around it and the separator have to be
    // dropped.
    EXPECT_EQ((*lines.begin()).DQuantity1(), 2400.5);
}

// Imports the same chapter with and without the row 第100章至700章清单 above it and expects equal
// results.
TEST_F(SummaryImport, ADrawingTableWithoutTheChaptersRowImportsAsOneWithIt)
{
    const Row header = {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s,
                        u"清单单价"_s, u"金额"_s,     u"费率"_s, u"备注"_s};
    const std::vector<Row> chapter = {
        {{}, {}, u"清单 第200章 路基"_s},
        {u"203"_s, {}, u"挖方"_s},
        {u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 1000.0},
        {{}, u"图"_s, u"K1+000"_s, u"m3"_s, 400.0},
        {{}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 100.0, {}, {}, u"1"_s},
    };
    // Takes the rows above the chapter by value, because it builds the sheet in that copy: title
    // and header go in front, the shared chapter behind. Passing {} leaves the header directly
    // above the chapter.
    const auto table = [&](std::vector<Row> above) {
        above.insert(above.begin(), {{u"图纸工程量表"_s}, header});
        above.insert(above.end(), chapter.begin(), chapter.end());
        return WriteSheet(above);
    };
    // Collects outline, grand total, and the counts of rations and drawing lines into one tuple,
    // so that two imports compare in a single step. The leaf is looked up again on each call,
    // since an import rebuilds the bills.
    const auto imported = [this] {
        const TKvBillsItem& leaf = *Bill(FixedBill::Chapters).LastDescendant();
        return std::tuple(Outline(), GrandTotal(), std::ranges::distance(Rations().ListBillRations(leaf.ID())),
                          std::ranges::distance(Project().BillsData().DrawingQuantities().LinesOfBill(leaf.ID())));
    };

    ASSERT_TRUE(ImportExcelFile(Project(), table({{{}, {}, u"第100章至700章清单"_s}}), ExcelLayout::DrawingTable));
    const auto withTheRow = imported();
    EXPECT_EQ(std::get<0>(withTheRow), QStringList({u" 清单 第200章 路基"_s, u"  203 挖方"_s, u"    203-1 挖土方"_s}));
    // Without a total above zero and the two counts below, two imports that both lost the ration
    // would compare equal.
    EXPECT_GT(std::get<1>(withTheRow), Currency());
    EXPECT_EQ(std::get<2>(withTheRow), 1);
    EXPECT_EQ(std::get<3>(withTheRow), 1);
    // The second import has to start from the same project as the first, not from its result.
    Undo();
    ASSERT_TRUE(ImportExcelFile(Project(), table({}), ExcelLayout::DrawingTable));
    EXPECT_EQ(imported(), withTheRow);
}

// When the one top row has no counterpart, nothing below it can be placed. The import then returns
// false, the chapters stay as they were, and no undo step is left behind.
TEST_F(SummaryImport, RowsUnderATopRowThatTheProjectHasNoBillForAreRefusedWhole)
{
    const QStringList before = Outline();
    const int undoCount = Project().OpManager().UndoCount();
    const QString bills08 = WriteSheet({
        {u"08-1表"_s},
        m_header,
        {{}, u"一"_s, {}, {}, {}, u"第一部分"_s},
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
        {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
        {{}, {}, {}, {}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 1.0, u"1"_s},
    });
    // The rows below it are three bills and a ration.
    ExpectWarning(u"“一 第一部分”在项目中没有对应的清单，连同其下4行未导入。"_s);
    EXPECT_FALSE(ImportExcelFile(Project(), bills08, ExcelLayout::Bills08_1));
    EXPECT_EQ(Outline(), before);

    // The same rule for the drawing table: the ending （续） is enough to keep the row from being
    // taken for 第100章至700章清单, and the bills below it do not slip in without it.
    const QString drawings = WriteSheet({
        {u"图纸工程量表"_s},
        {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s},
        {{}, {}, u"第100章至700章清单（续）"_s},
        {{}, {}, u"清单 第200章 路基"_s},
        {u"203"_s, {}, u"挖方"_s, u"m3"_s, 10.0},
    });
    ExpectWarning(u"“第100章至700章清单（续）”在项目中没有对应的清单"_s);
    EXPECT_FALSE(ImportExcelFile(Project(), drawings, ExcelLayout::DrawingTable));
    EXPECT_EQ(Outline(), before);
    // Checked once after both refusals, so neither may have added a step.
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
}

// A cell that cannot be read must leave the field null. A zero would look like a figure that
// someone had entered.
TEST_F(SummaryImport, CellsThatHoldNoNumberLeaveTheBillsFieldsEmpty)
{
    using Col = TKvBillsRecord::Col;
    const QString bills08 = WriteSheet({
        {u"08-1表"_s},
        m_header,
        {{}, {}, {}, {}, {}, u"第100章至第700章合计"_s},
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
        {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, u"若干"_s},
    });
    // The leaf is the sixth row: title, header, the total over the chapters, 200, 203, 203-1.
    ExpectWarning(u"工作表“08-1表”第6行H列"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), bills08, ExcelLayout::Bills08_1));
    EXPECT_TRUE(Bill(FixedBill::Chapters).LastDescendant()->Record().IsNull(Col::Quantity));

    const QString drawings = WriteSheet({
        {u"图纸工程量表"_s},
        {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"清单单价"_s, u"金额"_s},
        {{}, {}, u"第100章至700章清单"_s},
        {{}, {}, u"清单 第200章 路基"_s},
        {u"203"_s, {}, u"挖方"_s},
        {u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, u"约十"_s, u"待定"_s, u"另计"_s},
    });
    // Three bad cells of one row come in one warning, a line for each, in column order: quantity
    // E, unit price F, amount G.
    ExpectWarning(u"工作表“08-1表”第6行E列\n工作表“08-1表”第6行F列\n工作表“08-1表”第6行G列"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), drawings, ExcelLayout::DrawingTable));
    const TKvBillsRecord& leaf = Bill(FixedBill::Chapters).LastDescendant()->Record();
    // The first import has already left a leaf of this code, so the prices checked below, which
    // table 08-1 has no column for, are what ties the result to the second table.
    ASSERT_EQ(leaf.Code(), u"203-1"_s);
    // The names are converted to ColumnId once, because the same value is passed to IsNull and
    // used as the index into kFields for the failure message.
    for (const ColumnId column : {ColumnId(Col::Quantity), ColumnId(Col::UnitPrice), ColumnId(Col::TotalPrice)})
        EXPECT_TRUE(leaf.IsNull(column)) << TKvBillsRecord::kFields[column].name.toString().toStdString();
}

// Rations differ from bills here: a quantity that cannot be read becomes 0, and the ration stays
// on its bill.
TEST_F(SummaryImport, ARationQuantityThatIsNoNumberIsNamedWithTheOtherCells)
{
    const auto sheet08 = [this](const QString& quantity) {
        return WriteSheet({
            {u"08-1表"_s},
            m_header,
            {{}, {}, {}, {}, {}, u"第100章至第700章合计"_s},
            {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
            {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
            {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
            {{}, {}, {}, {}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, quantity, u"1"_s},
        });
    };
    const auto drawingSheet = [this](const QString& quantity) {
        return WriteSheet({
            {u"图纸工程量表"_s},
            {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"清单单价"_s, u"金额"_s, u"费率"_s},
            {{}, {}, u"第100章至700章清单"_s},
            {{}, {}, u"清单 第200章 路基"_s},
            {u"203"_s, {}, u"挖方"_s},
            {u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
            {{}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, quantity, {}, {}, u"1"_s},
        });
    };
    // Joins a layout with the function that writes its table and the address of the quantity cell.
    // The ration is in row 7 of both tables, but the quantity is column H in one and E in the
    // other.
    struct Case
    {
        ExcelLayout layout;
        std::function<QString(const QString&)> write;
        QString cell;
    };
    const Case cases[] = {{ExcelLayout::Bills08_1, sheet08, u"第7行H列"_s},
                          {ExcelLayout::DrawingTable, drawingSheet, u"第7行E列"_s}};
    for (const Case& c : cases) {
        // Commas alone do not make a number: “1,2,3” is refused although “1,250” is read as 1250
        // elsewhere. The other two are words around a number and a lone dash.
        for (const QString& quantity : {u"1,2,3"_s, u"约100"_s, u"—"_s}) {
            SCOPED_TRACE(quantity.toStdString() + ' ' + c.cell.toStdString());
            ExpectWarning(u"以下单元格中的内容不是数字，已按空白导入，请核对：\n工作表“08-1表”"_s + c.cell);
            ASSERT_TRUE(ImportExcelFile(Project(), c.write(quantity), c.layout));
            const auto rations = Rations().ListBillRations(Bill(FixedBill::Chapters).LastDescendant()->ID());
            // There is no Undo between the cases, so a count of one also shows that an import
            // replaces the ration left by the case before it instead of adding another.
            ASSERT_EQ(std::ranges::distance(rations), 1);
            EXPECT_EQ(rations.begin()->Code(), u"1-1-1-1"_s);
            EXPECT_EQ(rations.begin()->Quantity(), 0);
        }
    }
}

// In the drawing table a ration or a drawing line belongs to the bill above it. With none above,
// the row is named in a warning and left out, and it must not move to the bill that follows.
TEST_F(SummaryImport, RationsAndDrawingLinesAboveEveryBillAreNamedNotDroppedUnsaid)
{
    const Row drawingHeader = {u"清单编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s,
                               u"清单单价"_s, u"金额"_s,     u"费率"_s, u"备注"_s};
    const Row bill = {u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 1000.0};
    const Row ration = {{}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 100.0, {}, {}, u"1"_s};
    const Row line = {{}, u"图"_s, u"K1+000"_s, u"m3"_s, 400.0};
    const auto drawingTable = [&](const std::vector<Row>& rows, WorkbookKind kind) {
        std::vector<Row> sheet = {{u"图纸工程量表"_s}, drawingHeader};
        sheet.insert(sheet.end(), rows.begin(), rows.end());
        return WriteSheet(sheet, kind);
    };
    const auto ignored = [](const QString& row) {
        return u"“%1”因找不到父节点，添加失败，该节点已被忽略！"_s.arg(row);
    };
    // Every case has the stray row first, the bill second and the row that should be kept last.
    // The checks below rely on that order when they look at rows[2].
    const struct
    {
        std::vector<Row> rows;
        QString refused;
    } cases[] = {
        {{ration, bill, line}, ignored(u"1-1-1-1 挖掘机挖土方"_s)},
        {{line, bill, ration}, ignored(u"图 K1+000"_s)},
    };
    // Both file formats run through the same cases, since the result must not depend on how the
    // workbook was stored.
    for (const WorkbookKind kind : {WorkbookKind::Xlsx, WorkbookKind::Xls}) {
        for (const auto& [rows, refused] : cases) {
            SCOPED_TRACE(refused.toStdString());
            ExpectWarning(refused);
            ASSERT_TRUE(ImportExcelFile(Project(), drawingTable(rows, kind), ExcelLayout::DrawingTable));
            VerifyPrompts();
            // What had a bill above it is there.
            const TKvBillsItem& leaf = *Bill(FixedBill::Chapters).LastDescendant();
            EXPECT_EQ(leaf.GetCode(), u"203-1"_s);
            // In the first case rows[2] is the drawing line, so the bill has no rations and one
            // line. In the second it is the ration, and the counts are reversed. A stray row put
            // on the bill by mistake would give one of each.
            EXPECT_EQ(std::ranges::distance(Rations().ListBillRations(leaf.ID())), rows[2] == ration ? 1 : 0);
            EXPECT_EQ(std::ranges::distance(Project().BillsData().DrawingQuantities().LinesOfBill(leaf.ID())),
                      rows[2] == line ? 1 : 0);
            // Takes the bill out again, so that the next case meets a project with no bill left
            // from this one.
            Undo();
        }
    }

    // Table 08-1 says by its codes where every row goes: a ration above them all makes it no such table.
    const QStringList before = Outline();
    ExpectWarning(ExcelFormatWarning());
    EXPECT_FALSE(ImportExcelFile(Project(),
                                 WriteSheet({{u"08-1表"_s},
                                             m_header,
                                             {{}, {}, {}, {}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 1.0, u"1"_s},
                                             {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
                                             {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
                                             {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0}}),
                                 ExcelLayout::Bills08_1));
    EXPECT_EQ(Outline(), before);
}

// The row over the chapters is known, so the import goes on, but 203 comes before any chapter. It
// is left out together with 203-1 and the ration, while chapter 200 further down is still
// imported.
TEST_F(SummaryImport, RowsOfABillsTableWithoutTheirChapterAreNamedWithTheirRations)
{
    const QString path = WriteSheet({
        {u"08-1表"_s},
        m_header,
        {{}, {}, {}, {}, {}, u"第100章至第700章合计"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
        {{}, {}, {}, u"203-1"_s, {}, u"挖土方"_s, u"m3"_s, 10.0},
        {{}, {}, {}, {}, u"1-1-1-1"_s, u"挖掘机挖土方"_s, u"10m3"_s, 1.0, u"1"_s},
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"204"_s, {}, {}, u"填方"_s},
        {{}, {}, {}, u"204-1"_s, {}, u"利用土方"_s, u"m3"_s, 20.0},
    });
    // One warning names the three rows in table order. The ration gets a line of its own that says
    // which bill it was lost with, because its own code is in order.
    ExpectWarning(u"“203 挖方”在项目中找不到上级清单，未导入。\n"
                  u"“203-1 挖土方”在项目中找不到上级清单，未导入。\n"
                  u"“1-1-1-1 挖掘机挖土方”在未导入的“203-1 挖土方”下面，未导入。"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Bills08_1));
    VerifyPrompts();
    EXPECT_EQ(Outline(), QStringList({u"200 清单 第200章 路基"_s, u"  204 填方"_s, u"    204-1 利用土方"_s}));
    // The ration must not end up on 204-1 or on any other bill that was imported.
    EXPECT_EQ(Rations().lmsRations().Records().size(), 0u);
}

TEST_F(SummaryImport, TableWithoutItsHeaderChangesNothing)
{
    const QStringList before = Outline();
    const QString path = WriteSheet({
        {{}, u"200"_s, {}, {}, {}, u"清单 第200章 路基"_s},
        {{}, {}, u"203"_s, {}, {}, u"挖方"_s},
    });
    ExpectWarning(ExcelFormatWarning());
    // Created after the file has been written, so the growth that it measures is that of the
    // import. Looking for a header that is not there must not cost memory out of proportion to a
    // sheet of two rows.
    const PeakMemoryGrowth memory;
    EXPECT_FALSE(ImportExcelFile(Project(), path, ExcelLayout::Bills08_1));
    // Decided at compile time: where the measurement does not reflect the program's own need, the
    // limit is not checked, but the import still runs.
    if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
        EXPECT_LT(memory.Megabytes(), 100);
    }
    EXPECT_EQ(Outline(), before);
}

/// An estimate, which lists the budget's library, 试验定额, beside its own, 试验概算定额, the active one.
class EstimateSummaryImport : public RationProject
{
protected:
    // The order matters. The second library is built from the base's tables before the project is
    // created, and it has to be added before its ID can be used to open it and make it active.
    void SetUp() override
    {
        RationProject::SetUp();
        auto tables = LibraryTables();
        // Three tables are replaced and the rest stay as the base supplies them. The new library
        // thus holds a single ration, 1-1-1-7, whose ID 7 is what the Ration_GLJ row refers to.
        // Any other code has to come from the budget's library.
        tables[u"LibInfo.csv"_s] = u"LibID,LibName,ShortName,LibType,CodeLength\n1,试验概算定额,概,0,8\n"_s;
        tables[u"RationItems.csv"_s] = u"ID,IDCode,Code,Name,Caption,Unit,BasePrice,SectionID,FeeType\n"
                                       u"7,10101007,1-1-1-7,推土机推土,推土机推土,10m3,1600,1,1\n"_s;
        tables[u"Ration_GLJ.csv"_s] = u"RationID,GLJID,Type,Amount,Proportion\n7,5,8,0.5,0\n"_s;
        BuildRationLib(u"试验概算定额"_s, tables);
        NewProject(ProjectType::BudgetEstimate, u"概算"_s);
        PrepareProject();
        TKvProjectRationLibs& libs = Project().RationLibs();
        m_estimateLib = libs.AddLib(u"试验概算定额"_s);
        libs.OpenLib(m_estimateLib);
        libs.SetActiveLib(m_estimateLib);
    }

    // Puts the given rows below the bill 10101, so a test has to write just its rations. All bill
    // codes are in the 项 column here, and the level comes from the code itself: 1, 101, 10101.
    QString WriteSheet(const std::vector<Row>& rows) const
    {
        std::vector<Row> sheet = {{u"08-1表"_s},
                                  {u"标识"_s, u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"名称"_s, u"单位"_s, u"工程量"_s,
                                   u"费率号"_s, u"备注"_s},
                                  {{}, u"1"_s, {}, {}, {}, u"第一部分 建筑安装工程费"_s},
                                  {{}, u"101"_s, {}, {}, {}, u"临时工程"_s},
                                  {{}, u"10101"_s, {}, {}, {}, u"临时道路"_s, u"km"_s, 3.0}};
        sheet.insert(sheet.end(), rows.begin(), rows.end());
        return SaveSheet(HomePath(u"estimate08-1.xlsx"_s), u"08-1表"_s, sheet);
    }

    /// "code library" of every ration of the bill, in order.
    QStringList RationsOf(const TKvBillsItem& bill) const
    {
        QStringList rations;
        // The second label says no more than that the ration is not from m_estimateLib. With two
        // libraries in the project, that means the budget's.
        for (const TKvRationRecord& ration : Rations().ListBillRations(bill.ID()))
            rations << u"%1 %2"_s.arg(ration.Code()).arg(ration.LibID() == m_estimateLib ? u"概"_s : u"预"_s);
        return rations;
    }

    int m_estimateLib = -1;
};

TEST_F(EstimateSummaryImport, ACodeFromEitherOfTheSectionsLibrariesIsAdded)
{
    const QString path = WriteSheet({
        {{}, {}, {}, {}, u"1-1-1-7"_s, u"推土机推土"_s, u"10m3"_s, 1.0, u"1"_s},
        {{}, {}, {}, {}, u"1-1-1-2"_s, u"人工挖土"_s, u"100m3"_s, 2.0, u"1"_s},
        {{}, {}, {}, {}, u"1-1-1-3换"_s, u"撒布水泥"_s, u"t"_s, 3.0, u"2"_s},
    });
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Budget08_1));
    // Failed codes are checked first: a code that was not found would otherwise show up only as a
    // shorter list of rations.
    EXPECT_EQ(Project().ProjectGLJ().FailedCodes(), QStringList());
    const TKvBillsItem& road = *Bill(FixedBill::BuildingWorks).LastDescendant();
    ASSERT_EQ(road.GetCode(), u"10101"_s);
    // The active library has just 1-1-1-7, so the other two are found by going on to the second
    // library. The order of the sheet is kept, and 换 is dropped from the code.
    EXPECT_EQ(RationsOf(road), QStringList({u"1-1-1-7 概"_s, u"1-1-1-2 预"_s, u"1-1-1-3 预"_s}));

    // A code that neither library has is still named.
    Undo();
    ASSERT_TRUE(ImportExcelFile(Project(),
                                WriteSheet({{{}, {}, {}, {}, u"1-1-9-9"_s, u"无此定额"_s, u"m3"_s, 1.0, u"1"_s}}),
                                ExcelLayout::Budget08_1));
    // A code that is in neither library does not make the import fail. It returns true, and the
    // code is recorded in FailedCodes.
    EXPECT_EQ(Project().ProjectGLJ().FailedCodes(), QStringList({u"1-1-9-9"_s}));
}

// Works on a budget whose template already has its summary bills. The helpers look at IDs and
// stored links as well as names, to tell a template bill that was kept from a new one with the
// same name.
class BudgetSummaryImport : public BudgetProject
{
protected:
    /// Table 08-1 with its title and header above the rows.
    QString WriteSheet(std::vector<Row> rows) const
    {
        const Row header = {u"标识"_s, u"项"_s,   u"目"_s,     u"节"_s,     u"细目"_s,
                            u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s};
        // The title and header push the rows down by two: rows[0] of the caller is row 3 in a
        // warning.
        rows.insert(rows.begin(), {Row{u"08-1表"_s}, header});
        return SaveSheet(HomePath(u"budget08-1.xlsx"_s), u"08-1表"_s, rows);
    }

    /// A row of the table with its code in the 项 column, or, without a code, by its name alone.
    static Row Item(const QString& code, const QString& name, const SheetValue& quantity = {})
    {
        // The quantity goes to column H and the unit is left empty.
        return {{}, code, {}, {}, {}, name, {}, quantity};
    }

    /// What lies below a bill, indented by level.
    QStringList Outline(int id) const
    {
        QStringList lines;
        const TKvBillsItem& top = Bill(id);
        // Levels are counted from the given bill, so its direct children have no indent wherever
        // it stands in the tree.
        for (const TKvBillsItem* bill : top.Descendants())
            lines << QString(2 * (bill->Level() - top.Level() - 1), u' ') + bill->GetCode() + u' ' + bill->GetName();
        return lines;
    }

    // Gives IDs because names would not show whether a top bill was replaced by a copy of itself.
    QList<int> TopLevelIds() const
    {
        QList<int> ids;
        for (const TKvBillsItem* bill : Project().BillsTree().TopLevelNodes())
            ids << bill->ID();
        return ids;
    }

    /// Every bill with its stored links, in tree order.
    QStringList Snapshot() const
    {
        // Takes parent and next sibling from the record, not from the tree, so that an undo which
        // restores the looks but not the stored links is noticed.
        QStringList lines;
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes())
            lines << u"%1<%2>%3 %4 %5"_s.arg(bill->ID())
                         .arg(bill->Record().ParentID())
                         .arg(bill->Record().NextSiblingID())
                         .arg(bill->GetCode(), bill->GetName());
        return lines;
    }

    QStringList LinkFaults() const
    {
        QStringList faults;
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            if (const QString fault = DescribeLinkFaults(Project().BillsTree(), bill->ID()); !fault.isEmpty())
                faults << fault;
        }
        // The same fault can be reported from several bills, and once is enough in a failure
        // message.
        faults.removeDuplicates();
        return faults;
    }

    // The top bills in the order that the template has them. Imports must neither reorder, drop
    // nor add to them.
    const QList<int> m_template = {
        FixedBill::BuildingWorks, FixedBill::Land,         FixedBill::OtherCosts, FixedBill::Reserve,
        FixedBill::FourParts,     FixedBill::LoanInterest, FixedBill::AddedCosts, FixedBill::BudgetGrandTotal};

    /// The owner's table in the template's own coded layout.
    const std::vector<Row> m_coded = {
        Item(u"1"_s, u"第一部分 建筑安装工程费"_s),
        Item(u"101"_s, u"临时工程"_s, 4.2),
        Item(u"10101"_s, u"临时道路"_s, 3.0),
        Item(u"2"_s, u"第二部分 土地使用及拆迁补偿费"_s),
        Item(u"201"_s, u"土地使用费"_s, 30.0),
        Item(u"3"_s, u"第三部分 工程建设其他费用"_s),
        Item(u"301"_s, u"建设项目管理费"_s),
        Item(u"4"_s, u"第四部分 预备费"_s),
        Item(u"401"_s, u"基本预备费"_s),
        Item(u"402"_s, u"价差预备费"_s),
        Item(u"5"_s, u"第一至四部分合计"_s),
        Item(u"6"_s, u"建设期贷款利息"_s),
        Item(u"601"_s, u"国内银行贷款利息"_s),
        Item(u"7"_s, u"其他新增费用"_s),
        Item(u"8"_s, u"公路基本造价"_s),
    };
};

TEST_F(BudgetSummaryImport, TheTemplatesOwnLayoutLandsOnItsBills)
{
    // Taken from the fresh project and checked at once, because the comparison after the import
    // would mean little if the template had no reserves.
    const QStringList reserves = Outline(FixedBill::Reserve);
    ASSERT_EQ(reserves, QStringList({u"401 基本预备费"_s, u"402 价差预备费"_s}));
    ASSERT_TRUE(ImportExcelFile(Project(), WriteSheet(m_coded), ExcelLayout::Budget08_1));

    EXPECT_EQ(TopLevelIds(), m_template);
    EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"101 临时工程"_s, u"  10101 临时道路"_s}));
    EXPECT_EQ(Outline(FixedBill::Land), QStringList({u"201 土地使用费"_s}));
    EXPECT_EQ(Outline(FixedBill::OtherCosts), QStringList({u"301 建设项目管理费"_s}));
    EXPECT_EQ(Outline(FixedBill::LoanInterest), QStringList({u"601 国内银行贷款利息"_s}));
    // The leaf mark is stored in the record, so it has to change when 601 is placed below a bill
    // that could be a leaf before.
    EXPECT_FALSE(Bill(FixedBill::LoanInterest).Record().IsLeaf());
    // The reserves are the template's own bills still, not rows written in their place.
    EXPECT_EQ(Outline(FixedBill::Reserve), reserves);
    EXPECT_EQ(Bill(FixedBill::BasicReserve).ParentID(), FixedBill::Reserve);
    EXPECT_TRUE(Bill(FixedBill::PriceReserve).IsPreDefine());
    EXPECT_EQ(LinkFaults(), QStringList());
}

// Codes and names disagree with the template here: the land part has the older title, and several
// rows have no code at all. Matching goes by name, and a row without a code that names no summary
// bill counts as lying below the last summary row.
TEST_F(BudgetSummaryImport, TheOlderEditionsSummaryRowsLandOnTheirCounterpartsWhereverTheirCodesStand)
{
    const QStringList land = Outline(FixedBill::Land);
    const QString path = WriteSheet({
        Item(u"1"_s, u"第一部分建筑安装工程费"_s),
        Item(u"101"_s, u"临时工程"_s, 4.2),
        Item(u"2"_s, u"第二部分 设备及工具、器具购置费"_s),
        Item(u"3"_s, u"第三部分 工程建设其他费用"_s),
        Item(u"301"_s, u"建设项目管理费"_s),
        Item({}, u"第一、二、三部分费用合计"_s),
        Item({}, u"养护管理用房"_s),
        Item(u"4"_s, u"预备费"_s),
        Item(u"401"_s, u"2.基本预备费"_s),
        Item(u"402"_s, u"1.价差预备费"_s),
        Item({}, u"新增加费用项目(不作预备费基数)"_s),
        Item({}, u"预算总金额"_s),
        Item({}, u"其中：回收金额"_s),
        Item({}, u"建设期贷款利息"_s),
        Item({}, u"公路功能以外的工程费用（如有）"_s),
        Item({}, u"服务区房建工程"_s),
        Item({}, u"公路基本造价"_s),
    });
    // The totals that the template has no bill for, and a row below a sum, are named once, and the rest imports.
    ExpectWarning(u"“养护管理用房”在“5 第一至四部分合计”下面，该项目下面不能添加子项，未导入。\n"
                  u"“预算总金额”在项目中没有对应的清单，未导入。\n"
                  u"“其中：回收金额”在项目中没有对应的清单，未导入。\n"
                  u"“公路功能以外的工程费用（如有）”在项目中没有对应的清单，连同其下1行未导入。"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Budget08_1));
    VerifyPrompts();

    EXPECT_EQ(TopLevelIds(), m_template);
    EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"101 临时工程"_s}));
    EXPECT_EQ(Outline(FixedBill::OtherCosts), QStringList({u"301 建设项目管理费"_s}));
    // The table says “2.基本预备费” and “1.价差预备费”. The bills keep the template's names, which shows
    // that they were matched and not written anew.
    EXPECT_EQ(Outline(FixedBill::Reserve), QStringList({u"401 基本预备费"_s, u"402 价差预备费"_s}));
    // A part named without a row below it keeps what it had.
    EXPECT_EQ(Outline(FixedBill::Land), land);
    for (const int id :
         {FixedBill::FourParts, FixedBill::LoanInterest, FixedBill::AddedCosts, FixedBill::BudgetGrandTotal})
        EXPECT_EQ(Outline(id), QStringList()) << id;
    EXPECT_EQ(LinkFaults(), QStringList());
}

// The codes here are 4-1 and 4-2 where the template has 401 and 402, so the reserves can be found
// by name alone. The header also differs from the other drawing tables: its first column is 项目节编号,
// and it has no price columns.
TEST_F(BudgetSummaryImport, TheDrawingTableFindsTheSummaryBillsByNameAtAnyLevel)
{
    const QStringList reserves = Outline(FixedBill::Reserve);
    const QString path =
        SaveSheet(HomePath(u"drawings.xlsx"_s), u"图纸工程量表"_s,
                  {
                      {u"图纸工程量表"_s},
                      {u"项目节编号"_s, u"定额编号"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"费率"_s, u"备注"_s},
                      {u"1"_s, {}, u"第一部分 建筑安装工程费"_s},
                      {u"1-1"_s, {}, u"临时工程"_s, u"公路公里"_s, 4.2},
                      {u"4"_s, {}, u"第四部分 预备费"_s},
                      {u"4-1"_s, {}, u"基本预备费"_s},
                      {u"4-2"_s, {}, u"价差预备费"_s},
                  });

    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::DrawingTable));
    // 临时工程 is an ordinary row, not a summary bill, so it is written as new and keeps the code of
    // the table.
    EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"1-1 临时工程"_s}));
    EXPECT_EQ(Outline(FixedBill::Reserve), reserves);
    EXPECT_EQ(TopLevelIds(), m_template);
}

TEST_F(BudgetSummaryImport, ImportingAgainReplacesWhatTheTableNamesAndKeepsTheRest)
{
    // The table names 其他新增费用 but has no rows below it, so this bill must survive both imports.
    AddBill({.code = u"701"_s, .name = u"交通安全设施补偿"_s, .parentId = FixedBill::AddedCosts});
    const QStringList before = Snapshot();
    const QString path = WriteSheet(m_coded);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Budget08_1));
    // Taken between the imports, so that the two undo steps can be checked one at a time.
    const QStringList once = Snapshot();
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Budget08_1));

    EXPECT_EQ(Outline(FixedBill::OtherCosts), QStringList({u"301 建设项目管理费"_s}));
    EXPECT_EQ(Outline(FixedBill::LoanInterest), QStringList({u"601 国内银行贷款利息"_s}));
    EXPECT_EQ(Outline(FixedBill::AddedCosts), QStringList({u"701 交通安全设施补偿"_s}));
    EXPECT_EQ(LinkFaults(), QStringList());
    // Each undo finds sound links, and brings back the bills as they were.
    Undo();
    EXPECT_EQ(Snapshot(), once);
    Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(LinkFaults(), QStringList());
}

TEST_F(BudgetSummaryImport, ATableThatPlacesNothingBelowThePartsChangesNothing)
{
    // Writes the rows as they are given, with no title, so the header is the first row of the
    // sheet.
    const auto write = [this](const std::vector<Row>& rows) {
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"08-1表"_s);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                sheet.SetCell(row, column, rows[row][column]);
        }
        const QString path = HomePath(u"budget.xlsx"_s);
        SaveWorkbook(workbook, path, WorkbookKind::Xlsx);
        return path;
    };
    const Row header = {u"标识"_s, u"项"_s,   u"目"_s,     u"节"_s,     u"细目"_s,
                        u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s};
    const auto children = [this] {
        QStringList codes;
        for (const TKvBillsItem* child : Bill(FixedBill::BuildingWorks).Children())
            codes << child->GetCode();
        return codes;
    };
    const QStringList before = children();
    // The import is expected to leave these bills alone, which would prove nothing if there were
    // none.
    ASSERT_FALSE(before.isEmpty());
    const int undoCount = Project().OpManager().UndoCount();
    // A summary item that the project has within the part, at the top where the table has it, and the part.
    ExpectWarning(ExcelFormatWarning());
    EXPECT_FALSE(ImportExcelFile(Project(),
                                 write({header,
                                        {{}, u"110"_s, {}, {}, {}, u"专项费用"_s, u"元"_s},
                                        {{}, u"1"_s, {}, {}, {}, u"第一部分 建筑安装工程费"_s, u"公路公里"_s}}),
                                 ExcelLayout::Budget08_1));
    EXPECT_EQ(children(), before);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);

    // One row below the part is enough to make the table acceptable, and 101 then replaces all
    // that the part had.
    ASSERT_TRUE(ImportExcelFile(Project(),
                                write({header,
                                       {{}, u"1"_s, {}, {}, {}, u"第一部分 建筑安装工程费"_s, u"公路公里"_s},
                                       {{}, u"101"_s, {}, {}, {}, u"临时工程"_s, u"公路公里"_s, 4.2}}),
                                ExcelLayout::Budget08_1));
    EXPECT_EQ(children(), QStringList({u"101"_s}));
}

// 10101 stands in the 目 column but finds its parent by its code, 101. 10201 would need 102, which
// the table does not have, so it is left out and not attached to the bill above it.
TEST_F(BudgetSummaryImport, RowsGoWhereTheirCodesSayAndAnOrphanIsNamedOnce)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(u"08-1表"_s);
    const std::vector<Row> rows = {
        {u"标识"_s, u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s},
        {{}, u"1"_s, {}, {}, {}, u"第一部分 建筑安装工程费"_s, u"公路公里"_s},
        {{}, u"101"_s, {}, {}, {}, u"临时工程"_s, u"公路公里"_s, 4.2},
        {{}, {}, u"10101"_s, {}, {}, u"临时道路"_s, u"km"_s, u"3/1"_s},
        {{}, {}, u"10201"_s, {}, {}, u"便桥"_s, u"m"_s, 20.0},
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
            sheet.SetCell(row, column, rows[row][column]);
    }
    const QString path = HomePath(u"budget.xls"_s);
    SaveWorkbook(workbook, path, WorkbookKind::Xls);

    // One warning for the one orphan. The import still returns true, because the other rows found
    // their places.
    ExpectWarning(u"“10201 便桥”因找不到父节点，添加失败，该节点已被忽略！"_s);
    ASSERT_TRUE(ImportExcelFile(Project(), path, ExcelLayout::Budget08_1));
    const TKvBillsItem& top = Bill(FixedBill::BuildingWorks);
    ASSERT_EQ(top.ChildCount(), 1);
    const TKvBillsItem& works = *top.FirstChild();
    EXPECT_EQ(works.GetCode(), u"101"_s);
    EXPECT_DOUBLE_EQ(works.Record().DesignQuantity(), 4.2);
    ASSERT_EQ(works.ChildCount(), 1);
    const TKvBillsRecord& road = works.FirstChild()->Record();
    EXPECT_EQ(road.Name(), u"临时道路"_s);
    // One cell fills two fields: “3/1” is split at the slash into 3 and 1.
    EXPECT_DOUBLE_EQ(road.DesignQuantity(), 3);
    EXPECT_DOUBLE_EQ(road.DesignQuantity2(), 1);
}

TEST_F(BudgetSummaryImport, AnEmptyRowWithoutAHeaderAfterItNamesTheRowsThatWereNotRead)
{
    const std::vector<Row> part2 = {Item(u"2"_s, u"第二部分 土地使用及拆迁补偿费"_s),
                                    Item(u"201"_s, u"土地使用费"_s, 30.0)};
    const Row header = {u"标识"_s, u"项"_s,   u"目"_s,     u"节"_s,     u"细目"_s,
                        u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s, u"备注"_s};
    const auto table = [&](const std::vector<Row>& between) {
        // Below title and header these rows are 3 and 4, and the empty one is 5. With nothing in
        // between, part two follows as rows 6 and 7, the range that the warning gives.
        std::vector<Row> rows = {Item(u"1"_s, u"第一部分 建筑安装工程费"_s), Item(u"101"_s, u"临时工程"_s, 4.2), Row{}};
        rows.insert(rows.end(), between.begin(), between.end());
        rows.insert(rows.end(), part2.begin(), part2.end());
        return WriteSheet(rows);
    };
    // Rows 1 and 2 are the title and the header; the empty row is the sixth.
    ExpectWarning(
        u"工作表“08-1表”第5行是空行，其后没有表头，导入到此为止：第6行至第7行（自“2 第二部分 土地使用及拆迁补偿费”起）未导入。"_s);
    // Reading stops at the empty row, but what was read before it is imported, so the result is
    // true.
    ASSERT_TRUE(ImportExcelFile(Project(), table({}), ExcelLayout::Budget08_1));
    VerifyPrompts();
    EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"101 临时工程"_s}));
    Undo();

    // A header repeated after a page break goes on reading, and says nothing.
    const QStringList land = Outline(FixedBill::Land);
    ASSERT_TRUE(ImportExcelFile(Project(), table({{u"08-1表（续）"_s}, header}), ExcelLayout::Budget08_1));
    EXPECT_EQ(Outline(FixedBill::Land), QStringList({u"201 土地使用费"_s}));
    // Makes sure that the template had something else below this part, so that the line above
    // shows an import and not what was there before.
    EXPECT_NE(Outline(FixedBill::Land), land);
}

// A ration goes to the bill above it. When that bill was left out, the ration has to be left out
// with it and must not fall back to the last bill that was placed.
TEST_F(BudgetSummaryImport, RationsUnderARowThatFoundNoPlaceAreNamedAndGoOnNoBill)
{
    const Row ration = {{}, {}, {}, {}, u"1-1-20-2"_s, u"汽车便道"_s, u"km"_s, 1.0, u"1"_s};
    const Row orphan = Item(u"10201"_s, u"便桥"_s, 20.0);
    // The orphan comes first and then its ration, which is named with the bill that it was lost
    // with. Both orders of the rows give the same text.
    const QString orphanNamed = u"“10201 便桥”因找不到父节点，添加失败，该节点已被忽略！\n"
                                u"“1-1-20-2 汽车便道”在未导入的“10201 便桥”下面，未导入。"_s;
    const std::vector<Row> cases[] = {
        // Right after a bill, the ration would have priced that bill.
        {Item(u"101"_s, u"临时工程"_s, 4.2), Item(u"10101"_s, u"临时道路"_s, 3.0), orphan, ration},
        // Right after the part, it would have gone without a word.
        {orphan, ration, Item(u"101"_s, u"临时工程"_s, 4.2), Item(u"10101"_s, u"临时道路"_s, 3.0)},
    };
    for (const std::vector<Row>& rows : cases) {
        std::vector<Row> table = {Item(u"1"_s, u"第一部分 建筑安装工程费"_s)};
        table.insert(table.end(), rows.begin(), rows.end());
        ExpectWarning(orphanNamed);
        ASSERT_TRUE(ImportExcelFile(Project(), WriteSheet(table), ExcelLayout::Budget08_1));
        VerifyPrompts();
        // The two rows with a proper place arrive in either order, and the orphan has not been put
        // after them.
        EXPECT_EQ(Bill(FixedBill::BuildingWorks).LastDescendant()->GetCode(), u"10101"_s);
        EXPECT_EQ(Project().RationData().lmsRations().Records().size(), 0u);
        Undo();
    }
}

TEST_F(BudgetSummaryImport, TheTemplatesBillsWithFiguresOfTheirOwnThatTheTableReplacesAreNamed)
{
    // On building works of 1,000,000 the site costs 5.3 % by the sample progressive table, and the safety fee 1.5 % of
    // the works with the site: 53,000 and 15,795.
    TKvBillsItem& works = *Bill(FixedBill::BuildingWorks).FirstChild();
    // The amount is typed into this bill, so the template has to have it as a leaf with this code.
    ASSERT_EQ(works.GetCode(), u"101"_s);
    ASSERT_TRUE(works.IsLeaf());
    Type(works, u"TotalPrice", u"1000000"_s);
    // The two fees are worked out from the typed amount, so they have no figures to report until
    // this has run.
    Calculate();
    // The sum bill 110 is listed with its two parts: 53,000 + 15,795 = 68,795. The amount typed
    // into 101 is not listed, since that bill does not work it out itself. After the import, works
    // is not used again, because the part's bills have been replaced.
    ExpectWarning(u"表中的行替换了项目模板中以下自行计算金额的清单，其金额不再计入（可撤销导入）：\n"
                  u"110 专项费用  68,795.00\n"
                  u"11001 施工场地建设费  53,000.00\n"
                  u"11002 安全生产费  15,795.00"_s);
    ASSERT_TRUE(ImportExcelFile(
        Project(), WriteSheet({Item(u"1"_s, u"第一部分 建筑安装工程费"_s), Item(u"101"_s, u"临时工程"_s, 4.2)}),
        ExcelLayout::Budget08_1));
    VerifyPrompts();
    EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"101 临时工程"_s}));

    // A part whose template holds nothing worked out is replaced without a word.
    ASSERT_TRUE(ImportExcelFile(
        Project(),
        WriteSheet({Item(u"2"_s, u"第二部分 土地使用及拆迁补偿费"_s), Item(u"201"_s, u"土地使用费"_s, 30.0)}),
        ExcelLayout::Budget08_1));
}

// “一” and “1” name the same part. Whether the table has both rows or just the one in words, 101
// goes below that part, and no second top bill appears.
TEST_F(BudgetSummaryImport, APartNumberedInWordsTakesTheItemsNumberedInFigures)
{
    const std::vector<std::vector<Row>> tables = {
        {Item(u"一"_s, u"第一部分 建筑安装工程费"_s), Item(u"1"_s, u"第一部分 建筑安装工程费"_s),
         Item(u"101"_s, u"临时工程"_s, 4.2), Item(u"10101"_s, u"临时道路"_s, 3.0)},
        {Item(u"一"_s, u"第一部分 建筑安装工程费"_s), Item(u"101"_s, u"临时工程"_s, 4.2),
         Item(u"10101"_s, u"临时道路"_s, 3.0)},
    };
    for (const std::vector<Row>& rows : tables) {
        ASSERT_TRUE(ImportExcelFile(Project(), WriteSheet(rows), ExcelLayout::Budget08_1));
        // No warning was announced in this test, so neither form of the numbering may raise one.
        VerifyPrompts();
        EXPECT_EQ(Outline(FixedBill::BuildingWorks), QStringList({u"101 临时工程"_s, u"  10101 临时道路"_s}));
        EXPECT_EQ(TopLevelIds(), m_template);
        Undo();
    }
}

} // namespace
} // namespace kovalt
