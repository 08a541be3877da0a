/*
 * Covers the rations grid of a bill: entering codes, quantities and items of one's own, the code
 * list, the expression bar, pasting, equipment and the gathered view of a parent. Entries go
 * through the keyboard, and where the cursor lands afterwards matters, because some tests type on
 * without clicking. A refused entry is checked by comparing rows, total and undo caption with
 * their earlier state. Quantities are typed in the bill's m3 and shown in the ration's unit of
 * 1000 m3.
 */
#include "foundation/settings/config_info.h"
#include "rations_page_fixture.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/rations/ration_code_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>

namespace kovalt {
namespace {

using testing::ElementsAre;

TEST_F(RationsPage, ACodeAndAQuantityPriceTheBill)
{
    AddRation(u"1-1-9-2"_s);
    EXPECT_EQ(UndoCaption(), u"套定额1-1-9-2"_s);
    // A new ration takes the bill's quantity: 2000 m3 is 2 units. The fees below come out in whole
    // yuan, 680.19 as 680 and 4702.72 as 4703.
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 2);
    // 2 × 3.2 days at 106.28, and 2 × 2 shifts at 1175.68.
    EXPECT_EQ(Rations().CurrentRation()->DirectFee(), Currency::FromFloat(680 + 4703));
    const QString total = TotalText();
    EXPECT_NE(total, u"总造价：0 元"_s);

    // The cursor has moved from the code to the quantity, so the expression can be typed without a
    // click.
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), 0, u"Quantity"));
    Type(u"3.5*qdl"_s);
    Key(Qt::Key_Return);
    // qdl stands for the bill's quantity: 3.5 × 2000 = 7000 m3, shown as 7.
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 7);
    EXPECT_EQ(UndoCaption(), u"修改定额\"工程量\"为3.5*qdl"_s);
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), 1, u"Quantity"));

    Run(u"actnUndo");
    EXPECT_EQ(TotalText(), total);
    // The first undo took back the quantity and this one removes the ration. The redo therefore
    // restores it with its quantity of 2 and the earlier total.
    Run(u"actnUndo");
    EXPECT_EQ(CellText(Grid(), 0, u"Code"), QString());
    Run(u"actnRedo");
    EXPECT_EQ(CellText(Grid(), 0, u"Code"), u"1-1-9-2"_s);
    EXPECT_EQ(TotalText(), total);
}

TEST_F(RationsPage, RefusedEntriesLeaveNoRowAndNoStep)
{
    ExpectWarning({});
    AddRation(u"1-1-9-77"_s);
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), 0, u"Code"));

    ExpectWarning(u"输入的计算式不正确，请重新输入。"_s);
    // A quantity on the blank row would start a new item, so the refusal also has to leave no
    // half-made row behind.
    TypeInCell(Grid(), 0, u"Quantity", u"2*("_s);
    Key(Qt::Key_Escape);
    EXPECT_EQ(RowCount(), 0);

    Bill().Parent()->MakeCurrent();
    ExpectHint(u"当前项包含子项，不允许添加定额！"_s);
    AddRation(u"1-1-9-2"_s);
    // The view of a parent is empty even when its children have rations, so the underlying set is
    // counted here.
    EXPECT_EQ(Rations().lmsRations().RecordCount(), 0);
    // Still the step in which the fixture made the bill.
    EXPECT_EQ(UndoCaption(), u"新建节点"_s);
}

// 排序 shows each row's place: a typed place moves the row there, and Delete, which gives none, leaves it where it is.
TEST_F(RationsPage, DeleteOnThePlaceOfARationKeepsItThere)
{
    for (const QString& code : {u"1-1-9-2"_s, u"1-1-6-1"_s, u"2-1-4-1"_s})
        AddRation(code);
    const QStringList order{u"1-1-9-2"_s, u"1-1-6-1"_s, u"2-1-4-1"_s};
    ASSERT_EQ(Column(Grid(), u"Code", 3), order);

    const QString step = UndoCaption();
    ClickCell(Grid(), 0, u"SerialNo");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Column(Grid(), u"Code", 3), order);
    EXPECT_EQ(UndoCaption(), step);
    EXPECT_EQ(Column(Grid(), u"SerialNo", 3), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    // The first row goes to place 3 and the two behind it move up by one.
    TypeInCell(Grid(), 0, u"SerialNo", u"3"_s);
    EXPECT_EQ(Column(Grid(), u"Code", 3), (QStringList{u"1-1-6-1"_s, u"2-1-4-1"_s, u"1-1-9-2"_s}));
}

