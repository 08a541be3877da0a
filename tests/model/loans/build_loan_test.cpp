/*
 * Follows a construction loan from its bank and year settings to the interest bill. The tests
 * start with 1,000,000 drawn in two equal years at 6 % and edit it through SetBank and SetYear.
 * Confirm then writes the interest as a formula on the interest bill or, in the fixed-amount mode,
 * as bank bills with year bills below them. Loan tables, bill tree and undo history carry over
 * from step to step, so the order of statements matters. Snapshot and RestoreSnapshot enclose an
 * edit that is cancelled.
 */
#include "model/loans/loan_fixture.h"
#include "support/printers.h"

#include <functional>

namespace kovalt {
namespace {

class Loans : public LoanBudget
{
protected:
    void SetUp() override
    {
        LoanBudget::SetUp();
        // The rate is kept as 6, not 6.004, which would give 15,010 instead of 15,000 in the first
        // year.
        BorrowATenthOverTwoYears(u"6.004"_s);
    }

    TKvBillsItem& InterestBill() const { return Bill(FixedBill::LoanInterest); }

    // The loan is refused unless the interest bill is current, so that bill is selected first; if
    // this fails, the loan is not confirmed.
    bool Confirm() const { return InterestBill().MakeCurrent() && Loan().Confirm(); }
    /// As the loan window does it: from a snapshot to OK.
    bool ConfirmAfter(const std::function<void()>& edit) const
    {
        Loan().Snapshot();
        edit();
        return Confirm();
    }
    /// Lends in the fixed-amount mode, all of it in one year.
    void LendForAYear(const QString& amount, const QString& rate) const
    {
        // Works on the current bank and leaves the choice of mode to the caller. A year's drawing
        // bears interest for half of that year, so the result is amount / 2 × rate.
        SetBank(u"BankMoney", amount);
        SetBank(u"Years", u"1"_s);
        SetYear(0, u"YearProportion", u"100"_s);
        SetYear(0, u"InterestRate", rate);
    }
};

TEST_F(Loans, InterestIsStaticOrFinanced)
{
    // 500,000 / 2 × 6 % = 15,000. The second year adds half its own drawing to the old debt:
    // (515,000 + 250,000) × 6 % = 45,900.
    EXPECT_EQ(Year(0).Interest(), 15000);
    EXPECT_EQ(Year(1).LastYearsPI(), 515000);
    EXPECT_EQ(Loan().BankInterestTotal(1), 60900);

    // Financed interest is itself borrowed and grows by 1 / (1 - 60,900 / 10,000,000): 15,000
    // becomes 15,092 and 45,900 becomes 46,181.
    Loan().SetDynamicInterest(true);
    Loan().CalcAll();
    EXPECT_EQ(Year(0).Interest(), 15092);
    EXPECT_EQ(Year(1).Interest(), 46181);

    // 500,000 / 2 at 4000 % is the whole base.
    SetYear(1, u"InterestRate", u"0"_s);
    SetYear(0, u"InterestRate", u"4000"_s);
    // Here that divisor would be 1 - 1 = 0, and the static interest stands.
    EXPECT_EQ(Year(0).Interest(), 10000000);
}

TEST_F(Loans, TypedAmountsStayAsTyped)
{
    // A third of the 1,000,000 drawn stays a third to the yuan, and its share is kept as exactly as it follows.
    SetYear(0, u"Principal", u"333333"_s);
    EXPECT_EQ(Year(0).Principal(), 333333);
    EXPECT_DOUBLE_EQ(Year(0).YearProportion(), 33.3333);
    // 33.3333 % and the second year's 50 % fall short of 100 %, so OK is refused until the second
    // amount is typed.
    ExpectHint(u"XXX银行：年比例之和不等于100%！"_s);
    EXPECT_FALSE(Confirm());
    SetYear(1, u"Principal", u"666667"_s);

    SetBank(u"BankMoney", u"123457"_s);
    EXPECT_DOUBLE_EQ(Loan().cdsProjInfo()->BankProportion(), 12.3457);
    ExpectHint(u"银行比例之和不等于100%！"_s);
    EXPECT_FALSE(Loan().Validate());
    Loan().AddBank();
    SetBank(u"BankMoney", u"876543"_s);
    // The recalculation must not round the typed amount through its percentage.
    Loan().CalcAll();
    EXPECT_EQ(Loan().cdsProjInfo()->BankMoney(), 876543_yuan);
    EXPECT_TRUE(Loan().Validate());
}

TEST_F(Loans, YearsBelowNoneOrBeyondTheColumnAreRefused)
{
    // 32768 is one more than a signed 16-bit number holds. After either refusal the old 2 and both
    // year rows remain.
    for (const QString& text : {u"-3"_s, u"32768"_s}) {
        ExpectWarning(u"计息年“%1”无效"_s.arg(text));
        SetBank(u"Years", text);
        EXPECT_EQ(Loan().cdsProjInfo()->Years(), 2);
        EXPECT_EQ(Loan().cdsYearLoan().RecordCount(), 2);
    }
    SetBank(u"Years", u"3"_s);
    EXPECT_EQ(Loan().cdsYearLoan().RecordCount(), 3);
}

TEST_F(Loans, FormulaFollowsTheBase)
{
    Bill(FixedBill::AddedCosts).MakeCurrent();
    ExpectHint(u"只能在“建设期贷款利息”清单下生成贷款信息！"_s);
    Loan().GenerateBills();
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(GrandTotal(), 10060900_yuan);
    EXPECT_EQ(InterestBill().Record().MemoStr(),
              u"贷款总额：1000000元。其中XXX银行贷款额1000000元，计息年2年，第1年贷款额500000元，利率6%，利息15000元。"
              u"第2年贷款额500000元，利率6%，利息45900元。"_s);

    SaveAndReopen();
    // Opening a project with a loan must not count as a change to it.
    EXPECT_FALSE(Project().IsModified());
    Type(Bill(FixedBill::AddedCosts), u"TotalPrice", u"20000000"_s);
    Calculate();
    // 12 % of 20,000,000 less the subsidy of 200,000 is 2,200,000, so the interest grows 2.2 times
    // although the base only doubles.
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 133980_yuan); // 60900 × 2.2
}

TEST_F(Loans, FixedAmountsBecomeBills)
{
    ASSERT_TRUE(Confirm());
    Loan().SetCalcMode(LoanMode::FixedAmount);
    // The second OK replaces the formula with a bank bill and its year bills; the total stays the
    // same.
    ASSERT_TRUE(Confirm());
    ASSERT_EQ(InterestBill().Children().size(), 1u);
    const int bankBillId = InterestBill().FirstChild()->ID();
    EXPECT_EQ(GrandTotal(), 10060900_yuan);

    SetBank(u"BankMoney", u"2000000"_s);
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(GrandTotal(), 10121800_yuan);
    Calculate();
    EXPECT_EQ(GrandTotal(), 10121800_yuan);
    ASSERT_EQ(Bill(bankBillId).Children().size(), 2u);
    EXPECT_EQ(Bill(bankBillId).LastChild()->Record().MemoStr(), u"贷款额:1000000元,利率:6%"_s);
    Undo(); // the calculation
    Undo();
    EXPECT_EQ(GrandTotal(), 10060900_yuan);

    // Deleting the sole bank would also return the loan to the proportional mode, so another is
    // added first. The new bank lends nothing, and the next OK leaves the interest bill without
    // children.
    Loan().AddBank();
    Loan().DeleteBank(1);
    ASSERT_TRUE(Confirm());
    EXPECT_TRUE(InterestBill().IsLeaf());
    EXPECT_EQ(GrandTotal(), 10000000_yuan);
}

TEST_F(Loans, BanksKeepToTheirOwnBills)
{
    Loan().SetCalcMode(LoanMode::FixedAmount);
    // With no years the first bank bears no interest, so the second one's 2,000 / 2 × 10 % = 100
    // stands alone.
    SetBank(u"Years", u"0"_s);
    Loan().AddBank();
    const auto lendForAYear = [this](const QString& amount) {
        SetBank(u"BankMoney", amount);
        SetBank(u"Years", u"1"_s);
        SetYear(0, u"YearProportion", u"100"_s);
        SetYear(0, u"InterestRate", u"10"_s);
    };
    lendForAYear(u"2000"_s);
    ASSERT_TRUE(Confirm());
    Undo();

    // The first bank's new bill may get the ID that the second one's had.
    Loan().cdsProjInfo().First();
    lendForAYear(u"600"_s);
    ASSERT_TRUE(Confirm());
    // 600 / 2 × 10 % = 30 for the first bank and 100 for the second. If the two shared a bill, one
    // amount would overwrite the other.
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 130_yuan);

