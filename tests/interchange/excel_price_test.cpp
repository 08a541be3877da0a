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
    EXPECT_EQ(TBillsPriceImportor(Project()).ImportFile(path), 1);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount + 1);
    EXPECT_EQ(bill.Record().UnitPrice(), Currency::FromFloat(12.5));
    EXPECT_EQ(bill.GetTotalPriceValue(), Currency::FromFloat(25));
    EXPECT_EQ(other.Record().UnitPrice(), Currency{});
}

TEST_F(ExcelPrices, ResourcePricesFollowTheHeader)
{
    const TKvProjectGLJRecord& cement = Resource(kCement);
    const TKvProjectGLJRecord& diesel = Resource(kDiesel);
    const QString path = WriteSheet({
        {u"材料预算价"_s},
        {u"编号"_s, u"名称"_s, u"规格"_s, u"单位"_s, u"单价"_s},
        {cement.Code(), cement.Name(), cement.Specs(), cement.Unit(), 450.0},
        {kLabour, u"人工"_s, {}, u"工日"_s, u""_s},
        {diesel.Code(), diesel.Name(), diesel.Specs(), diesel.Unit(), u"待定"_s},
    });
    const Currency labour = Resource(kLabour).BudgetPrice();
    EXPECT_TRUE(TGLJPriceImportor(Project()).ImportFile(path));
    EXPECT_EQ(Resource(kCement).BudgetPrice(), Currency::FromFloat(450));
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);
    EXPECT_EQ(Resource(kDiesel).BudgetPrice(), Currency::FromFloat(7));

    const QString headless =
        WriteSheet({{u"编号"_s, u"名称"_s, u"单位"_s, u"预算价"_s}, {kLabour, u"人工"_s, u"工日"_s, 1.0}});
    ExpectWarning(u"当前Excel材料预算价文件格式不正确，请参照 \"文件-导入\" 下的示例进行调整。"_s);
    EXPECT_FALSE(TGLJPriceImportor(Project()).ImportFile(headless));
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), labour);
}

TEST_F(ExcelPrices, ShippedSampleSetsThePrices)
{
    EXPECT_TRUE(TGLJPriceImportor(Project()).ImportFile(HomePath(u"例题/材料预算价示例.xls"_s)));
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), Currency::FromFloat(126.5));
}

} // namespace
} // namespace kovalt
