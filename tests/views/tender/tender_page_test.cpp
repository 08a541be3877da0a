/*
 * Tests the tender page of the example project from typed targets and coefficients to the bid in
 * the main window. Each test acts through the grid, a dialog or a command, then compares the bill
 * records, the project properties and the displayed texts. Dialog handlers are registered before
 * the command that opens the dialog, and expected messages before the click that raises them. A
 * second fixture opens a budget project, where the page and its commands must be absent.
 */
#include "views/tender/tender_view.h"

#include "model/bills/bills_data.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "support/printers.h"
#include "views/tender/adjust_xs_dialog.h"
#include "views/tender/coefficient_edit.h"
#include "views/tender/fee_tender_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace kovalt {
namespace {

class TenderPage : public AppFixture
{
protected:
    void SetUp() override
    {
        OpenExample();
        Run(u"actnShowTender");
    }

    TKvTenderView& Page() const { return View<TKvTenderView>(); }
    TWQGrid& Grid() const { return Page().zgTenderBills(); }
    // Pending events run first, so the label already reflects the last command when it is read.
    QString BidText() const
    {
        Settle();
        return Child<QLabel>(MainWindow(), u"xbTenderTotalPrice"_s).text();
    }
    // The row is an index into the tree's node list. The tests use the same number as a grid row,
    // so both have to count the bills alike.
    const TKvBillsRecord& BillAt(int row) const
    {
        const int id = Project().BillsTree().Nodes()[static_cast<std::size_t>(row)]->ID();
        return *Project().BillsTree().FindItem(id)->GetRecord();
    }
    static void SetEdit(const QWidget& dialog, const QString& name, const QString& text)
    {
        Child<CoefficientEdit>(dialog, name).SetText(text);
    }
};

TEST_F(TenderPage, ReverseTargetOnTheChaptersGivesTheBid)
{
    EXPECT_EQ(BidText(), u"调价：0 元"_s);
    // Taken before the tender, to prove at the end that reversing to a target changes the tender
    // price and leaves the budget alone.
    const Currency budget = Project().BillsData().GetProjectTotal();
    TypeInCell(Grid(), 0, u"TenderTargetPrice", u"21128831"_s);
    Run(u"actnReverseTender");

    EXPECT_EQ(BillAt(0).TenderTotalPrice(), 21128831_yuan);
    EXPECT_EQ(CellText(Grid(), 0, u"TenderTotalPrice"), u"21,128,831"_s);
    EXPECT_NE(BidText(), u"调价：0 元"_s);
    EXPECT_EQ(Project().BillsData().GetProjectTotal(), budget);

    Run(u"actnUndo");
    EXPECT_EQ(BidText(), u"调价：0 元"_s);
}

TEST_F(TenderPage, BatchCoefficientsGoToTheTickedBranch)
{
    const int chapter = 1; // 清单 第100章, whose children are ticked with it
    ClickCell(Grid(), chapter, u"Ticked");
    // The child reads True after this second click, so the pair counts as one change and not as a
    // tick and its removal.
    ClickCell(Grid(), chapter, u"Ticked");
    EXPECT_EQ(CellText(Grid(), chapter + 1, u"Ticked"), u"True"_s);

    OnDialog<TKvInputAdjustXSDialog>([](TKvInputAdjustXSDialog& dialog) {
        SetEdit(dialog, u"edtLabour"_s, u"1.05"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnSetXSInBatches");

    // Only labour was filled in, so material must stay out of the tender. Row 0 lies outside the
    // ticked branch and must keep a null coefficient, not a 1.
    EXPECT_EQ(BillAt(chapter + 1).XS_Labour(), 1.05);
    EXPECT_FALSE(BillAt(chapter + 1).IsTender_Material());
    EXPECT_TRUE(BillAt(0).IsNull(TKvBillsRecord::Col::XS_Labour));
}

TEST_F(TenderPage, RateCoefficientThatIsNoNumberKeepsTheDialogOpen)
{
    OnDialog<TSetFeeTenderForm>([this](TSetFeeTenderForm& dialog) {
        // A lone point is made of characters a number may have, yet it is no number, so the check
        // on OK has to catch it.
        SetEdit(dialog, u"edtFeeTenderXS"_s, u"."_s);
        ExpectHint(u"此处只能输入数值或计算式"_s);
        ExpectWarning(u"费率调整系数不是有效的数值，请重新输入。"_s);
        ClickButton(dialog, u"确定"_s);
        EXPECT_TRUE(dialog.isVisible());
        SetEdit(dialog, u"edtFeeTenderXS"_s, u"0.9"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnSetFeeAndPriceXS");

    EXPECT_EQ(Project().Property().GetFeeTenderXS(), 0.9);
    // The box shows two decimals, 0.90, while the property holds 0.9.
    EXPECT_EQ(Child<QLineEdit>(Page(), u"edtFeeTenderXS"_s).text(), u"0.90"_s);
}

// Typed key by key: a formula is worked out, and a text that is no figure gives the box back the figure it held.
TEST_F(TenderPage, CoefficientsAndTargetsAreTheFiguresTyped)
{
    OnDialog<TSetFeeTenderForm>([this](TSetFeeTenderForm& dialog) {
        for (const auto& [name, typed] :
             {std::pair(u"edtFeeTenderXS"_s, u"1.1*0.9"_s), std::pair(u"edtGLJPriceXS"_s, u"2x"_s)}) {
            auto& edit = Child<CoefficientEdit>(dialog, name);
            Focus(edit);
            // With the old figure selected, the typed text replaces it instead of being inserted
            // into it.
            edit.selectAll();
            Type(typed);
        }
        // Only 2x is no figure, so one hint is expected. No warning follows, because that box
        // falls back to the 1 it held and the dialog can close.
        ExpectHint(u"此处只能输入数值或计算式"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnSetFeeAndPriceXS");
    EXPECT_EQ(Project().Property().GetFeeTenderXS(), 0.99);
    EXPECT_EQ(Project().Property().GetGLJPriceXS(), 1);

    TypeInCell(Grid(), 0, u"TenderTargetPrice", u"80000*0.9"_s);
    // The formula 80000*0.9 is stored as its result, 72000.
    EXPECT_EQ(BillAt(0).TenderTargetPrice(), 72000);
}

TEST_F(TenderPage, MainWindowCommandsWorkFromAnotherPage)
{
    // Leaves the tender page, so the commands below cannot depend on its being in front.
    Run(u"actnShowBills");

    OnDialog<TKvInputAdjustXSDialog>([](TKvInputAdjustXSDialog& dialog) {
        // With all bills chosen no branch needs a tick, and even row 0 gets the coefficient.
        Child<QCheckBox>(dialog, u"chkAllBills"_s).setChecked(true);
        SetEdit(dialog, u"edtLabour"_s, u"1.05"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnTenderBatchSetup");
    EXPECT_EQ(BillAt(0).XS_Labour(), 1.05);

    const Currency budget = Project().BillsData().GetProjectTotal();
    // Half the resource prices should outweigh 5 % more labour, so the bid is expected between
    // zero and the budget. The exact sum is not fixed here.
    Project().Property().SetGLJPriceXS(0.5);
    Run(u"actnPerformTender");
    EXPECT_GT(BillAt(0).TenderTotalPrice(), Currency{});
    EXPECT_LT(BillAt(0).TenderTotalPrice(), budget);
    EXPECT_NE(BidText(), u"调价：0 元"_s);
}

// Does not derive from TenderPage, whose SetUp runs the very command that a budget project must
// not offer.
class BudgetWindow : public AppFixture
{};

TEST_F(BudgetWindow, HasNoTenderPage)
{
    OpenExample(ProjectType::Budget);
    EXPECT_EQ(Frame().View<TKvTenderView>(), nullptr);
    Settle();
    for (const QStringView id : {u"actnShowTender", u"actnTenderBatchSetup", u"actnPerformTender"})
        EXPECT_FALSE(Commands().Action(id)->isVisible()) << qPrintable(id.toString());
}

} // namespace
} // namespace kovalt
