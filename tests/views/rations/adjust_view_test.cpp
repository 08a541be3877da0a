/*
 * Works the adjustment pane of the rations page by mouse, keyboard and command, and checks what an
 * adjustment does to the current ration. A test adds a ration by its code, then changes a figure
 * on one of the pane's tabs, in the resource lines or in the drawing quantities. The effect is
 * mostly read back from the resource lines, looked up by code, and from the undo caption, which
 * tells whether a step was made. Dialogs, hints and warnings have to be announced before the
 * action that raises them.
 */
#include "model/resources/project_glj.h"
#include "rations_page_fixture.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/adjust/factor_popup.h"
#include "views/rations/adjust/select_bills_dialog.h"
#include "views/rations/adjust/structure_kind_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTest>

namespace kovalt {
namespace {

using testing::ElementsAre;

class AdjustPane : public RationsPage
{
protected:
    // The base constructor has already made the project and its bill, so the command finds a page
    // to act on and the pane is open before a test body starts.
    AdjustPane() { Run(u"actnShowRationAdjust"); }

    void OpenTab(const QString& caption)
    {
        // The tab is found by its caption and clicked at its centre. A caption that matches no tab
        // clicks nothing, and the test goes on with the tab that was open.
        auto& tabs = Child<QTabBar>(Page().AdjustView());
        for (int index = 0; index < tabs.count(); ++index) {
            if (tabs.tabText(index) == caption)
                QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
        }
        Settle();
    }

    TWQGrid& Lines() const { return Grid(u"zgGLJAdjust"_s); }
    // Looked up afresh on every call, because adding, deleting or replacing a resource can shift
    // the rows. A code without a line gives -1.
    int LineOf(const QString& code) const { return FindRow(Lines(), u"Code", code); }
    double Consumption(const QString& code) const { return CellText(Lines(), LineOf(code), u"Quantity").toDouble(); }
};

TEST_F(AdjustPane, AMixKeepsAddingUpToAHundred)
{
    AddRation(u"2-1-4-1"_s);
    OpenTab(u"稳定土"_s);
    TWQGrid& mix = Grid(u"zgPBAdjust"_s);
    // The second row takes up the difference and the third stays: 10 less fly ash lifts lime from
    // 5 to 15, and 5 + 15 + 80 is 100. The next entry, 6, takes 1 back from lime, leaving 14.
    TypeInCell(mix, 0, u"Proportion", u"5"_s); // the library has 15 of fly ash and 5 of lime
    const QStringList before = Column(mix, u"Proportion", 3);
    EXPECT_THAT(before, ElementsAre(u"5"_s, u"15"_s, u"80"_s));
    TypeInCell(mix, 0, u"Proportion", u"6"_s);
    EXPECT_THAT(Column(mix, u"Proportion", 3), ElementsAre(u"6"_s, u"14"_s, u"80"_s));
    // The factor is measured against the library's 15 and not against the 5 typed before it, so
    // repeated entries do not compound.
    EXPECT_EQ(Consumption(u"5501009"_s), 25.6); // 64 × 6 / 15
    EXPECT_EQ(UndoCaption(), u"修改配比\"调整配合比\"为6"_s);
    // One undo goes back to the entry of 5, not to the library's mix: the two entries are separate
    // steps.
    Run(u"actnUndo");
    EXPECT_EQ(Column(mix, u"Proportion", 3), before);
}

TEST_F(AdjustPane, AnEntryThatWouldTakeAResourceBelowNothingIsRefused)
{
    AddRation(u"2-1-4-1"_s); // 粉煤灰 15, 熟石灰 5, 碎石 80
    OpenTab(u"稳定土"_s);
    TWQGrid& mix = Grid(u"zgPBAdjust"_s);
    const QStringList shares = Column(mix, u"Proportion", 3);
    const QString step = UndoCaption();
    const QString total = TotalText();
    // The first entry breaks its own range. The second lies within it but leaves too little for
    // the row that balances the mix, hence the other message.
    const std::pair<QString, QString> refusals[] = {
        {u"150"_s, u"[粉煤灰]的配合比应在0到100之间。"_s},
        {u"30"_s, u"将[粉煤灰]的配合比改为30会使[熟石灰]的配合比成为-10"_s}, // 100 − (30 + 80)
    };
    for (const auto& [typed, warning] : refusals) {
        ExpectWarning(warning);
        TypeInCell(mix, 0, u"Proportion", typed);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Column(mix, u"Proportion", 3), shares);
        EXPECT_EQ(Consumption(u"5503003"_s), 21.6);
        EXPECT_EQ(UndoCaption(), step);
        EXPECT_EQ(TotalText(), total);
    }

