/*
 * Drives the supply price and vehicle tax editors through their buttons, cells and prompts, then
 * reopens the written files to check what was stored. The fixture turns an editor command into a
 * callback that receives the dialog and its grid. Expected hints, questions and file choices are
 * registered before the action that raises them, because the prompts come up while that action is
 * still running. When the project has a supply price file open, the editor works on that same
 * object, so a test can watch it change behind the open dialog.
 */
#include "controls/adapters/grid_adapter.h"
#include "libraries/prices/fee_tax_file.h"
#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "support/printers.h"

#include <QDialog>

namespace kovalt {
namespace {

class PriceEditors : public AppFixture
{
protected:
    static QString SupplyPrices() { return GetAppPath() + u"材料供应价信息/示例材料供应价.zdat"_s; }
    static QString VehicleTaxes() { return GetAppPath() + u"养路费车船税标准/示例车船税标准.zdat"_s; }

    // The callback is registered before the command runs, since the command opens the dialog that
    // the callback then works on.
    void Edit(QStringView command, std::function<void(QDialog&, TWQGrid&)> work)
    {
        OnDialog([work](QDialog& editor) { work(editor, Child<TWQGrid>(editor)); });
        Run(command);
    }

    void Open(QDialog& editor, const QString& path)
    {
        ExpectFileDialog(path);
        ClickButton(editor, u"打开"_s);
    }

    // Opens the view again on each call and reads record 0, so the file must be open and hold at
    // least one price.
    static Currency FirstPrice(TMtOrgPriceFileDM& file)
    {
        file.OpenView();
        return static_cast<SupplyPriceRecord*>(file.View().GetRecord(0))->OrgPrice();
    }
};

TEST_F(PriceEditors, BlankRowTakesANewCodeFirst)
{
    Edit(u"actnSupplyPriceEditor", [this](QDialog& editor, TWQGrid& grid) {
        EXPECT_EQ(editor.windowTitle(), u"材料供应价信息编辑器 - 未打开文件"_s);
        Open(editor, SupplyPrices());
        const int count = AdapterOf(grid)->RecordCount();
        const QString taken = CellText(grid, 0, u"Code");
        // Index count is the blank row below the last record. A price typed there without a code
        // is refused.
        ExpectHint(u"请先输入材料编号。"_s);
        TypeInCell(grid, count, u"OrgPrice", u"12"_s);
        // Row 0's code is refused both in the blank row and in existing row 1, and the record
        // count shows that neither attempt added a row.
        for (const int row : {count, 1}) {
            ExpectHint(u"材料[%1]已存在，请重新输入材料编号。"_s.arg(taken));
            TypeInCell(grid, row, u"Code", taken);
        }
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), count);

        TypeInCell(grid, count, u"Code", u"9999999"_s);
        TypeInCell(grid, count, u"OrgPrice", u"12"_s);
        // The new record has index count, so the row after it, one further down, is the fresh
        // blank row where the cursor should land.
        EXPECT_EQ(grid.GetCurrentRow(), grid.FixedRowCount() + count + 1);
        // The name is given without an extension; the title and the later reopening show that
        // saving adds .zdat.
        ExpectFileDialog(GetAppPath() + u"副本"_s);
        ClickButton(editor, u"另存"_s);
        EXPECT_TRUE(editor.windowTitle().endsWith(u"副本.zdat"));
        ClickButton(editor, u"关闭"_s);
    });
    TMtOrgPriceFileDM copy;
    ASSERT_TRUE(copy.Open(GetAppPath() + u"副本.zdat"_s));
    // The key is the code followed by three empty parts, hence the three semicolons.
    EXPECT_EQ(copy.FindOrgPrice(u"9999999;;;").value().price, Currency::FromFloat(12));
}

TEST_F(PriceEditors, ANewFileStartsOnItsFirstRow)
{
    const QString path = GetAppPath() + u"材料供应价信息/自采"_s;
    Edit(u"actnSupplyPriceEditor", [&](QDialog& editor, TWQGrid& grid) {
        ExpectFileDialog(path);
        ClickButton(editor, u"新建"_s);
        EXPECT_EQ(editor.windowTitle(), u"材料供应价信息编辑器 - "_s + path + u".zdat"_s);
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 0);
        TypeInCell(grid, 0, u"Code", u"5505001"_s);
        TypeInCell(grid, 0, u"OrgPrice", u"36.5"_s);
        ClickButton(editor, u"保存"_s);

        // Over the file that is open, the question comes first.
        ExpectFileDialog(path);
        // Answering No must leave the saved file alone: the 36.5 written just before is read back
        // from it after the dialog closes.
        ExpectQuestion(u"该文件已存在，是否替换？"_s, Answer::No);
        ClickButton(editor, u"新建"_s);
        ClickButton(editor, u"关闭"_s);
    });
    TMtOrgPriceFileDM file;
    ASSERT_TRUE(file.Open(path + u".zdat"_s));
    EXPECT_EQ(file.FindOrgPrice(u"5505001;;;").value().price, Currency::FromFloat(36.5));
}

