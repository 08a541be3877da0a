/*
 * Turns the loans into bills under the loan-interest bill. In the base-proportion mode that bill
 * gets a formula and loses its children; in the fixed-amount mode a bank with years gets a bill of
 * its own, with a child for each year. BillsID ties a bank to its bill between runs and is checked
 * against the tree before it is relied on. The year bills take their interest from the year
 * records as they stand, so these must be worked out first.
 */
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/formulas/formula_functions.h"
#include "model/loans/build_loan.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <array>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

// Where a new bill goes depends on the current one.
TKvBillsItem* AddLastChild(TKvBillsItem& parent)
{
    parent.MakeCurrent();
    return parent.BillsTree().AddItem(parent.ID());
}

// The leaf flag is set and the bill recalculated, so that its total no longer holds the deleted
// children.
void RemoveChildren(TKvBillsItem& item)
{
    if (item.IsLeaf())
        return;
    item.DeleteChildren();
    item.Record().SetIsLeaf(true);
    item.Project().BillsData().RecalcBill(item.ID());
}

/// One sum of money, counted in the quantity that the project's bills go by: a budget's is the design quantity.
void NameAsSum(const TKvBillsItem& item, const QString& name, const QString& memo)
{
    TKvBillsRecord& bill = item.Record();
    const RecordEdit edit(bill);
    bill.SetName(name);
    bill.SetUnits(u"元"_s);
    bill.SetQuantity(1);
    if (item.Project().IsBudgetType())
        bill.SetDesignQuantity(1);
    bill.SetMemoStr(memo);
}

// NameAsSum has set the quantity to 1, so one amount serves as both unit price and total price.
// The totals are added to the parent directly, so a second call for the same bill would count it
// twice.
void PriceAt(const TKvBillsItem& item, Currency amount)
{
    TKvBillsRecord& bill = item.Record();
    const bool byUnitPrice = item.Project().IsBillsProject();
    bill.SetPricing(byUnitPrice ? BillPricing::UnitPrice : BillPricing::Amount);
    bill.SetFlag(bill.CalcFlag());
    if (byUnitPrice)
        bill.SetUnitPrice(amount);
    bill.SetTotalPrice(amount);
    bill.SetRationTotalPrice(amount);
    item.Parent()->AddToTotals(Side::Budget, item.Totals());
}

TKvBillsItem* BillOf(const LoanBankRecord& bank, const TKvBillsTree& tree)
{
    return bank.IsNull(LoanBankRecord::Col::BillsID) ? nullptr : tree.FindItem(bank.BillsID());
}

// Only a bill below the loan interest counts, so a stale ID that now belongs to some other bill
// cannot get that bill deleted.
bool IsLoanBill(const TKvBillsItem* bill)
{
    return bill && bill->Parent() && bill->IsUnderBill(FixedBill::LoanInterest);
}

// The ID of a bill that was deleted, or whose making was undone, may be given to any bill.
void ForgetLostBills(RecordTable<LoanBankRecord>& banks, const TKvBillsTree& tree)
{
    for (LoanBankRecord& bank : banks.Records()) {
        if (!IsLoanBill(BillOf(bank, tree)))
            bank.Clear(LoanBankRecord::Col::BillsID);
    }
}

} // namespace

bool TBuildLoanDM::IsUnderInterestBill() const
{
    const TKvBillsItem* current = m_project.BillsData().GetCurrentBill();
    if (m_banks.RecordCount() == 0 || (current && current->ID() == FixedBill::LoanInterest))
        return true;
    ShowHintMessage(u"只能在“建设期贷款利息”清单下生成贷款信息！如果该清单不存在请从标准项目表中添加。"_s);
    return false;
}

void TBuildLoanDM::GenerateBills()
{
    if (m_banks.RecordCount() == 0 || !IsUnderInterestBill())
        return;
    TKvBillsItem* interestBill = m_project.BillsData().GetCurrentBill();
    if (GetCalcMode() == LoanMode::BaseProportion)
        GenerateFormula(*interestBill);
    else
        GenerateBankBills(*interestBill);
}

void TBuildLoanDM::GenerateFormula(TKvBillsItem& interestBill)
{
    TKvBillsData& bills = m_project.BillsData();
    // The children go first, and the banks' bills may be among them; only afterwards can
    // ForgetLostBills tell which IDs to clear.
    RemoveChildren(interestBill);
    ForgetLostBills(m_banks, m_project.BillsTree());
    if (!bills.SetBillFormula(interestBill.ID(), u"=@%1"_s.arg(Function::LoanInterest)))
        return;
    TKvBillsRecord& bill = interestBill.Record();
    bill.SetPricing(BillPricing::Derived);
    bill.Clear(Col::Flag);
    bill.SetMemoStr(Description());
    interestBill.MakeCurrent();
    bills.RecalcBill(interestBill.ID());
}

