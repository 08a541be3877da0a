/*
 * Imports unit prices from Excel sheets, through TBillsPriceImportor for bills and
 * TGLJPriceImportor for resources, and checks which records they change. ImportFile gives the
 * number of prices set, or none when the file as a whole is refused; zero therefore still means
 * that the sheet was read. Cells that hold no usable price are named in a warning and leave the
 * old price alone. Expected warnings are announced before the import.
 */
#include "data/history/operation_manager.h"
#include "interchange/excel/price_import.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class ExcelPrices : public RationProject
{
protected:
    // Writes to the same path on each call, so a sheet must be imported before the next one is
    // written. The messages quote the sheet name 价格.
    QString WriteSheet(const std::vector<std::vector<SheetValue>>& rows) const
    {
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"价格"_s);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                sheet.SetCell(row, column, rows[row][column]);
        }
        const QString path = HomePath(u"prices.xlsx"_s);
        SaveWorkbook(workbook, path, WorkbookKind::Xlsx);
        return path;
    }
};

TEST(ExcelPriceCodes, OnlyLettersDigitsAndDashes)
{
    EXPECT_TRUE(IsBillsPriceCode(u"101-1a"));
    EXPECT_FALSE(IsBillsPriceCode(u"101 1"));
    EXPECT_FALSE(IsBillsPriceCode(u"第100章"));
    // An empty code is refused too, so a row without a code has nothing to match.
    EXPECT_FALSE(IsBillsPriceCode(u""));
}

TEST_F(ExcelPrices, BillPricesMatchTheListCodeInAnyCase)
{
    TKvBillsItem& bill = AddBill({.code = u"A101"_s, .name = u"单价项"_s, .quantity = u"2"_s});
    TKvBillsItem& other = AddBill({.code = u"B202"_s, .name = u"字母价"_s, .quantity = u"3"_s});
    const QString path = WriteSheet({
        {u"编号"_s, u"名称"_s, {}, {}, u"单价"_s},
        {u"a101"_s, u"单价项"_s, {}, {}, 12.5},
        {u"b202"_s, u"字母价"_s, {}, {}, u"abc"_s},
        {u"第100章"_s, u"总则"_s, {}, {}, 9.0},
    });
    const int undoCount = Project().OpManager().UndoCount();
    // Only b202 is reported, for the text in its price cell. 第100章 also has no match but is passed
    // over silently, as it is not a price code.
    ExpectWarning(u"工作表“价格”第3行E列"_s);
    EXPECT_EQ(TBillsPriceImportor(Project()).ImportFile(path), 1);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount + 1);
    EXPECT_EQ(bill.Record().UnitPrice(), Currency::FromFloat(12.5));
    // Quantity 2 at 12.5, so the bill is calculated again as part of the import.
    EXPECT_EQ(bill.GetTotalPriceValue(), Currency::FromFloat(25));
    EXPECT_EQ(other.Record().UnitPrice(), Currency{});
}

TEST_F(ExcelPrices, BillPricesMatchTheFullCodeOfASubItem)
{
    // Parents get no quantity, and sub-items get 10. The return type is spelled out because a
    // lambda would otherwise return a copy of the bill.
    const auto add = [this](const QString& code, std::optional<int> parentId = std::nullopt) -> TKvBillsItem& {
        return AddBill({.code = code, .name = code, .quantity = parentId ? u"10"_s : QString(), .parentId = parentId});
    };
    TKvBillsItem& excavation = add(u"203-1"_s);
    TKvBillsItem& soil = add(u"-a"_s, excavation.ID());
    TKvBillsItem& rock = add(u"-b"_s, excavation.ID());
    TKvBillsItem& fill = add(u"204-1"_s);
    TKvBillsItem& fillSoil = add(u"-a"_s, fill.ID());
    TKvBillsItem& safety = add(u"101-1"_s);
    TKvBillsItem& insurance = add(u"-a"_s, safety.ID());
    // A code that starts with a dash belongs to the last full code above it: the first -a is
    // 101-1-a, the one priced 12 is 203-1-a and the one priced 8 is 204-1-a. A full code such as
    // 203-1-b names the same kind of sub-item directly.
    const QString path = WriteSheet({
        {u"子目号"_s, u"子目名称"_s, u"单位"_s, u"数量"_s, u"单价"_s},
        {u"101-1"_s, u"保险费"_s},
        {u"-a"_s, u"一切险"_s, {}, {}, 3000.0},
        {u"101-1-a"_s, u"一切险"_s, {}, {}, 3100.0},
        {u"203-1"_s, u"挖方"_s},
        {u"-a"_s, u"挖土方"_s, {}, {}, 12.0},
        {u"203-1-b"_s, u"挖石方"_s, {}, {}, u"1,030.5"_s},
        {u"204-1"_s, u"填方"_s},
        {u"-a"_s, u"填土方"_s, {}, {}, 8.0},
        {u"-b"_s, u"填石方"_s, {}, {}, u"待定"_s},
    });
    ExpectWarning(u"工作表“价格”第10行E列"_s);
    ExpectWarning(u"101-1-a"_s);
    // Soil, rock and fill soil are set.
    EXPECT_EQ(TBillsPriceImportor(Project()).ImportFile(path), 3);
    EXPECT_EQ(soil.Record().UnitPrice(), Currency::FromFloat(12));
    EXPECT_EQ(rock.Record().UnitPrice(), Currency::FromFloat(1030.5));
    EXPECT_EQ(fillSoil.Record().UnitPrice(), Currency::FromFloat(8));
    // The sheet prices 101-1-a twice: neither price is the owner's for sure.
    EXPECT_EQ(insurance.Record().UnitPrice(), Currency{});
}