    AddRation(u"1-1-6-2"_s); // 人工 146, and 6 more for each 10 m beyond 20 m
    OpenTab(u"辅助定额"_s);
    TWQGrid& distance = Grid(u"zgFZAdjust"_s);
    const QString added = UndoCaption();
    // From 20 m to -1000 m is (-1000 - 20) / 10 = -102 steps of 6, and 146 - 612 = -466.
    ExpectWarning(u"将辅助定额“运距m”改为-1000会使[人工]的消耗量成为-466，消耗量不能为负数，已恢复原值。"_s);
    TypeInCell(distance, 0, u"NewValue", u"-1000"_s);
    Key(Qt::Key_Escape);
    EXPECT_EQ(CellText(distance, 0, u"NewValue").toDouble(), 20);
    EXPECT_EQ(Consumption(u"1001001"_s), 146);
    EXPECT_EQ(UndoCaption(), added);
    // A distance below the base of 20 m is accepted as long as the consumption stays above zero,
    // so the refusal above is about the result and not about the distance being short.
    TypeInCell(distance, 0, u"NewValue", u"10"_s);
    EXPECT_EQ(Consumption(u"1001001"_s), 140); // a shorter haul, 146 − 6
}

TEST_F(AdjustPane, ADistanceChoosesItsVariant)
{
    AddRation(u"1-1-11-3"_s);
    OpenTab(u"辅助定额"_s);
    TWQGrid& variants = Grid(u"zgMinorRations"_s);
    TypeInCell(Grid(u"zgFZAdjust"_s), 0, u"NewValue", u"8"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Name"), u"15t以内自卸汽车运土8km"_s);
    // The variants exclude each other: ticking one clears the other, in both directions.
    Toggle(variants, 1, u"Selected");
    EXPECT_THAT(Column(variants, u"Selected", 2), ElementsAre(u"False"_s, u"True"_s));
    Toggle(variants, 0, u"Selected");
    EXPECT_THAT(Column(variants, u"Selected", 2), ElementsAre(u"True"_s, u"False"_s));

    // One command drops the typed distance and the chosen variant together, as a single undo step.
    Run(u"actnRestoreRation");
    EXPECT_EQ(UndoCaption(), u"清空定额调整"_s);
    EXPECT_EQ(Consumption(u"8007017"_s), 5);
}

TEST_F(AdjustPane, ConditionsAndOwnFactorsScaleTheLines)
{
    // With no ration to adjust, the click leaves the pane on the lines, which is why the same tab
    // is opened again once a ration is there.
    OpenTab(u"附注条件"_s);
    EXPECT_EQ(Page().AdjustView().Page(), AdjustPage::Lines);
    AddRation(u"1-1-9-2"_s);
    OpenTab(u"附注条件"_s);
    TWQGrid& conditions = Grid(u"zgXSAdjust"_s);
    Toggle(conditions, FindRow(conditions, u"Name", u"挖湿土"_s), u"Selected");
    EXPECT_EQ(Consumption(u"8001027"_s), 2.3);

    const int own = FindRow(conditions, u"Name", u"自定义系数"_s);
    ClickCell(conditions, own, u"Content");
    Key(Qt::Key_F2);
    ASSERT_TRUE(Child<FactorPopup>(conditions).IsPopupOpen());
    Key(Qt::Key_A, Qt::ControlModifier);
    // The ideographic full stop is read as a decimal point and the product is worked out: 0.6 × 2
    // = 1.2, applied to labour, material and machines alike.
    Type(u"0。6*2"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(CellText(conditions, own, u"Content"), u"人工×1.2; 材料×1.2; 机械×1.2"_s);
    // Factors multiply: the 2.3 reached by the wet soil condition × 1.2 = 2.76.
    EXPECT_EQ(Consumption(u"8001027"_s), 2.76);

    Key(Qt::Key_Up);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    // Emptying the factor also unticks its row. The consumption returns to 2.3 because the wet
    // soil condition still holds.
    EXPECT_EQ(CellText(conditions, own, u"Selected"), u"False"_s);
    EXPECT_EQ(Consumption(u"8001027"_s), 2.3);
}

TEST_F(AdjustPane, OnlyAsphaltHasAnOilStoneRatio)
{
    // The grid can be found while it is hidden. Its visibility follows the current ration, so one
    // reference serves the whole test.
    TWQGrid& ratio = Grid(u"zgYSRate"_s);
    AddRation(u"1-1-9-2"_s);
    EXPECT_FALSE(ratio.isVisible());
    AddRation(u"2-2-11-1"_s);
    ASSERT_TRUE(ratio.isVisible());
    TypeInCell(ratio, 0, u"YSRate", u"9"_s);
    EXPECT_EQ(Consumption(u"3001001"_s), 212);
    ClickCell(Grid(), 0, u"Code");
    EXPECT_FALSE(ratio.isVisible());
}

TEST_F(AdjustPane, LinesAreTypedAddedAndDeleted)
{
    AddRation(u"1-1-9-2"_s);
    TypeInCell(Lines(), 0, u"CustomQuantity", u"4"_s);
    EXPECT_EQ(Consumption(u"1001001"_s), 4);
    EXPECT_EQ(Lines().Selection().Current(), CellOf(Lines(), 1, u"CustomQuantity"));
    TypeInCell(Lines(), 1, u"BudgetPrice", u"1"_s);
    // The price typed on the second line has left no step: the caption still names the quantity
    // typed before it.
    EXPECT_EQ(UndoCaption(), u"修改工料机\"自定消耗\"为4"_s);

    ClickCell(Lines(), 1, u"Code");
    Run(u"actnDelete");
    // Deleting a line that came with the ration keeps the row and sets its consumption to 0. The
    // line added by hand further down disappears altogether.
    EXPECT_GE(LineOf(u"8001027"_s), 0);
    EXPECT_EQ(Consumption(u"8001027"_s), 0);

    OnPicker(u"5509001"_s);
    Run(u"actnAdd");
    ClickCell(Lines(), LineOf(u"5509001"_s), u"Code");
    Run(u"actnGridDelete");
    EXPECT_EQ(UndoCaption(), u"删除工料机\"5509001\""_s);
    EXPECT_EQ(LineOf(u"5509001"_s), -1);
}

// Typed key by key, a line's figure is the one meant: 2^3 is 8, never 23.
TEST_F(AdjustPane, LineFiguresAreWorkedOutOrRefusedWhole)
{
    AddRation(u"4-6-2-2"_s);
    const int labour = LineOf(u"1001001"_s);
    TypeInCell(Lines(), labour, u"CustomQuantity", u"2^3"_s);
    EXPECT_EQ(Consumption(u"1001001"_s), 8);
    EXPECT_EQ(UndoCaption(), u"修改工料机\"自定消耗\"为8"_s);
    const int cement = LineOf(u"5509001"_s);
    TypeInCell(Lines(), cement, u"BudgetPrice", u"100*1.1"_s);
    // The price is kept with the project's resource, so it is checked there and not in the line.
    EXPECT_EQ(Project().ProjectGLJ().FindByCode(u"5509001"_s)->BudgetPrice(), 110_yuan);

    ExpectHint(u"此处只能输入数值或计算式"_s);
    // The unfinished division is refused whole: the line keeps 8 and does not take the 6 in front
    // of the sign.
    TypeInCell(Lines(), labour, u"CustomQuantity", u"6/"_s);
    EXPECT_EQ(Consumption(u"1001001"_s), 8);
}

TEST_F(AdjustPane, AParameterIsTheFigureTyped)
{
    AddRation(u"1-1-11-3"_s);
    OpenTab(u"辅助定额"_s);
    TypeInCell(Grid(u"zgFZAdjust"_s), 0, u"NewValue", u"2*4"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Name"), u"15t以内自卸汽车运土8km"_s);
    ExpectHint(u"数值超出范围。"_s);
    // 10^300 still fits a double, so it is the range and not the arithmetic that refuses it.
    TypeInCell(Grid(u"zgFZAdjust"_s), 0, u"NewValue", u"10^300"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Name"), u"15t以内自卸汽车运土8km"_s);
}

TEST_F(AdjustPane, AMixIsReplacedHereOrInChosenBills)
{
    AddRation(u"4-6-2-2"_s);
    // Kept because the next bill and its ration become current, and the first ration has to be
    // checked later.
    const int firstId = Rations().CurrentRationID();
    const int secondBill = AddBill(u"桥台"_s);
    AddRation(u"4-6-2-2"_s);
    ClickCell(Lines(), LineOf(u"1503033"_s), u"Code");
    EXPECT_EQ(Caption(u"actnReplaceGLJ"), u"替换混凝土..."_s);

    OnPicker(u"1503034"_s);
    OnDialog<TSelectBillsFrm>([&](TSelectBillsFrm& dialog) {
        TWQGrid& bills = Child<TWQGrid>(dialog);
        // A single tick higher up takes in the bills beneath it: both come back as chosen, while
        // their parent does not.
        Toggle(bills, 1, u"Ticked");
        EXPECT_THAT(dialog.ChosenBills(), testing::IsSupersetOf({Bill().ID(), secondBill}));
        EXPECT_THAT(dialog.ChosenBills(), testing::Not(testing::Contains(Bill().Parent()->ID())));
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchReplaceGLJ");
    EXPECT_EQ(UndoCaption(), u"批量替换工料机"_s);
    EXPECT_EQ(Consumption(u"1503034"_s), 10.2);
    // The current ration belongs to the second bill, so this looks at the first one to show that
    // the replacement reached both.
    EXPECT_TRUE(Rations().FindRation(firstId)->AdjustState().contains(u"普C30-32.5-4"_s));

    ClickCell(Lines(), LineOf(u"1503034"_s), u"Code");
    ExpectQuestion(u"请先调整厚度，再替换商品砼。确定要继续吗？"_s, Answer::Yes);
    OnPicker(u"1601030"_s);
    OnDialog<TKvStructureIIISelectForm>([](QDialog& dialog) {
        ClickButton(dialog, u"(17) 构造物Ⅲ(除桥以外)"_s);
        ClickButton(dialog, u"是"_s);
    });
    Run(u"actnReplaceOutConcrete");
    EXPECT_EQ(Consumption(u"1601030"_s), 10.2);
    // Column 0 is addressed by number, and the y of the code cell in the same line supplies the
    // row.
    EXPECT_EQ(Lines().GetCellText({0, CellOf(Lines(), LineOf(u"1601030"_s), u"Code").y()}), u"S"_s);
    EXPECT_EQ(Rations().CurrentRation()->GetFeeKind(), 17);
    // Unlike the batch replacement, this one concerns the current ration alone: the first keeps
    // its fee kind.
    EXPECT_EQ(Rations().FindRation(firstId)->GetFeeKind(), 8);
}

TEST_F(AdjustPane, DrawingQuantitiesFillTheBillAndItsRations)
{
    AddRation(u"1-1-9-2"_s);
    AddRation(u"1-1-11-3"_s);
    ClickCell(Grid(), 0, u"Code");
    ClickButton(Page(), u"图纸工程量"_s);
    TWQGrid& drawings = Grid(u"zgDrawingQuantity"_s);
    ExpectWarning(u"输入的计算式不正确！"_s);
    drawings.GetCellAt(CellOf(drawings, 0, u"DQuantity1")).SetValueText(u"3米"_s);
    EXPECT_FALSE(IsEnabled(u"actnFillCurRationQty"));

    TypeInCell(drawings, 0, u"Units", u"m3"_s);
    TypeInCell(drawings, 0, u"DQuantity1", u"30*100"_s);
    ClickCell(drawings, 0, u"DQuantity1");
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The copy carries the expression and not the 3000 it comes to.
    EXPECT_EQ(QApplication::clipboard()->text(), u"30*100\r\n"_s);

    // 3000 m3 is 3 in units of 1000 m3, which the fill writes to the first ration. The adding then
    // lands on the second, 2 + 3 = 5, so filling moves on by a row. The bill counts in m3: 2000 +
    // 3000 = 5000.
    ClickButton(Page(), u"填定额量"_s);
    ClickButton(Page(), u"加定额量"_s);
    EXPECT_EQ(CellText(Grid(), 0, u"Quantity").toDouble(), 3);
    EXPECT_EQ(CellText(Grid(), 1, u"Quantity").toDouble(), 5);
    ClickButton(Page(), u"加清单量"_s);
    EXPECT_EQ(Bill().Record().Quantity(), 5000);
    EXPECT_EQ(UndoCaption(), u"加清单量"_s);
}

} // namespace
} // namespace kovalt
