#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace kovalt {

class TBuildLoanDM;
class TlmDataRecord;
class TlmValue;
class TlmViewColumn;
class TKvProject;
class TWQGrid;
class TWqGridDBA;

/// 建设期贷款利息: the loans of a budget, their yearly drawings and the interest on them. OK turns them into the bills
/// under the loan-interest bill; anything else leaves the loans as they were.
class TBuildLoanForm : public QDialog
{
    Q_OBJECT

public:
    TBuildLoanForm(TKvProject& project, QWidget* parent = nullptr);
    ~TBuildLoanForm() override;

    TWQGrid& zgProjInfo() const { return *m_banks; }
    TWQGrid& zgYearLoan() const { return *m_years; }
    QLineEdit& edtTP() const { return *m_percent; }
    QLineEdit& edtDeduct() const { return *m_deduct; }
    QLabel& lblExp() const { return *m_expression; }
    QLabel& pnlTotleInterest() const { return *m_interest; }
    void ChooseMode(int mode);

private:
    QWidget* CreateModeRow();
    QWidget* CreateBasePanel();
    QWidget* CreateBankPane();
    QWidget* CreateYearPane();
    /// The yearly grid's hint is for a bank that has no years yet.
    void ShowYearHint(bool show);
    bool CurrentBankHasNoYears() const;
    void ShowSettings();
    void ShowBaseSettings();
    void ApplyMode();
    void StoreBase();
    void ShowLoanTotal();
    void DeductEdited();
    void PercentEdited();
    void DeleteBank();
    bool Confirm();

    TKvProject& m_project;
    TBuildLoanDM& m_loan;
    TWQGrid* m_banks;
    TWQGrid* m_years;
    std::unique_ptr<TWqGridDBA> m_bankAdapter;
    std::unique_ptr<TWqGridDBA> m_yearAdapter;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_base = nullptr;
    QLineEdit* m_percent = nullptr;
    QLineEdit* m_deduct = nullptr;
    QLabel* m_expression = nullptr;
    QLabel* m_interest = nullptr;
    QCheckBox* m_dynamic = nullptr;
    QWidget* m_basePanel = nullptr;
    bool m_confirmed = false;
    /// What the loans themselves refuse of a typed figure, which the dialog asks about after.
    std::function<bool(QString&, TlmDataRecord&, TlmValue, const TlmViewColumn&)> m_bankRule;
};

/// True when the user confirmed.
bool ShowBuildLoan(TKvProject& project, QWidget* parent);

} // namespace kovalt
