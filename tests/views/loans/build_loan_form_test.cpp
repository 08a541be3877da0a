/*
 * Drives the loan dialog through its own widgets, then checks the interest bill and the loan
 * tables it leaves in the project. A test hands its steps to OnDialog before it runs
 * actnBuildLoan, because the steps act on the dialog that the action opens. Inside, the bank grid
 * leads: the years typed for a bank make the rows of the years grid, whose shares and rates give
 * the interest, and 确定 turns the result into bills. In the expected figures a year's own drawing
 * bears interest for half the year, while earlier drawings and their interest count in full.
 */
#include "views/loans/build_loan_form.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/loans/build_loan.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_properties.h"
#include "shell/app_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace kovalt {
namespace {

class LoanDialog : public AppFixture
{
protected:
    // The action is disabled on bills such as the building works, so the interest bill has to be
    // current before a test can run it.
    void SetUp() override
    {
        NewProject(ProjectType::Budget);
        InterestBill().MakeCurrent();
    }

    // Looks the bill up on each call, so no test holds a reference across a rebuild or an undo of
    // the bills. The bill must exist, since the result of the search is dereferenced.
    TKvBillsItem& InterestBill() const { return *Project().BillsTree().FindItem(FixedBill::LoanInterest); }

    /// Presses Enter on the cell and gives the cell that the grid went to.
    static QPoint EnterFrom(TWQGrid& grid, int row, QStringView field)
    {
        // The key press goes to whatever has the focus, so the grid takes it before the cell is
        // chosen.
        Focus(grid);
        grid.Selection().SetCurrent(CellOf(grid, row, field));
        Key(Qt::Key_Return);
        // Read from the same grid that was entered: if Enter moved the focus to another grid, this
        // still gives the cell left current here.
        return grid.Selection().Current();
    }
    // Aims at a fixed point rather than at a cell, because a bank without years gives no row to
    // aim at.
    static void PressOn(TWQGrid& grid) { QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, {5, 5}); }

    /// Lends in the fixed-amount mode, all of it in one year.
    static void LendForAYear(TBuildLoanForm& form, int row, const QString& amount, const QString& rate)
    {
        // The order counts: row 0 of the years grid exists only once the number of years is
        // entered. With all of it drawn in one year, the interest is half the amount times the
        // rate, so 1,000,000 at 6 % gives 500,000 × 0.06 = 30,000.
        TypeInCell(form.zgProjInfo(), row, u"BankMoney", amount);
        TypeInCell(form.zgProjInfo(), row, u"Years", u"1"_s);
        TypeInCell(form.zgYearLoan(), 0, u"YearProportion", u"100"_s);
        TypeInCell(form.zgYearLoan(), 0, u"InterestRate", rate);
    }
};

// A plain UTF-16 literal can be constexpr; the tests turn it into a QString where they compare it.
constexpr auto kYearHint = u"在计息年单元格回车，生成贷款明细";

TEST_F(LoanDialog, IsOfferedOnTheInterestBillAlone)
{
    // SetUp left the interest bill current, so the action starts enabled and the move to another
    // bill has to disable it.
    EXPECT_TRUE(IsEnabled(u"actnBuildLoan"));
    Project().BillsTree().FindItem(FixedBill::BuildingWorks)->MakeCurrent();
    EXPECT_FALSE(IsEnabled(u"actnBuildLoan"));
}

TEST_F(LoanDialog, FixedAmountsBecomeBills)
{
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        form.ChooseMode(1);
        TypeInCell(form.zgProjInfo(), 0, u"BankMoney", u"1000000"_s);
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"2"_s);
        for (const auto& [row, share] : {std::pair{0, u"40"_s}, {1, u"60"_s}}) {
            TypeInCell(form.zgYearLoan(), row, u"YearProportion", share);
            TypeInCell(form.zgYearLoan(), row, u"InterestRate", u"5"_s);
        }
        // The first year draws 400,000, and half of it at 5 % gives 10,000. The second draws
        // 600,000 and bears (400,000 + 10,000 + 300,000) × 0.05 = 35,500, so the first year's
        // interest bears interest too.
        EXPECT_EQ(CellText(form.zgYearLoan(), 0, u"Interest"), u"10000"_s);
        EXPECT_EQ(CellText(form.zgYearLoan(), 1, u"Interest"), u"35500"_s);
        // The label text ends in a space, which is part of the comparison.
        EXPECT_EQ(form.pnlTotleInterest().text(), u"利息合计(元)：45500 "_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 45500_yuan);
    // One bank makes one bill, and its two years make two bills below that. The assertion stops
    // the test before FirstChild() is dereferenced on an empty bill.
    ASSERT_EQ(InterestBill().Children().size(), 1u);
    EXPECT_EQ(InterestBill().FirstChild()->Children().size(), 2u);
}