TEST_F(ExcelPrices, ResourcePricesFollowTheHeader)
{
    const TKvProjectGLJRecord& cement = Resource(kCement);
    const TKvProjectGLJRecord& diesel = Resource(kDiesel);
    // The header may stand below a title row. Cement is priced from typed text, labour's empty
    // price is skipped without a warning, and diesel's 待定 is reported. The last row has the code
    // of cement but another specification, so its 500 must not replace the 4,500.
    const QString path = WriteSheet({
        {u"材料预算价"_s},
        {u"编号"_s, u"名称"_s, u"规格"_s, u"单位"_s, u"单价"_s},
        {cement.Code(), cement.Name(), cement.Specs(), cement.Unit(), u" 4,500.0 "_s},
        {kLabour, u"人工"_s, {}, u"工日"_s, u""_s},
        {diesel.Code(), diesel.Name(), diesel.Specs(), diesel.Unit(), u"待定"_s},
        {kCement, cement.Name(), u"42.5级"_s, cement.Unit(), 500.0},
    });
    const Currency labour = Resource(kLabour).BudgetPrice();
    ExpectWarning(u"工作表“价格”第5行E列"_s);
    EXPECT_EQ(TGLJPriceImportor(Project()).ImportFile(path), 1);
    EXPECT_EQ(Resource(kCement).BudgetPrice(), Currency::FromFloat(4500));
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);
    EXPECT_EQ(Resource(kDiesel).BudgetPrice(), Currency::FromFloat(7));

    // Unlike the header in the next test, which is accepted, this one has no 规格 column.
    const QString headless =
        WriteSheet({{u"编号"_s, u"名称"_s, u"单位"_s, u"预算价"_s}, {kLabour, u"人工"_s, u"工日"_s, 1.0}});
    ExpectWarning(u"当前Excel材料预算价文件格式不正确，请参照 \"文件-导入\" 下的示例进行调整。"_s);
    // None, not zero: without a usable header no row is read.
    EXPECT_EQ(TGLJPriceImportor(Project()).ImportFile(headless), std::nullopt);
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);
}

TEST_F(ExcelPrices, PricesTooLargeAreNamedAndOnesThatOverflowTheTotalsAreTakenBack)
{
    TKvBillsItem& bill = AddBill({.code = u"A101"_s, .name = u"单价项"_s, .quantity = u"2"_s});
    ExpectWarning(u"以下单元格中的数值超出金额的范围，已按空白导入，请核对：\n工作表“价格”第2行E列"_s);
    // The sheet was read but its one price could not be used, hence zero and not none.
    EXPECT_EQ(TBillsPriceImportor(Project()).ImportFile(WriteSheet({{u"编号"_s}, {u"A101"_s, {}, {}, {}, 1e300}})), 0);
    EXPECT_EQ(bill.Record().UnitPrice(), Currency{});

    const Currency labour = Resource(kLabour).BudgetPrice();
    const auto labourAt = [this](double price) {
        return WriteSheet(
            {{u"编号"_s, u"名称"_s, u"规格"_s, u"单位"_s, u"预算价"_s}, {kLabour, u"人工"_s, {}, u"工日"_s, price}});
    };
    ExpectWarning(u"以下单元格中的数值超出金额的范围，已按空白导入，请核对：\n工作表“价格”第2行E列"_s);
    EXPECT_EQ(TGLJPriceImportor(Project()).ImportFile(labourAt(1e300)), 0);
    VerifyPrompts();
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);

    // A price that fits, times the labour of the earthwork, does not.
    ApplyRation();
    Calculate();
    const Currency total = GrandTotal();
    const int undoCount = Project().OpManager().UndoCount();
    ExpectWarning(u"Excel文件中的价格过大，计算结果超出范围，没有导入任何价格。"_s);
    // 9e14 passes as a price, and the overflow appears only when the totals are calculated. The
    // price, the total and the undo count must then be back where they were.
    EXPECT_EQ(TGLJPriceImportor(Project()).ImportFile(labourAt(9e14)), std::nullopt);
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);
    EXPECT_EQ(GrandTotal(), total);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
}

TEST_F(ExcelPrices, ShippedSampleSetsThePrices)
{
    // Passes for any count, even zero, so the price checked next is what shows that something was
    // imported.
    EXPECT_TRUE(TGLJPriceImportor(Project()).ImportFile(HomePath(u"例题/材料预算价示例.xls"_s)));
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), Currency::FromFloat(126.5));
}

} // namespace
} // namespace kovalt