void TBuildLoanDM::GenerateBankBills(TKvBillsItem& interestBill)
{
    TKvBillsData& bills = m_project.BillsData();
    // A bank without years earns no interest any more.
    for (const LoanBankRecord& bank : m_banksById.Records()) {
        if (bank.Years() <= 0 && BillOf(bank, m_project.BillsTree()))
            DeleteBills(std::array{bank.BillsID()});
    }
    // From here on a BillsID that is set belongs to a live bill under the loan interest, so BillOf
    // is check enough below.
    ForgetLostBills(m_banks, m_project.BillsTree());

    // New bills go beside the first bank bill that still exists. Its parent is kept by ID and
    // looked up again for each bank, with the interest bill as the fallback.
    int homeId = interestBill.ID();
    for (const LoanBankRecord& bank : m_banksById.Records()) {
        if (const TKvBillsItem* bill = BillOf(bank, m_project.BillsTree())) {
            homeId = bill->ParentID();
            break;
        }
    }
    if (interestBill.HasFormula()) {
        bills.SetBillFormula(interestBill.ID(), {});
        bills.RecalcBill(interestBill.ID());
    }

    for (LoanBankRecord& bank : m_banksById.Records()) {
        if (bank.Years() <= 0)
            continue;
        TKvBillsItem* home = m_project.BillsTree().FindItem(homeId);
        TKvBillsItem* bill = EmptyBillOf(bank, interestBill, home ? *home : interestBill);
        if (!bill)
            break;
        NameAsSum(*bill, bank.ProjName(), u"∑(上年度付息贷款本息累计＋本年度付息贷款额÷2)×年利率"_s);
        bank.SetBillsID(bill->ID());
        AddYearBills(bank, *bill);
        bill->MakeCurrent();
        bills.RecalcBill(bill->ID());
    }
    // The memo may still hold the loan description that GenerateFormula writes.
    interestBill.Record().Clear(Col::MemoStr);
}

// Gives a bill without children, or null when none could be added. A bill directly under the
// interest bill is reused and keeps its ID; a bank without a bill gets a new one under home.
TKvBillsItem* TBuildLoanDM::EmptyBillOf(const LoanBankRecord& bank, TKvBillsItem& interestBill, TKvBillsItem& home)
{
    TKvBillsItem* bill = BillOf(bank, m_project.BillsTree());
    if (!bill)
        return AddLastChild(home);
    if (bill->Parent() != &interestBill)
        return AddLastChild(interestBill);
    RemoveChildren(*bill);
    return bill;
}

void TBuildLoanDM::AddYearBills(const LoanBankRecord& bank, TKvBillsItem& bankBill)
{
    int number = 0;
    for (const LoanYearRecord& year : YearsOf(bank.ProjID())) {
        const TKvBillsItem* bill = AddLastChild(bankBill);
        if (!bill)
            return;
        // Taken after the bill is added and released at the end of each pass, so the lock covers
        // filling a bill but not adding one.
        const TKvBillsModule::EventsLock lock(m_project.BillsModule());
        NameAsSum(*bill, year.YearName(),
                  u"贷款额:%1元,利率:%2%"_s.arg(FloatToStr(year.Principal()), FloatToStr(year.InterestRate())));
        bill->Record().SetCode(QString::number(++number));
        PriceAt(*bill, Currency::FromFloat(year.Interest()));
    }
}

void TBuildLoanDM::DeleteBills(std::span<const int> ids)
{
    TKvBillsTree& tree = m_project.BillsTree();
    const int currentId = m_project.BillsData().GetCurrentBillID();
    const auto warnAgain = qScopeGuard([&tree, shown = tree.ShowWarnings()] { tree.SetShowWarnings(shown); });
    tree.SetShowWarnings(false);
    // Each ID is looked up just before its deletion, so a bill that already went with its parent
    // is skipped.
    for (const int id : ids) {
        if (TKvBillsItem* bill = tree.FindItem(id); IsLoanBill(bill))
            tree.DeleteNode(bill);
    }
    // Found again by ID, because the bill that was current may be among those deleted.
    if (TKvBillsItem* current = tree.FindItem(currentId))
        current->MakeCurrent();
}

} // namespace kovalt