// Lent in fixed amounts, the loan total is what the banks lend, however the base would have worked it out; the
// window shows it when it opens in that mode, as a section read from a package does.
TEST_F(LoanDialog, TheLoanTotalOfFixedAmountsIsWhatTheBanksLend)
{
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        form.ChooseMode(1);
        ClickButton(form, u"新建贷款"_s);
        TypeInCell(form.zgProjInfo(), 0, u"BankMoney", u"1000000"_s);
        TypeInCell(form.zgProjInfo(), 1, u"BankMoney", u"250000.5"_s);
        EXPECT_EQ(form.lblExp().text(), u"1250000.5"_s);
        // Ticking the box changes how the base is worked out, so a total still taken from the base
        // would move here. The sum of the banks, 1,000,000 + 250,000.5, must stay.
        QTest::mouseClick(&Child<QCheckBox>(form, u"chkDynamic"_s), Qt::LeftButton);
        EXPECT_EQ(form.lblExp().text(), u"1250000.5"_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    // Nothing is typed in this second dialog, so the total can only come from the stored banks as
    // the window opens.
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        EXPECT_EQ(form.lblExp().text(), u"1250000.5"_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
}

TEST_F(LoanDialog, UndoAfterOkTakesBackTheLoansWithTheirBills)
{
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        form.ChooseMode(1);
        LendForAYear(form, 0, u"1000000"_s, u"6"_s);
        ClickButton(form, u"新建贷款"_s);
        LendForAYear(form, 1, u"2000000"_s, u"5"_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    // The first bank bears 500,000 × 0.06 = 30,000 and the second 1,000,000 × 0.05 = 50,000.
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 80000_yuan);

    // Does not rely on where the last OK left the current bill, since the action needs this one.
    InterestBill().MakeCurrent();
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        // The button deletes the current bank, so the click on row 1 picks the second one; the
        // first bank's 30,000 is what remains.
        ClickCell(form.zgProjInfo(), 1, u"ProjName");
        ExpectQuestion(u"确定要删除当前贷款信息吗？"_s, Answer::Ok);
        ClickButton(form, u"删除贷款"_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 30000_yuan);

    // A single undo has to bring back both the bill total and the deleted loan record, which the
    // reopened dialog then shows.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 80000_yuan);
    InterestBill().MakeCurrent();
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        EXPECT_EQ(CellText(form.zgProjInfo(), 1, u"BankMoney"), u"2000000"_s);
        // The label adds up the years of the current bank, here the first, and not of both banks;
        // the bill holds the 80,000.
        EXPECT_EQ(form.pnlTotleInterest().text(), u"利息合计(元)：30000 "_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    // Confirming without a change rebuilds the bills in place: two banks still give two children,
    // not four.
    EXPECT_EQ(InterestBill().Children().size(), 2u);
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 80000_yuan);
}

// 1,000,000 % on 200,000 a year: the third year's interest would be about 10^17, which no amount holds.
TEST_F(LoanDialog, ARateWhoseInterestCannotBeHeldKeepsTheOldOne)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        form.ChooseMode(1);
        TypeInCell(form.zgProjInfo(), 0, u"BankMoney", u"1000000"_s);
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"3"_s);
        for (const int row : {0, 1, 2})
            TypeInCell(form.zgYearLoan(), row, u"YearProportion", u"20"_s);
        // The rate multiplies by 10,000. The first year gives 100,000 × 10,000 = 10^9, the second
        // (200,000 + 10^9 + 100,000) × 10,000 = 10,003,000,000,000, and together they make the
        // 10,004,000,000,000 expected below.
        TypeInCell(form.zgYearLoan(), 0, u"InterestRate", u"1000000"_s);
        TypeInCell(form.zgYearLoan(), 1, u"InterestRate", u"1000000"_s);
        ExpectError(u"数值超出范围。"_s);
        TypeInCell(form.zgYearLoan(), 2, u"InterestRate", u"1000000"_s);
        // The third year had no rate before, so the old value that comes back is an empty cell,
        // and the year adds nothing to the total.
        EXPECT_EQ(CellText(form.zgYearLoan(), 2, u"InterestRate"), QString());
        EXPECT_EQ(form.pnlTotleInterest().text(), u"利息合计(元)：10004000000000 "_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 10004000000000_yuan);
}

