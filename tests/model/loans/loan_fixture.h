#pragma once

#include "model/bills/bills_data.h"
#include "model/loans/build_loan.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"

namespace kovalt {

/// A budget whose only cost is 10,000,000 of added costs, of which 12 % less 200,000, a tenth, is borrowed over two
/// years, half in each; the loan window's cells are typed as the user types them.
class LoanBudget : public BudgetProject
{
protected:
    static constexpr Currency kBase = 10'000'000_yuan;

    void BorrowATenthOverTwoYears(const QString& rate)
    {
        for (const int id : {FixedBill::OtherCosts, FixedBill::Reserve, FixedBill::SpecialFees})
            Bill(id).DeleteChildren();
        Type(Bill(FixedBill::AddedCosts), u"TotalPrice", u"10000000"_s);
        Calculate();
        ASSERT_EQ(Project().BillsData().GetBuildLoanBase(), kBase);
        Loan().SetTotalProportion(u"12"_s);
        Loan().SetDeductExpr(u"100000*2"_s);
        Loan().CalcAll();
        SetBank(u"Years", u"2"_s);
        for (const int year : {0, 1}) {
            SetYear(year, u"YearProportion", u"50"_s);
            SetYear(year, u"InterestRate", rate);
        }
    }

    TBuildLoanDM& Loan() const { return Project().BillsData().BuildLoan(); }
    const LoanYearRecord& Year(int row) const { return Loan().cdsYearLoan().Records()[row]; }

    static void Post(DataCursor& cursor, QStringView field, const QString& text)
    {
        TlmDataView& view = cursor.View();
        cursor.Modify(
            [&](TlmDataRecord&) { view.SetCellText(cursor.RecNo() - 1, view.FindColumn(field)->Index(), text); });
    }
    void SetBank(QStringView field, const QString& text) const { Post(Loan().cdsProjInfo(), field, text); }
    void SetYear(int row, QStringView field, const QString& text) const
    {
        Loan().cdsYearLoan().GotoRecord(&Year(row));
        Post(Loan().cdsYearLoan(), field, text);
    }
};

} // namespace kovalt