TEST_F(RationsPage, TheCodeListLeadsFromChapterToRation)
{
    Focus(Grid());
    // The x is dropped, as it cannot be part of a code, and the remaining 1 opens the list at its
    // chapter.
    Type(u"1x"_s);
    auto& editor = Child<TKvRCodeWqCellEdit>(Grid());
    // Read anew at each use, because the list is refilled as the code grows.
    const auto selected = [&] { return editor.ListBox().currentItem()->text(); };
    ASSERT_TRUE(editor.IsListShown());
    EXPECT_EQ(editor.text(), u"1"_s);
    EXPECT_EQ(selected(), u"1   路基工程"_s);

    // A Return on the list extends the code by a level, so two of them lead from chapter 1 to 1-1.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(editor.text(), u"1-1"_s);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(editor.text(), u"1-1-9"_s);
    EXPECT_EQ(QApplication::focusWidget(), &editor);

    QListWidget& list = editor.ListBox();
    const QPoint second = list.visualItemRect(list.item(1)).center();
    // Item rectangles are in viewport coordinates, so the click is sent to the viewport and not to
    // the list.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    Settle();
    EXPECT_FALSE(editor.IsListShown());
    EXPECT_EQ(CellText(Grid(), 0, u"Code"), u"1-1-9-2"_s);

    // 10106 is 1-1-6 written without dashes. With no ration number it takes the first, 10106001.
    // Row 0 is occupied, so the ration is replaced.
    TypeInCell(Grid(), 0, u"Code", u"10106"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Code"), u"1-1-6-1"_s);
    EXPECT_EQ(UndoCaption(), u"替换定额为10106001"_s);
}

TEST_F(RationsPage, TheExpressionBarHoldsAFaultyExpressionUntilItIsMended)
{
    AddRation(u"1-1-9-2"_s);
    auto& bar = Child<QLineEdit>(Page(), u"edtBillsExprs"_s);
    ExpectWarning(u"输入的计算式不正确，请重新输入。"_s);
    TypeInCell(Grid(), 0, u"Quantity", u"2*("_s);
    EXPECT_EQ(bar.text(), u"2*("_s);
    EXPECT_TRUE(bar.hasFocus());
    // The click cannot leave while the expression is faulty: the selection stays on the quantity,
    // which still holds 2.
    ClickCell(Grid(), 1, u"Name");
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), 0, u"Quantity"));
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 2);

    Focus(bar);
    bar.selectAll();
    // Spaces go and full-width brackets become plain ones. The button supplies the operand missing
    // after the last sign: 2 × 7 × 2000 = 28000 m3, or 28.
    Type(u"2 * （3+4）*"_s);
    ClickButton(Page(), u"QDL"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(bar.text(), u"2*(3+4)*QDL"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 28);
    EXPECT_TRUE(Grid().hasFocus());

    // Leaving the bar stores its text in the cell that it was typed for.
    Focus(bar);
    bar.selectAll();
    Type(u"5000"_s);
    ClickCell(Grid(), 1, u"Name");
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 5);
    // The click that left the bar went to the blank row, which must not turn into a ration.
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(RationsPage, ARowThatFillsTheBillCannotTakeItsQuantityFromIt)
{
    AddRation(u"1-1-9-2"_s);
    // A fresh ration has its quantity from the bill, so it may not fill the bill in turn and the
    // tick is refused.
    Toggle(Grid(), 0, u"IsGatherQ");
    EXPECT_FALSE(Rations().CurrentRation()->IsGatherQ());

    // The same amount, but now a figure of its own, so the tick is accepted.
    TypeInCell(Grid(), 0, u"Quantity", u"2000"_s);
    Toggle(Grid(), 0, u"IsGatherQ");
    ExpectHint(u"请取消勾选填清单量，再设置QDL！"_s);
    // The reverse order closes the same circle, so an expression with the bill's quantity is
    // refused while the tick stands.
    TypeInCell(Grid(), 0, u"Quantity", u"3.5*qdl"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 2);
}