TEST_F(LoanDialog, EnterWalksTheFiguresOfABankAndOfItsYears)
{
    OnDialog<TBuildLoanForm>([](TBuildLoanForm& form) {
        form.ChooseMode(1);
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"2"_s);
        // One press of Enter: the cell it starts from and the cell that must be current in the
        // same grid afterwards.
        struct Step
        {
            TWQGrid& grid;
            int row;
            QStringView from;
            int toRow;
            QStringView to;
        };
        // Covers the turns as well as the plain moves. The last figure of a year leads to the
        // first figure of the next year, while Years in the bank grid and the rate of the last
        // year have no further cell in their grid and stay.
        const Step steps[] = {
            {form.zgProjInfo(), 0, u"ProjName", 0, u"BankProportion"},
            {form.zgProjInfo(), 0, u"BankProportion", 0, u"BankMoney"},
            {form.zgProjInfo(), 0, u"BankMoney", 0, u"Years"},
            {form.zgProjInfo(), 0, u"Years", 0, u"Years"},
            {form.zgYearLoan(), 0, u"YearProportion", 0, u"Principal"},
            {form.zgYearLoan(), 0, u"Principal", 0, u"InterestRate"},
            {form.zgYearLoan(), 0, u"InterestRate", 1, u"YearProportion"},
            {form.zgYearLoan(), 1, u"InterestRate", 1, u"InterestRate"},
        };
        for (const Step& step : steps)
            EXPECT_EQ(EnterFrom(step.grid, step.row, step.from), CellOf(step.grid, step.toRow, step.to))
                << qPrintable(step.from.toString());
        EXPECT_TRUE(form.isVisible()); // Enter in a grid is no OK

        // Figures typed on the way are kept: 40 % of 1,000,000 at 5 % gives 10,000 of interest.
        TypeInCell(form.zgProjInfo(), 0, u"BankMoney", u"1000000"_s);
        TWQGrid& years = form.zgYearLoan();
        Focus(years);
        years.Selection().SetCurrent(CellOf(years, 0, u"YearProportion"));
        Type(u"40"_s);
        // Enter both stores the typed figure and moves on, so the principal is already worked out
        // when the next cell is reached.
        Key(Qt::Key_Return);
        EXPECT_EQ(CellText(years, 0, u"Principal"), u"400000"_s);
        // Passes over the principal without typing, which must leave it at 400,000 and lead to the
        // rate.
        Key(Qt::Key_Return);
        Type(u"5"_s);
        Key(Qt::Key_Return);
        EXPECT_EQ(CellText(years, 0, u"Interest"), u"10000"_s);
        EXPECT_EQ(years.Selection().Current(), CellOf(years, 1, u"YearProportion"));
    });
    Run(u"actnBuildLoan");
}

TEST_F(LoanDialog, YearHintShowsOnlyWhileTheBankHasNoYears)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        TWQGrid& years = form.zgYearLoan();
        PressOn(years);
        EXPECT_EQ(years.toolTip(), QString::fromUtf16(kYearHint));

        // Enter on the years makes them, the hint has done its work, and the first year waits for its figures.
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"2"_s);
        // Read before the next press: the hint has to go as soon as the years exist. The press
        // after it shows that a click does not bring it back.
        EXPECT_EQ(years.toolTip(), QString());
        EXPECT_TRUE(years.hasFocus());
        EXPECT_EQ(years.Selection().Current(), CellOf(years, 0, u"YearName"));
        PressOn(years);
        EXPECT_EQ(years.toolTip(), QString());

        // Two years exist by now and would be lost, so the change is asked about first. Zero years
        // leaves the bank without rows, the state in which a press sets the hint again.
        ExpectQuestion(u"确定要重新设置计息年吗？系统将会清空本项贷款的旧贷款明细信息。"_s, Answer::Yes);
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"0"_s);
        PressOn(years);
        EXPECT_EQ(years.toolTip(), QString::fromUtf16(kYearHint));
    });
    Run(u"actnBuildLoan");
}

// The last bank gone, the default bank lends by the base proportion of the total: the window shows it so, and
// what it shows is what it keeps.
TEST_F(LoanDialog, DeletingTheLastBankShowsTheModesItGoesBackTo)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        ClickButton(form, u"一二三部分合计"_s);
        // Both the base and the mode are changed before the deletion, so the checks after it see a
        // return to the defaults and not the state the window opened in.
        form.ChooseMode(1);
        ExpectQuestion(u"确定要删除当前贷款信息吗？"_s, Answer::Ok);
        ClickButton(form, u"删除贷款"_s);
        EXPECT_TRUE(Child<QRadioButton>(form, u"rbTotalPercent"_s).isChecked());
        EXPECT_TRUE(form.edtTP().isEnabled());
        form.ChooseMode(0);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnBuildLoan");
    const TBuildLoanDM& loans = Project().BillsData().BuildLoan();
    // Looks at the stored loan data, so a window that only showed the right buttons would not
    // pass.
    EXPECT_EQ(loans.GetCalcMode(), LoanMode::BaseProportion);
    EXPECT_EQ(loans.GetExpMode(), 0);
}