    SetBank(u"Years", u"0"_s);
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 100_yuan);
}

TEST_F(Loans, CancellingBringsEverythingBack)
{
    Loan().Snapshot();
    Loan().SetCalcMode(LoanMode::FixedAmount);
    Loan().SetTotalProportion(u"50"_s);
    SetBank(u"Years", u"3"_s);
    EXPECT_EQ(Year(2).YearName(), u"第3年"_s);
    // Deleting the last bank does not leave the table empty: a bank with the default name and no
    // years remains, in the proportional mode.
    Loan().DeleteBank(1);
    EXPECT_EQ(Loan().cdsProjInfo()->ProjName(), u"XXX银行"_s);
    EXPECT_EQ(Loan().GetCalcMode(), LoanMode::BaseProportion);
    EXPECT_TRUE(Loan().cdsYearLoan().IsEmpty());

    Loan().RestoreSnapshot();
    EXPECT_EQ(Loan().cdsYearLoan().RecordCount(), 2);
    // Saving after the restore shows that the cancelled edits do not reach the file.
    SaveAndReopen();
    EXPECT_EQ(Loan().CalcTotalInterest(), 60900_yuan);
}

TEST_F(Loans, TwoDrawingsOfAFixedLoan)
{
    Loan().SetCalcMode(LoanMode::FixedAmount);
    SetBank(u"BankMoney", u"1000000"_s);
    SetYear(0, u"YearProportion", u"40"_s);
    SetYear(1, u"YearProportion", u"60"_s);
    for (const int year : {0, 1})
        SetYear(year, u"InterestRate", u"5"_s);
    EXPECT_EQ(Year(0).Interest(), 10000); // 400,000 / 2 × 5 %
    EXPECT_EQ(Year(1).Interest(), 35500); // (410,000 + 600,000 / 2) × 5 %
    // The 45,500 is spread over one bank bill with a child for each of the two drawings.
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 45500_yuan);
    ASSERT_EQ(InterestBill().Children().size(), 1u);
    EXPECT_EQ(InterestBill().FirstChild()->Children().size(), 2u);
}