// An amount holds a little over 9.2 × 10^14 yuan: a quantity beyond it, typed or worked out, is refused as it is typed.
TEST_F(RationsPage, AQuantityThatNoAmountCanHoldIsRefusedWhereItIsTyped)
{
    AddRation(u"1-1-9-2"_s);
    const QString quantity = CellText(Grid(), 0, u"Quantity");
    const QString total = TotalText();
    const QString step = UndoCaption();
    // The grid takes digits and operators only, so a figure of that size is typed out in full.
    const QString huge = u'1' + QString(300, u'0');
    // The last fits an amount, but the fees worked out from it would not.
    for (const QString& entry : {huge, u"1000000000000000"_s, u"10^300"_s, u"500000000000000"_s}) {
        // Cut to 20 characters, since the longest entry has 301 digits.
        SCOPED_TRACE(entry.left(20).toStdString());
        ExpectHint(u"数值超出范围。"_s);
        TypeInCell(Grid(), 0, u"Quantity", entry);
        Key(Qt::Key_Escape);
        EXPECT_EQ(CellText(Grid(), 0, u"Quantity"), quantity);
        EXPECT_EQ(TotalText(), total);
        EXPECT_EQ(UndoCaption(), step);
    }

    ExpectHint(u"数值超出范围。"_s);
    // Row 1 is the blank one: the refusal must not create an item there either.
    TypeInCell(Grid(), 1, u"Quantity", huge);
    Key(Qt::Key_Escape);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(UndoCaption(), step);

    TypeInCell(Grid(), 0, u"Quantity", u"1000000000"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 1e6); // in 1000 m3
}

TEST_F(RationsPage, AnyOtherColumnMakesAnItem)
{
    // A name typed on the blank row makes an item priced by quantity and unit price, without a
    // ration from the library.
    TypeInCell(Grid(), 0, u"Name", u"弃土费"_s);
    EXPECT_EQ(UndoCaption(), u"新增数量单价\"名称\"为弃土费"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"IsCountPrice"), u"True"_s);
    ClickCell(Grid(), 0, u"Name");
    const TKvRationRecord& item = *Rations().CurrentRation();
    TypeInCell(Grid(), 0, u"Quantity", u"2*（3+2）"_s);
    // The cursor has moved on from the quantity to the unit price: 2 × (3 + 2) = 10 and 5 / 2 =
    // 2.5 give a fee of 25, counted as material at first.
    Type(u"5/2"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(item.MaterialFee(), Currency::FromFloat(25));

    ClickCell(Grid(), 0, u"Name");
    Grid().GetCellAt(CellOf(Grid(), 0, u"CountPriceType")).SetValueText(u"机械"_s);
    EXPECT_EQ(item.MachineFee(), Currency::FromFloat(25));
    // The fee kind may be typed as a bare number or as its full caption.
    TypeInCell(Grid(), 0, u"FeeKindName", u"2"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"FeeKindName"), u"(02)石方"_s);
    TypeInCell(Grid(), 0, u"FeeKindName", u"(01)土方"_s);
    EXPECT_EQ(item.GetFeeKind(), 1);

    AddRation(u"1-1-9-2"_s);
    // The filter keeps the items priced by quantity and hides the ration just added. Inserting a
    // ration is disabled meanwhile.
    ClickButton(Page(), u"▲筛选量价"_s);
    EXPECT_THAT(Column(Grid(), u"Name", 2), ElementsAre(u"弃土费"_s, QString()));
    EXPECT_FALSE(IsEnabled(u"actnInsertNullRation"));
}

