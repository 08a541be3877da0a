/*
 * Imports and updates quantity takeoff files in the example project and checks the bills grid, the
 * totals and the undo history. Each test writes its own small XML file, queues the prompts in the
 * order they will come, and then runs the command.
 */
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "shell/app_fixture.h"
#include "views/bills/bills_view.h"

namespace kovalt {
namespace {

class TakeoffCommands : public AppFixture
{
protected:
    void SetUp() override { OpenExample(); }

    TWQGrid& BillsGrid() const { return View<TKvBillsView>().Grid(); }

    // The top bill takes its name from the open project, so the file's root matches the project's
    // own chapters bill. The quantity is text, so that a test can also pass one that is no number.
    QString WriteTakeoff(const QString& quantity) const
    {
        return WriteHomeFile(u"算量.XML"_s, uR"(<?xml version="1.0" encoding="utf-8"?>
<Root><Info DataType="Gcl"/><BillList>
  <Bills b_Code="" Name="%1"/>
  <Bills b_Code="" Name="清单 第200章 路基"/>
  <Bills b_Code="203" Name="挖方"/>
  <Bills b_Code="203-1" Name="挖土方" Units="m3" Quantity="%2"/>
</BillList></Root>)"_s.arg(Project().BillsTree().FindItem(FixedBill::Chapters)->GetName(), quantity)
                                                .toUtf8());
    }
};

TEST_F(TakeoffCommands, ImportReplacesTheBillsAndUpdateBringsTheNewQuantity)
{
    ASSERT_TRUE(Project().IsBillsProject());
    const int undoDepth = Project().OpManager().UndoCount();
    ExpectQuestion(u"导入将覆盖原项目中的所有数据，是否继续？"_s, Answer::Ok);
    ExpectFileDialog(WriteTakeoff(u"10"_s));
    Run(u"actnImportXMLFile_DQ");

    ASSERT_GE(FindRow(BillsGrid(), u"Code", u"203-1"_s), 0);
    EXPECT_LT(FindRow(BillsGrid(), u"Code", u"101-1"_s), 0);
    // The whole import must be a single undo step, however many bills it replaces.
    EXPECT_EQ(Project().OpManager().UndoCount(), undoDepth + 1);

    View<TKvBillsView>().LocateBill(FixedBill::Chapters);
    ExpectFileDialog(WriteTakeoff(u"12"_s));
    Run(u"actnUpdateFromXML_DQ");
    const int row = FindRow(BillsGrid(), u"Code", u"203-1"_s);
    EXPECT_EQ(CellText(BillsGrid(), row, u"Quantity"), u"12.000");
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"更新算量数据");

    // The first undo takes back the update, the second the import, and the example's 101-1
    // returns.
    Run(u"actnUndo");
    Run(u"actnUndo");
    EXPECT_GE(FindRow(BillsGrid(), u"Code", u"101-1"_s), 0);
}

// The import is agreed to before the bad value is found, so the old bills and their total must
// survive a failure part way through.
TEST_F(TakeoffCommands, AQuantityInWordsLeavesTheBillsAsTheyWere)
{
    const Currency total = Project().BillsTree().FindItem(FixedBill::Chapters)->Record().TotalPrice();
    ExpectQuestion(u"导入将覆盖原项目中的所有数据，是否继续？"_s, Answer::Ok);
    ExpectFileDialog(WriteTakeoff(u"一万零五百"_s));
    ExpectHint(u"操作失败，XML文件中“203-1 挖土方”的“Quantity”不是数字：一万零五百"_s);
    Run(u"actnImportXMLFile_DQ");

    EXPECT_GE(FindRow(BillsGrid(), u"Code", u"101-1"_s), 0);
    EXPECT_EQ(Project().BillsTree().FindItem(FixedBill::Chapters)->Record().TotalPrice(), total);
}

} // namespace
} // namespace kovalt