TEST_F(Loans, ConfirmingElsewhereChangesNothing)
{
    ASSERT_TRUE(Confirm());
    Loan().SetCalcMode(LoanMode::FixedAmount);
    ASSERT_TRUE(Confirm());
    const int bankBillId = InterestBill().FirstChild()->ID();

    Loan().Snapshot();
    Loan().AddBank();
    Loan().DeleteBank(1);
    // With another bill current, OK stops before it touches the tree, so the bills survive
    // although their bank has just been deleted.
    Bill(FixedBill::AddedCosts).MakeCurrent();
    ExpectHint(u"只能在“建设期贷款利息”清单下生成贷款信息！"_s);
    EXPECT_FALSE(Loan().Confirm());
    EXPECT_EQ(Bill(bankBillId).Children().size(), 2u);
    EXPECT_EQ(GrandTotal(), 10060900_yuan);

    Loan().RestoreSnapshot();
    EXPECT_EQ(Loan().cdsProjInfo()->ProjName(), u"XXX银行"_s);
    EXPECT_EQ(Loan().cdsYearLoan().RecordCount(), 2);
}

// Undo of an OK takes back the loans with the bills they made, and redo brings both again.
TEST_F(Loans, UndoAndRedoOfOkHoldTheLoansWithTheirBills)
{
    ASSERT_TRUE(ConfirmAfter([this] {
        Loan().SetCalcMode(LoanMode::FixedAmount);
        LendForAYear(u"1000000"_s, u"6"_s); // 500,000 × 6 %
        // The added bank becomes the current one, so the next call lends for it: 30,000 + 50,000 =
        // 80,000 of interest in all.
        Loan().AddBank();
        LendForAYear(u"2000000"_s, u"5"_s); // 1,000,000 × 5 %
    }));
    EXPECT_EQ(GrandTotal(), 10080000_yuan);

    // Dropping the second bank takes its 50,000 off the total; the undo must bring back both the
    // bank and its bills.
    ASSERT_TRUE(ConfirmAfter([this] { Loan().DeleteBank(2); }));
    EXPECT_EQ(GrandTotal(), 10030000_yuan);
    Undo();
    EXPECT_EQ(GrandTotal(), 10080000_yuan);
    EXPECT_EQ(Loan().cdsProjInfo().RecordCount(), 2);
    Redo();
    EXPECT_EQ(GrandTotal(), 10030000_yuan);
    EXPECT_EQ(Loan().cdsProjInfo().RecordCount(), 1);
    Undo();

    // What undo gave back is what is saved, and an OK without a change keeps both banks' bills.
    SaveAndReopen();
    EXPECT_EQ(Loan().cdsProjInfo().RecordCount(), 2);
    ASSERT_TRUE(ConfirmAfter([] {}));
    EXPECT_EQ(InterestBill().Children().size(), 2u);
    EXPECT_EQ(GrandTotal(), 10080000_yuan);
}

