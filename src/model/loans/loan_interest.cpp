/*
 * Works out what each bank lends and what interest its years bear, then describes and checks the
 * result. A bank's amount is either its proportion of the loan total or the stored amount as it
 * stands, and WorkOutYears carries principal and interest forward from year to year. The figures
 * are gathered in YearFigures and written to the records only once all of them are known to fit an
 * amount, so a failure leaves the records unchanged.
 */
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/loans/build_loan.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <cmath>

namespace kovalt {

namespace {

constexpr int kShareDigits = 10;

// RoundExtendedTo takes a power of ten, so two digits are passed as -2.
double Rounded(Extended x, int digits)
{
    return static_cast<double>(RoundExtendedTo(-digits, RoundMode::Nearest, x));
}

// Currency keeps four decimals, so the interest is worked out on the figures as amounts hold them.
Extended FourDecimals(double amount)
{
    return Currency::FromFloat(amount).ToExtended();
}

// A figure that no amount can hold would be stored all the same, and be lost when it becomes a bill.
double HeldAsAmount(double figure)
{
    // Converted only for the error it can raise; the figure itself is returned as it came.
    Currency::FromFloat(figure);
    return figure;
}

// Nothing entered yet passes too.
bool AddsUp(double percentages)
{
    constexpr double kTolerance = 1e-9;
    // Sums of binary fractions can miss 100 by a hair, hence the tolerance; three shares of 33.33
    // make 99.99 and still fail.
    return std::abs(percentages) < kTolerance || std::abs(percentages - 100) < kTolerance;
}

} // namespace

double TBuildLoanDM::Amount(Extended x) const
{
    return Rounded(x, m_project.Digits().GetTotalPriceDigit());
}

Currency TBuildLoanDM::ShareOfLoan(const LoanBankRecord& bank, Currency loanTotal) const
{
    return Currency::FromFloat(Amount(bank.BankProportion() * loanTotal.ToExtended() / 100));
}

double TBuildLoanDM::Drawing(const LoanYearRecord& year, Currency bankMoney) const
{
    return Amount(year.YearProportion() * bankMoney.ToExtended() / 100);
}

Currency TBuildLoanDM::LoanTotal() const
{
    if (GetCalcMode() != LoanMode::BaseProportion)
        return {};
    // An emptied or damaged percentage borrows nothing; it must not stop every calculation of the project.
    const Extended percent = TotalPercent().value_or(0);
    const Currency base = m_project.BillsData().GetBuildLoanBase();
    // With 70 percent of a base of 10,000,000 and a subsidy of 500,000, the loan is 6,500,000.
    const Currency total = Currency::FromFloat(percent / 100 * base.ToExtended() - GetDeductValue().ToExtended());
    return Currency::FromFloat(RoundToDigits(total.ToDouble(), m_project.Digits().GetTotalPriceDigit()));
}

Currency TBuildLoanDM::BanksTotal() const
{
    Currency total;
    for (const LoanBankRecord& bank : m_banksById.Records())
        total += bank.BankMoney();
    return total;
}

struct TBuildLoanDM::YearFigures
{
    double principal = 0;
    double broughtForward = 0;
    double staticInterest = 0;
    // A fraction, not a percentage: 0.0125 stands for 1.25 percent of the base.
    double shareOfBase = 0;
    double interest = 0;
};

// The first pass finds each year's interest and its share of the base; the second needs the sum of
// all the shares. Take 1,000 drawn in two equal years at 10 percent, with amounts kept to two
// decimals: the first year bears 10 percent of 250, which is 25, and passes on 525; the second
// bears 10 percent of 250 + 525, which is 77.5.
std::vector<TBuildLoanDM::YearFigures> TBuildLoanDM::WorkOutYears(int bankId, Currency bankMoney) const
{
    const bool dynamic = IsDynamicInterest();
    const Extended base = dynamic ? m_project.BillsData().GetBuildLoanBase().ToExtended() : 0;
    std::vector<YearFigures> figures;

    // Half a year's interest on what the year draws, a whole year's on everything before it.
    double broughtForward = 0;
    double shareOfBase = 0;
    for (const LoanYearRecord& year : YearsOf(bankId)) {
        YearFigures& row = figures.emplace_back();
        row.principal = HeldAsAmount(Drawing(year, bankMoney));
        row.broughtForward = broughtForward;
        const Extended owed = FourDecimals(row.principal) / 2 + FourDecimals(broughtForward);
        row.staticInterest = HeldAsAmount(Amount(owed * (year.InterestRate() / 100.0L)));
        // Without a base the share is 0, which avoids a division by zero.
        row.shareOfBase = base != 0 ? Rounded(row.staticInterest / base, kShareDigits) : 0;
        shareOfBase += row.shareOfBase;
        broughtForward = HeldAsAmount(Amount(Extended(broughtForward) + row.principal + row.staticInterest));
    }

    // Interest as large as the whole base cannot be financed out of it.
    const bool financed = dynamic && Rounded(shareOfBase, kShareDigits) < 1;
    // Enlarges the base so that it also covers the interest on itself. For the years above and a
    // base of 2,000, the shares 0.0125 and 0.03875 add up to 0.05125, and 2,000 / 0.94875 rounds
    // to 2,108. The years then bear 26 and 82, together the 108 that was added.
    const double financedBase = financed ? Rounded(base / (1 - shareOfBase), 0) : 0;
    Currency bankBill; // sums the years as the bank's bill will
    for (YearFigures& row : figures) {
        row.interest = financed ? Rounded(Extended(row.shareOfBase) * financedBase, 0) : row.staticInterest;
        // The sum is not returned; converting the interest here raises any error while the records
        // are still untouched.
        bankBill += Currency::FromFloat(row.interest);
    }
    return figures;
}

void TBuildLoanDM::CheckYears(int bankId, Currency bankMoney) const
{
    WorkOutYears(bankId, bankMoney);
}

void TBuildLoanDM::WriteYears(int bankId, const std::vector<YearFigures>& figures)
{
    // Rows and years are matched by position, so no year may be added or removed between
    // WorkOutYears and this call.
    auto row = figures.begin();
    for (LoanYearRecord& year : YearsOf(bankId)) {
        if (row == figures.end())
            return;
        year.SetPrincipal(row->principal);
        year.SetLastYearsPI(row->broughtForward);
        year.SetStaticInterest(row->staticInterest);
        year.SetDynamicA(row->shareOfBase);
        year.SetInterest(row->interest);
        ++row;
    }
}

void TBuildLoanDM::CalcBank(int bankId)
{
    if (const LoanBankRecord* bank = m_banksById.FindRecord(bankId))
        WriteYears(bankId, WorkOutYears(bankId, bank->BankMoney()));
}

// Gives the loan total. Every bank is worked out before any is written.
Currency TBuildLoanDM::CalcBanks()
{
    struct Bank
    {
        LoanBankRecord& record;
        Currency money;
        std::vector<YearFigures> years;
    };
    const Currency loanTotal = LoanTotal();
    const bool byBase = GetCalcMode() == LoanMode::BaseProportion;
    std::vector<Bank> banks;
    for (LoanBankRecord& bank : m_banksById.Records()) {
        const Currency money = byBase ? ShareOfLoan(bank, loanTotal) : bank.BankMoney();
        banks.push_back({bank, money, WorkOutYears(bank.ProjID(), money)});
    }
    for (const Bank& bank : banks) {
        if (byBase)
            bank.record.SetBankMoney(bank.money);
        WriteYears(bank.record.ProjID(), bank.years);
    }
    RefreshTotal();
    return loanTotal;
}

void TBuildLoanDM::CalcAll()
{
    // Edits still open in the cursors are posted first, so that the calculation takes them in.
    m_yearCursor.Post();
    m_bankCursor.Post();
    CalcBanks();
}

double TBuildLoanDM::BankInterestTotal(int bankId) const
{
    double sum = 0;
    for (const LoanYearRecord& year : YearsOf(bankId))
        sum += year.Interest();
    return RoundToDigits(sum, m_project.Digits().GetTotalPriceDigit());
}

void TBuildLoanDM::RefreshTotal()
{
    if (const LoanBankRecord* bank = m_bankCursor.Current())
        emit BankInterestChanged(BankInterestTotal(bank->ProjID()));
}

Currency TBuildLoanDM::CalcTotalInterest()
{
    const Currency loanTotal = CalcBanks();
    Currency sum;
    // Each interest is converted before it is added, as it is for the bills of the years, so both
    // sums are made of the same amounts.
    for (const LoanYearRecord& year : m_years.Records())
        sum += Currency::FromFloat(year.Interest());
    if (GetCalcMode() == LoanMode::BaseProportion)
        m_project.BillsData().SetBillMemo(FixedBill::LoanInterest, Describe(loanTotal));
    return sum;
}

QString TBuildLoanDM::Description() const
{
    return Describe(LoanTotal());
}

// Reads the banks and years as stored, so the text agrees with itself only when they were worked
// out from the loan total passed in.
QString TBuildLoanDM::Describe(Currency loanTotal) const
{
    QString text = u"贷款总额：%1元。"_s.arg(FloatToStr(loanTotal.ToDouble()));
    for (const LoanBankRecord& bank : m_banksById.Records()) {
        text += u"其中%1贷款额%2元，计息年%3年，"_s.arg(bank.ProjName(), FloatToStr(bank.BankMoney().ToDouble()),
                                                        QString::number(bank.Years()));
        for (const LoanYearRecord& year : YearsOf(bank.ProjID())) {
            text += u"%1贷款额%2元，利率%3%，利息%4元。"_s.arg(year.YearName(), FloatToStr(year.Principal()),
                                                               FloatToStr(year.InterestRate()),
                                                               FloatToStr(year.Interest()));
        }
    }
    return text;
}

// The banks' proportions matter only in the base-proportion mode, since otherwise their amounts
// are used directly; the proportions of the years are checked in both modes. The first mismatch is
// shown and ends the check.
bool TBuildLoanDM::Validate() const
{
    double bankShares = 0;
    for (const LoanBankRecord& bank : m_banksById.Records())
        bankShares += bank.BankProportion();
    if (GetCalcMode() == LoanMode::BaseProportion && !AddsUp(bankShares)) {
        ShowHintMessage(u"银行比例之和不等于100%！"_s);
        return false;
    }
    for (const LoanBankRecord& bank : m_banksById.Records()) {
        double yearShares = 0;
        for (const LoanYearRecord& year : YearsOf(bank.ProjID()))
            yearShares += year.YearProportion();
        if (!AddsUp(yearShares)) {
            ShowHintMessage(bank.ProjName() + u"：年比例之和不等于100%！"_s);
            return false;
        }
    }
    return true;
}

} // namespace kovalt