TEST_F(RationsPage, PastedCodesAreOneStepEvenWhenOneIsUnknown)
{
    QApplication::clipboard()->setText(u"1-1-9-77\t甲\n1-1-9-2\t乙\n1-1-6-1\t丙\n"_s);
    ClickCell(Grid(), 0, u"Code");
    ExpectWarning({});
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(Column(Grid(), u"Code", 3), ElementsAre(u"1-1-9-2"_s, u"1-1-6-1"_s, QString()));
    // The pasted name is ignored in favour of the library's.
    EXPECT_EQ(CellText(Grid(), 0, u"Name"), u"1.0m3以内挖掘机挖装普通土"_s);
    EXPECT_EQ(UndoCaption(), u"粘贴"_s);

    ClickCell(Grid(), 1, u"Name");
    Run(u"actnGridUpMove");
    Run(u"actnCopyRations");
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"\t1-1-6-1\t"_s));
    Run(u"actnGridDelete");
    EXPECT_EQ(UndoCaption(), u"删除定额\"1-1-6-1\""_s);
    // Three steps lead back to an empty grid: the deletion, the move and the paste. Copying made
    // none.
    for (int step = 0; step < 3; ++step)
        Run(u"actnUndo");
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(RationsPage, PickedResourcesBecomeItemsAndEquipment)
{
    OnPicker(u"5509001"_s);
    Run(u"actnSelectGLJCountPrice");
    EXPECT_EQ(UndoCaption(), u"新增工料机到数量单价"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"BuildingUnitPrice").toDouble(), 318);
    EXPECT_EQ(CellText(Grid(), 0, u"CountPriceType"), u"材料"_s);
    // An item made from a resource keeps that resource's name, whatever is typed over it.
    TypeInCell(Grid(), 0, u"Name", u"x"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Name"), u"32.5级水泥"_s);

    ClickButton(Page(), u"设备购置"_s);
    OnPicker(u"7511001"_s);
    Run(u"actnSelectEquipment");
    TWQGrid& equipment = Page().zgMachineElectron();
    TypeInCell(equipment, 0, u"Quantity", u"10"_s);
    TypeInCell(equipment, 0, u"YZFeeRate", u"1"_s);
    EXPECT_EQ(CellText(equipment, 0, u"EquipmentFee").toDouble(), 8686);
    EXPECT_EQ(UndoCaption(), u"修改设备\"运杂费费率(%)\"为1"_s);

    Bill().Parent()->MakeCurrent();
    EXPECT_FALSE(Page().ShowsEquipment());
    Bill().MakeCurrent();
    // Selecting the parent has left the equipment. This command shows it again and adds a row
    // named after the bill.
    Run(u"actnAutoCreateEquipment");
    EXPECT_TRUE(Page().ShowsEquipment());
    EXPECT_EQ(CellText(equipment, 1, u"Name"), u"挖土方"_s);
}

TEST_F(RationsPage, OptionsAndTheAssistantFollowTheCommands)
{
    AddRation(u"1-1-9-2"_s);
    AddRation(u"2-1-4-1"_s);
    Run(u"actnShowRationDetail");
    EXPECT_EQ(CellText(Grid(), 0, u"LabourFee").toDouble(), 680);

    Run(u"actnLocateRation");
    EXPECT_EQ(View<TfrmRationAssistant>().SelectedCode(), u"2-1-4-1"_s);
    ClickCell(Grid(), 0, u"Code");
    EXPECT_EQ(View<TfrmRationAssistant>().SelectedCode(), u"1-1-9-2"_s);

    GetConfigInfo().SetFocusFeeKind(true);
    TypeInCell(Grid(), 0, u"Quantity", u"1"_s);
    // With this setting on, the cursor goes to the fee kind of the same row after a quantity,
    // where it otherwise goes down a row.
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), 0, u"FeeKindName"));
}

TEST_F(RationsPage, AParentListsTheRationsBelowItWhileTheyAreGathered)
{
    AddRation(u"1-1-9-2"_s);
    AddBill(u"挖石方"_s);
    AddRation(u"2-1-4-1"_s);
    Bill().Parent()->MakeCurrent();
    // A parent has no rations of its own, so its grid stays empty until gathering is switched on.
    EXPECT_EQ(RowCount(), 0);

    Run(u"actnGatherRations");
    EXPECT_TRUE(Commands().Action(u"actnGatherRations")->isChecked());
    EXPECT_THAT(Column(Grid(), u"Code", RowCount()), ElementsAre(u"1-1-9-2"_s, u"2-1-4-1"_s));
    Run(u"actnGatherRations");
    EXPECT_EQ(RowCount(), 0);
}

} // namespace
} // namespace kovalt
