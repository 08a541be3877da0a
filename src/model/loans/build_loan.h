#pragma once

#include "data/cursor/data_cursor.h"
#include "data/dataset/record_table.h"
#include "model/loans/loan_records.h"
#include "platform/variant.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

enum class LoanMode { BaseProportion = 0, FixedAmount = 1 };

/// The loans that finance a project, the interest on them during construction, and the bills made of that interest.
class TBuildLoanDM : public QObject
{
    Q_OBJECT

public:
    explicit TBuildLoanDM(TKvProject& project);
    ~TBuildLoanDM() override;

    /// The banks; the current one is the selected bank. Posting through either cursor runs the rules.
    RecordCursor<LoanBankRecord>& cdsProjInfo() { return m_bankCursor; }
    /// The years of the selected bank.
    RecordCursor<LoanYearRecord>& cdsYearLoan() { return m_yearCursor; }
    RecordRange<LoanYearRecord> YearsOf(int bankId) const { return m_yearsByBank.Range(bankId); }

    void SetActive(bool active);
    bool IsModified() const { return m_banks.HasChanges() || m_years.HasChanges(); }
    /// Part of saving the project.
    void SaveLoans();

    // The loan dialog takes a snapshot when it opens, and ends with one of the other two.
    void Snapshot();
    void RestoreSnapshot();
    /// Deletes the bills of the banks deleted since the snapshot and generates the others, as one undo step that holds
    /// the loans too. False, with the reason shown and nothing done, when Validate fails in the base-proportion mode.
    bool Confirm();

    int NextBankID() const;
    void AddBank();
    /// The last one gives way to the default bank.
    void DeleteBank(int bankId);

    LoanMode GetCalcMode() const;
    void SetCalcMode(LoanMode mode);
    /// The percentage of the base that is borrowed, as typed.
    QString GetTotalProportion() const;
    void SetTotalProportion(const QString& percent);
    /// What the box of the percentage takes: digits with at most one point, or nothing.
    static bool IsPercentText(QStringView text);
    /// Warns, naming it, when the stored percentage is no number; the calculation then borrows nothing.
    bool CheckTotalProportion() const;
    /// 0 for the total cost, 1 for parts one to three.
    int GetExpMode() const;
    void SetExpMode(int mode);
    int GetBaseCalcMode() const;
    void SetBaseCalcMode(int mode);
    /// The subsidy that need not be borrowed.
    QString GetDeductExpr() const;
    void SetDeductExpr(const QString& expression);
    /// 0 for a faulty expression.
    Currency GetDeductValue() const;
    /// Whether the interest is itself financed.
    bool IsDynamicInterest() const;
    void SetDynamicInterest(bool dynamic);
    /// Makes a change of the settings above and works out every bank with them. When a figure then cannot be held as an
    /// amount, it throws ArithmeticError with the settings and the figures as they were.
    void ChangeSettings(const std::function<void()>& change);

    /// 0 in the fixed-amount mode.
    Currency LoanTotal() const;
    /// What the banks lend together, as their amounts stand.
    Currency BanksTotal() const;
    // These throw ArithmeticError, and change nothing, when a figure is too large to be held as an amount.
    void CalcBank(int bankId);
    void CalcAll();
    double BankInterestTotal(int bankId) const;
    /// Emits BankInterestChanged for the selected bank.
    void RefreshTotal();
    /// Recalculates, and gives the interest of all banks: what a formula gets for the loan interest.
    Currency CalcTotalInterest();
    QString Description() const;
    /// Whether the proportions add up; tells the user when they do not.
    bool Validate() const;

    /// Under the loan-interest bill, which must be the current one.
    void GenerateBills();
    /// Whether the loan-interest bill is the current one, as the bills need; tells the user when it is not.
    bool IsUnderInterestBill() const;
    void DeleteBills(std::span<const int> ids);

signals:
    void BankInterestChanged(double sum);
    /// The selected bank has new, empty years for the user to fill.
    void YearsRebuilt();

private:
    struct SavedState;
    struct YearFigures;
    class HistoryFiler;
    using Settings = std::vector<std::pair<QStringView, Variant>>;

    /// Null when the stored text is no number; an empty one is 0.
    std::optional<Extended> TotalPercent() const;
    void SetUpRules();
    Settings CurrentSettings() const;
    void RestoreSettings(const Settings& settings);
    std::unique_ptr<SavedState> TakeState();
    void PutState(SavedState& state);
    void FileConfirmation(std::unique_ptr<SavedState> before);
    void EnsureDefaultBank();
    void DeleteYearsOf(int bankId);
    void RebuildYears(const LoanBankRecord& bank);
    void BeforeBankPost(LoanBankRecord& bank);
    void AfterBankPost(const LoanBankRecord& bank);
    void BeforeYearPost(LoanYearRecord& year);
    double Amount(Extended x) const;
    Currency ShareOfLoan(const LoanBankRecord& bank, Currency loanTotal) const;
    double Drawing(const LoanYearRecord& year, Currency bankMoney) const;
    QString Describe(Currency loanTotal) const;
    std::vector<YearFigures> WorkOutYears(int bankId, Currency bankMoney) const;
    /// Refuses an edit of a bank or a year, by ArithmeticError, whose figures cannot be held as amounts.
    void CheckYears(int bankId, Currency bankMoney) const;
    void WriteYears(int bankId, const std::vector<YearFigures>& figures);
    Currency CalcBanks();

    void GenerateFormula(TKvBillsItem& interestBill);
    void GenerateBankBills(TKvBillsItem& interestBill);
    TKvBillsItem* EmptyBillOf(const LoanBankRecord& bank, TKvBillsItem& interestBill, TKvBillsItem& home);
    void AddYearBills(const LoanBankRecord& bank, TKvBillsItem& bankBill);

    TKvProject& m_project;
    RecordTable<LoanBankRecord> m_banks;
    RecordTable<LoanYearRecord> m_years;
    RecordIndex<LoanBankRecord> m_banksById;
    RecordIndex<LoanYearRecord> m_yearsByBank;
    RecordCursor<LoanBankRecord> m_bankCursor;
    RecordCursor<LoanYearRecord> m_yearCursor;
    std::unique_ptr<SavedState> m_snapshot;
    std::vector<int> m_billsOfDeletedBanks;
};

} // namespace kovalt