TEST_F(Loans, UndoOfOkGivesBackTheRateWithTheInterest)
{
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(GrandTotal(), 10060900_yuan);
    ASSERT_TRUE(ConfirmAfter([this] {
        for (const int year : {0, 1})
            SetYear(year, u"InterestRate", u"10"_s);
    }));
    EXPECT_EQ(GrandTotal(), 10102500_yuan); // 25,000 + (250,000 + 525,000) × 10 %

    Undo();
    EXPECT_EQ(GrandTotal(), 10060900_yuan);
    EXPECT_EQ(Year(1).InterestRate(), 6);
    Redo();
    EXPECT_EQ(Year(1).InterestRate(), 10);
    Undo();
    // Had the undo restored the price but not the rate, this calculation would bring the 102,500
    // back.
    Calculate();
    EXPECT_EQ(GrandTotal(), 10060900_yuan);
}

// 1,000,000 % on 200,000 a year: the first two years come to 10^9 and 1.0003 × 10^13, a third to no amount at all.
TEST_F(Loans, ARateWhoseInterestCannotBeHeldIsRefused)
{
    Loan().SetCalcMode(LoanMode::FixedAmount);
    SetBank(u"BankMoney", u"1000000"_s);
    SetBank(u"Years", u"5"_s);
    for (int year = 0; year < 5; ++year)
        SetYear(year, u"YearProportion", u"20"_s);
    SetYear(0, u"InterestRate", u"1000000"_s);
    SetYear(1, u"InterestRate", u"1000000"_s);
    EXPECT_EQ(Year(0).Interest(), 1000000000);
    EXPECT_EQ(Year(1).Interest(), 10003000000000);

    // The third year would charge 10,000 times a debt of more than 10^13, about 10^17. The refusal
    // leaves its rate at 0 and the earlier years as they were.
    EXPECT_THROW(SetYear(2, u"InterestRate", u"1000000"_s), ArithmeticError);
    EXPECT_EQ(Year(2).InterestRate(), 0);
    EXPECT_EQ(Year(1).Interest(), 10003000000000);
    EXPECT_THROW(SetBank(u"BankMoney", u"1000000000"_s), ArithmeticError);
    EXPECT_EQ(Loan().cdsProjInfo()->BankMoney(), 1000000_yuan);

    ASSERT_TRUE(Confirm());
    // 10^9 + 1.0003 × 10^13; the three years left at a rate of 0 add nothing.
    EXPECT_EQ(InterestBill().GetTotalPriceValue(), 10004000000000_yuan);
}

// A loan of 10^12 drawn at 1,000,000 % in its first year: the settings that ask for it are refused as a whole.
TEST_F(Loans, ASettingWhoseLoanCannotBeHeldIsRefused)
{
    SetYear(0, u"InterestRate", u"1000000"_s);
    // Half of 10^12 drawn in the first year would cost 5 × 10^11 / 2 × 10,000 = 2.5 × 10^15.
    // ChangeSettings passes the error on and puts back both the proportion and the bank's amount.
    EXPECT_THROW(Loan().ChangeSettings([this] { Loan().SetTotalProportion(u"10000000"_s); }), ArithmeticError);
    EXPECT_EQ(Loan().GetTotalProportion(), u"12"_s);
    EXPECT_EQ(Loan().cdsProjInfo()->BankMoney(), 1000000_yuan);
}

TEST_F(Loans, BanksMustShareTheWholeLoan)
{
    SetBank(u"BankProportion", u"60"_s);
    Loan().AddBank();
    SetBank(u"BankProportion", u"30"_s);
    // 60 % + 30 % leaves 10 % without a bank, and OK is refused before any bill is made.
    ExpectHint(u"银行比例之和不等于100%！"_s);
    EXPECT_FALSE(Confirm());
    EXPECT_TRUE(InterestBill().IsLeaf());
}

TEST_F(Loans, DamagedPercentageBorrowsNothing)
{
    for (const auto& [text, accepted] : {std::pair{u"7.5"_s, true},
                                         {u".5"_s, true},
                                         {QString(), true},
                                         {u"7.0.1"_s, false},
                                         {u"7%"_s, false},
                                         {u"-7"_s, false}})
        EXPECT_EQ(TBuildLoanDM::IsPercentText(text), accepted) << text.toStdString();

    // The setter takes the text as it is. The calculation then counts it as 0 %, and
    // CheckTotalProportion is what reports it.
    Loan().SetTotalProportion(u"7.0.1"_s);
    Calculate();
    EXPECT_EQ(Loan().LoanTotal(), -200000_yuan); // nothing of the base, less the subsidy
    ExpectWarning(u"贷款比例“7.0.1”不是有效的数"_s);
    EXPECT_FALSE(Loan().CheckTotalProportion());
    Loan().SetTotalProportion(u"12"_s);
    EXPECT_TRUE(Loan().CheckTotalProportion());
}

} // namespace
} // namespace kovalt