// A deduction is a formula that works out: "=12+3" is taken as 12+3, "12+" is refused and the last one stays.
TEST_F(LoanDialog, ADeductionMustWorkOut)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        const TBuildLoanDM& loans = Project().BillsData().BuildLoan();
        QLineEdit& deduct = form.edtDeduct();
        Focus(deduct);
        Type(u"=12+3"_s);
        // Leaving the box is what checks and stores the formula, so each attempt ends by moving
        // the focus to another box.
        Focus(form.edtTP());
        EXPECT_EQ(deduct.text(), u"12+3"_s);
        EXPECT_EQ(loans.GetDeductExpr(), u"12+3"_s);
        Focus(deduct);
        deduct.selectAll();
        Type(u"12+"_s);
        ExpectWarning(u"补贴扣除的计算式不正确！"_s);
        Focus(form.edtTP());
        // The refused text never reaches the loan data, which still holds the formula accepted
        // before.
        EXPECT_EQ(loans.GetDeductExpr(), u"12+3"_s);
    });
    Run(u"actnBuildLoan");
}

// Enter in the boxes of the base goes on to the next field, as in the grids; only 确定 confirms.
TEST_F(LoanDialog, EnterInTheBaseBoxesGoesOnWithoutConfirming)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        Focus(form.edtDeduct());
        Type(u"100"_s);
        Key(Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        // The order is deduction, percentage, bank grid. The deduction is stored on the way, as
        // when the box is left by other means.
        EXPECT_TRUE(form.edtTP().hasFocus());
        EXPECT_EQ(Project().BillsData().BuildLoan().GetDeductExpr(), u"100"_s);
        Key(Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.zgProjInfo().hasFocus());
    });
    Run(u"actnBuildLoan");
}

TEST_F(LoanDialog, BanksThatDoNotAddUpKeepItOpen)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        TypeInCell(form.zgProjInfo(), 0, u"BankProportion", u"60"_s);
        ClickButton(form, u"新建贷款"_s);
        TypeInCell(form.zgProjInfo(), 1, u"ProjName", u"乙银行"_s);
        TypeInCell(form.zgProjInfo(), 1, u"BankProportion", u"30"_s);
        // 60 + 30 makes 90, so 确定 gives a hint and the window stays open until it is cancelled.
        ExpectHint(u"银行比例之和不等于100%！"_s);
        ClickButton(form, u"确定"_s);
        EXPECT_TRUE(form.isVisible());
        ClickButton(form, u"取消(Esc)"_s);
    });
    Run(u"actnBuildLoan");
    EXPECT_TRUE(InterestBill().IsLeaf());
    TBuildLoanDM& loans = Project().BillsData().BuildLoan();
    // Cancelling undoes what was typed in the grids: the second bank is gone and the first has its
    // 100 % back instead of 60 %.
    EXPECT_EQ(loans.cdsProjInfo().RecordCount(), 1);
    EXPECT_EQ(loans.cdsProjInfo()->BankProportion(), 100);
}

// The years are a small whole number: what does not fit, or is below none, is refused and the drawings stay.
TEST_F(LoanDialog, YearsThatCannotBeAreRefused)
{
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        TypeInCell(form.zgProjInfo(), 0, u"Years", u"2"_s);
        // 70000 lies above the largest value accepted and -3 below the smallest. No question about
        // clearing the years is expected, since the value is refused before it comes to that, and
        // both year rows remain.
        for (const QString& text : {u"70000"_s, u"-3"_s}) {
            ExpectWarning(u"计息年“%1”无效，请输入0到32767之间的整数。"_s.arg(text));
            TypeInCell(form.zgProjInfo(), 0, u"Years", text);
            EXPECT_EQ(CellText(form.zgProjInfo(), 0, u"Years"), u"2"_s);
            EXPECT_EQ(Project().BillsData().BuildLoan().cdsYearLoan().RecordCount(), 2);
        }
    });
    Run(u"actnBuildLoan");
}

TEST_F(LoanDialog, DamagedPercentageIsNamedAndRefused)
{
    // Writes the property directly, past the check that the box makes, so that the project holds a
    // text which is no number.
    Project().Property().SetBuildLoanTotalProportion(u"7.0.1"_s);
    Frame().CalculateAll();
    // This warning comes from running the action on the stored value; the hint inside the dialog
    // comes from typing the same text.
    ExpectWarning(u"贷款比例“7.0.1”不是有效的数"_s);
    OnDialog<TBuildLoanForm>([this](TBuildLoanForm& form) {
        QLineEdit& percent = form.edtTP();
        Focus(percent);
        percent.selectAll();
        Type(u"7.0.1"_s);
        EXPECT_EQ(percent.text(), u"7.0.1"_s); // nothing is dropped: the box refuses it whole when it is left
        ExpectHint(u"此处只能输入数值或计算式"_s);
        // The box takes the text as typed and judges it only when it loses the focus, which Tab
        // brings about.
        Key(Qt::Key_Tab);
    });
    Run(u"actnBuildLoan");
}

} // namespace
} // namespace kovalt