TEST_F(PriceEditors, ProjectsCopyFollowsTheUsersAnswer)
{
    TMtOrgPriceFileDM& file = NewProject().ProjectGLJ().MaterialData().OrgPriceFile();
    ASSERT_TRUE(file.Open(SupplyPrices()));
    const Currency before = FirstPrice(file);
    const Currency typed = Currency::FromFloat(1.25);
    const QString question = u"当前材料供应价信息已修改，需要保存吗？"_s;
    Edit(u"actnSupplyPriceEditor", [&](QDialog& editor, TWQGrid& grid) {
        TypeInCell(grid, 0, u"OrgPrice", u"1.25"_s);
        // The price is already changed in the project's file while the dialog is open, before
        // anything is saved.
        EXPECT_EQ(FirstPrice(file), typed);
        ExpectFileDialog(VehicleTaxes());
        // Cancel stops the opening and keeps the edit, which is why closing asks the same question
        // again. No then brings back the old price.
        ExpectQuestion(question, Answer::Cancel);
        ClickButton(editor, u"打开"_s);
        ExpectQuestion(question, Answer::No);
        ClickButton(editor, u"关闭"_s);
    });
    EXPECT_EQ(FirstPrice(file), before);

    Edit(u"actnSupplyPriceEditor", [&](QDialog& editor, TWQGrid& grid) {
        TypeInCell(grid, 0, u"OrgPrice", u"2"_s);
        ExpectFileDialog(GetAppPath() + u"副本.zdat"_s);
        ClickButton(editor, u"另存"_s);
        // Saving under another name sends the 2 to the copy only. The project stays on its own
        // file and gets its old price back.
        EXPECT_EQ(file.FileName(), SupplyPrices());
        EXPECT_EQ(FirstPrice(file), before);
        Open(editor, SupplyPrices());
        TypeInCell(grid, 0, u"OrgPrice", u"1.25"_s);
        ExpectQuestion(question, Answer::Yes);
        ClickButton(editor, u"关闭"_s);
    });
    // Reading the file again proves that Yes wrote 1.25 to disk and not just to memory.
    file.Reload();
    EXPECT_EQ(FirstPrice(file), typed);
}

TEST_F(PriceEditors, VehicleTaxIsAddedCalculatedAndCleared)
{
    Edit(u"actnFeeTaxEditor", [this](QDialog& editor, TWQGrid& grid) {
        Open(editor, VehicleTaxes());
        // The first number is taken, so the editor shows the hint and asks again; the answers are
        // used in this order.
        ExpectInput(u"请输入新增机械编号"_s, u"8007017"_s);
        ExpectHint(u"机械[8007017]已存在，请重新输入。"_s);
        ExpectInput(u"请输入新增机械编号"_s, u"8000001"_s);
        ClickButton(editor, u"增加"_s);
        // These figures agree with (10 × 5 × 12 + 10 × 60) / 200 = 6, the result expected below.
        const std::pair<QStringView, int> figures[] = {{u"RoadTon", 10}, {u"RoadFee", 5}, {u"Months", 12},
                                                       {u"TaxTon", 10},  {u"Tax", 60},    {u"Schedules", 200}};
        for (const auto& [field, value] : figures)
            TypeInCell(grid, 0, field, QString::number(value));
        ExpectQuestion(u"计算后将保留2位小数，是否继续计算？"_s, Answer::Ok);
        ClickButton(editor, u"全部计算"_s);
        EXPECT_EQ(CellText(grid, 0, u"FeeTax"), u"6.000"_s);

        for (const QStringView field : {u"Tax", u"Specs"}) {
            ClickCell(grid, 0, field);
            ExpectQuestion(u"确实要删除当前列的所有数据吗？"_s, Answer::Ok);
            ClickButton(editor, u"删除当前列数据"_s);
        }
        EXPECT_EQ(CellText(grid, 0, u"Tax"), u"0.000"_s);
        // Row 1 is not the row that was clicked, so this shows the whole column was emptied. A
        // number column falls to zero, a text column to an empty string.
        EXPECT_EQ(CellText(grid, 1, u"Specs"), QString());
        ExpectQuestion(u"当前养路费车船税标准已修改，需要保存吗？"_s, Answer::Yes);
        ClickButton(editor, u"关闭"_s);
    });
    TFeeTaxDM saved;
    ASSERT_TRUE(saved.Open(VehicleTaxes()));
    // The calculated 6 outlives the clearing of Tax, so emptying an input column does not
    // recalculate the result.
    EXPECT_EQ(saved.GetFeeTax(u"8000001;;;"), Currency::FromFloat(6));
}

} // namespace
} // namespace kovalt
