/*
 * Runs the dialog for a project's construction loans: banks in the upper grid, yearly drawings in
 * the lower one, and above them the choice between a loan worked out from a cost base and fixed
 * amounts. Edits go straight into the project's loan model. The constructor takes a snapshot of
 * it, and the destructor restores that unless Confirm succeeded. Base settings travel from the
 * widgets to the model in StoreBase, and ShowBaseSettings brings them back, also after a
 * calculation that failed. While the form lives, its own text rule is wrapped around that of the
 * bank view.
 */
#include "views/loans/build_loan_form.h"

#include "controls/adapters/cursor_adapter.h"
#include "controls/grid/grid.h"
#include "controls/widgets/figure_box.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/loans/build_loan.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include <algorithm>

namespace kovalt {
namespace {

constexpr GridColumn kBankColumns[] = {
    {.field = "ProjName", .title = u"贷款银行", .width = 120},
    {.field = "BankProportion", .title = u"占贷款%", .width = 60, .align = Qt::AlignRight},
    {.field = "BankMoney", .title = u"贷款额(元)", .width = 100, .align = Qt::AlignRight},
    {.field = "Years", .title = u"计息年", .width = 50, .align = Qt::AlignRight},
};
// Grid columns of the fields in kBankColumns, counted from 1. ApplyMode and the handling of Enter
// address columns by these numbers, so a change in the order of the table must be made here too.
enum BankColumn { kBankNameCol = 1, kProportionCol, kBankMoneyCol, kYearsCol };

constexpr GridColumn kYearColumns[] = {
    {.field = "YearName", .title = u"年度", .width = 60, .readOnly = true},
    {.field = "YearProportion", .title = u"年度比例%", .width = 70, .align = Qt::AlignRight},
    {.field = "Principal", .title = u"贷款额(元)", .width = 100, .align = Qt::AlignRight},
    {.field = "InterestRate", .title = u"利率%", .width = 60, .align = Qt::AlignRight},
    {.field = "Interest", .title = u"利息(元)", .width = 100, .align = Qt::AlignRight, .readOnly = true},
};

enum YearColumn { kYearNameCol = 1, kYearProportionCol, kPrincipalCol, kRateCol, kInterestCol };

constexpr QColor kReadOnlyColor{224, 224, 224};
constexpr QStringView kYearHint = u"在计息年单元格回车，生成贷款明细";

// Return together with Shift is not taken, so the handlers leave it to the grid.
bool IsEnter(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Return && !modifiers.testFlag(Qt::ShiftModifier);
}

/// Enter in a box of the base goes on to the next field, whose focus leaves the box as any other way out would; the
/// dialog's default button never sees it.
class EnterGoesOn : public QObject
{
public:
    // As a child of the box the filter is deleted with it, so callers need not keep the pointer.
    // The next widget is held by reference and must still exist when a key is pressed in the box.
    EnterGoesOn(QWidget& box, QWidget& next)
        : QObject(&box)
        , m_next(next)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Because the key is swallowed, the line edit does not finish editing on Enter itself. Its
        // editingFinished comes with the loss of focus, and the value is handled once.
        m_next.setFocus();
        return true;
    }

private:
    QWidget& m_next;
};

/// Enter walks a bank's figures in the order they are typed; the years are the last of them.
QPoint NextBankCell(QPoint cell)
{
    // From the loan amount in column 3 it goes to 4, and from 4 the minimum keeps it at 4.
    return {std::min(cell.x() + 1, static_cast<int>(kYearsCol)), cell.y()};
}

/// Enter walks a year's figures, then goes on to the next year; the last year's rate is the end.
QPoint NextYearCell(QPoint cell, int lastRow)
{
    if (cell.x() < kYearProportionCol)
        return {kYearProportionCol, cell.y()};
    if (cell.x() < kRateCol)
        return {cell.x() + 1, cell.y()};
    // Both the rate and the read-only interest lead to the next year's proportion. With lastRow 5,
    // the cell (4, 3) leads to (2, 4), while (4, 5) gives itself back.
    return cell.y() < lastRow ? QPoint(kYearProportionCol, cell.y() + 1) : cell;
}

QString Amount(Currency value)
{
    return FloatToStr(value.ToExtended());
}

} // namespace

TBuildLoanForm::TBuildLoanForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_loan(project.BillsData().BuildLoan())
    , m_banks(new TWQGrid)
    , m_years(new TWQGrid)
{
    setWindowTitle(u"建设期贷款利息"_s);
    // Has to precede everything that touches the loan. ShowSettings, at the end of this
    // constructor, already recalculates and may store settings, and leaving without OK must undo
    // that as well.
    m_loan.Snapshot();
    // Every edit of a bank ends with its interest worked out again, and may have changed what the banks lend.
    connect(&m_loan, &TBuildLoanDM::BankInterestChanged, this, [this](double sum) {
        // The handler needs m_interest and the label of the loan total, which the Create functions
        // below make. The first calculation must therefore not start before they have run.
        m_interest->setText(u"利息合计(元)：%1 "_s.arg(FloatToStr(sum)));
        if (m_loan.GetCalcMode() == LoanMode::FixedAmount)
            ShowLoanTotal();
    });
    // Fresh years are there to be filled in, once the edit of the bank that made them has closed.
    connect(
        &m_loan, &TBuildLoanDM::YearsRebuilt, this,
        [this] {
            // The year name is read-only, but Enter leads from it to the year's proportion.
            m_years->SetCurrentCol(kYearNameCol);
            m_years->setFocus();
        },
        Qt::QueuedConnection);

    auto* grids = new QSplitter(Qt::Vertical);
    grids->setChildrenCollapsible(false);
    grids->addWidget(CreateBankPane());
    grids->addWidget(CreateYearPane());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dynamic = new QCheckBox(u"计算动态利息"_s));
    m_dynamic->setObjectName(u"chkDynamic"_s);
    buttons->addStretch();
    AddButton(*buttons, u"重新计算"_s, [this] { m_loan.CalcAll(); });
    buttons->addWidget(CreateOkCancel(*this, [this] { return Confirm(); }));
    if (auto* cancel = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel))
        cancel->setText(u"取消(Esc)"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateModeRow());
    layout->addWidget(CreateBasePanel());
    layout->addWidget(grids, 1);
    layout->addLayout(buttons);
    resize(620, 600);

    ShowSettings();
    // The clicked signal comes from the user and not from setChecked, so filling the widgets in
    // ShowBaseSettings does not store them again. The button groups use idClicked for the same
    // effect.
    connect(m_dynamic, &QCheckBox::clicked, this, [this] { RunGuarded([this] { StoreBase(); }); });
    m_banks->setFocus();
}

TBuildLoanForm::~TBuildLoanForm()
{
    // The installed rule captures this form, while the view belongs to the project's loan. The
    // earlier rule has to be back before the form is gone.
    m_loan.cdsProjInfo().View().OnSetText = m_bankRule;
    if (!m_confirmed)
        m_loan.RestoreSnapshot();
}

QWidget* TBuildLoanForm::CreateModeRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    m_mode = new QButtonGroup(this);
    auto* percent = new QRadioButton(u"基数比例计算模式"_s);
    percent->setObjectName(u"rbTotalPercent"_s);
    auto* fixed = new QRadioButton(u"固定金额计算模式"_s);
    fixed->setObjectName(u"rbStatic"_s);
    // The button IDs are the values of LoanMode. ChooseMode casts an ID back to the mode, and
    // ShowBaseSettings finds the button by it.
    m_mode->addButton(percent, static_cast<int>(LoanMode::BaseProportion));
    m_mode->addButton(fixed, static_cast<int>(LoanMode::FixedAmount));
    layout->addWidget(percent);
    layout->addWidget(fixed);
    layout->addStretch();
    connect(m_mode, &QButtonGroup::idClicked, this, [this](int mode) { RunGuarded([&] { ChooseMode(mode); }); });
    return row;
}

QWidget* TBuildLoanForm::CreateBasePanel()
{
    auto* panel = new QGroupBox;
    m_basePanel = panel;
    auto* grid = new QGridLayout(panel);
    m_base = new QButtonGroup(this);
    auto* total = new QRadioButton(u"总造价"_s);
    auto* parts = new QRadioButton(u"一二三部分合计"_s);
    // The IDs 0 and 1 are the numbers that StoreBase passes to SetExpMode. ShowBaseSettings shows
    // a stored value other than 1 as 0.
    m_base->addButton(total, 0);
    m_base->addButton(parts, 1);
    grid->addWidget(new QLabel(u"计算基数"_s), 0, 0);
    grid->addWidget(total, 0, 1);
    grid->addWidget(parts, 0, 2);

    m_percent = new QLineEdit;
    m_percent->setObjectName(u"edtTP"_s);
    TakeFigures(*m_percent);
    grid->addWidget(new QLabel(u"贷款比例"_s), 1, 0);
    grid->addWidget(m_percent, 1, 1);
    grid->addWidget(new QLabel(u"%"_s), 1, 2);

    m_deduct = new QLineEdit;
    m_deduct->setObjectName(u"edtDeduct"_s);
    grid->addWidget(new QLabel(u"补贴扣除"_s), 2, 0);
    grid->addWidget(m_deduct, 2, 1, 1, 2);

    m_expression = new QLabel;
    m_expression->setObjectName(u"lblExp"_s);
    m_expression->setToolTip(u"计算基数中已排除贷款利息金额本身。"_s);
    grid->addWidget(new QLabel(u"贷款总额"_s), 3, 0);
    grid->addWidget(m_expression, 3, 1, 1, 2);
    grid->setColumnStretch(3, 1);

    connect(m_base, &QButtonGroup::idClicked, this, [this] { RunGuarded([this] { StoreBase(); }); });
    connect(m_percent, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { PercentEdited(); }); });
    new EnterGoesOn(*m_percent, *m_banks);
    connect(m_deduct, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { DeductEdited(); }); });
    new EnterGoesOn(*m_deduct, *m_percent);
    return panel;
}

QWidget* TBuildLoanForm::CreateBankPane()
{
    m_banks->setObjectName(u"zgProjInfo"_s);
    m_bankAdapter = std::make_unique<TWqGridDBA>(*m_banks, kBankColumns, &m_loan.cdsProjInfo());
    // The colour follows the column's present state, so when ApplyMode locks the other column,
    // repainting the grid is enough to move the grey.
    m_banks->OnCellGetColor = [this](QPoint cell, QColor& color) {
        if (const TlmGridColumn* column = m_bankAdapter->ColumnAtGridCol(cell.x()); column && column->ReadOnly())
            color = kReadOnlyColor;
    };
    // A new number of years starts the drawings afresh.
    m_bankRule = m_loan.cdsProjInfo().View().OnSetText;
    m_loan.cdsProjInfo().View().OnSetText = [this](QString& text, TlmDataRecord& record, TlmValue value,
                                                   const TlmViewColumn& column) {
        // The earlier rule comes first, and its refusal ends the edit before a question is asked.
        // There may be no such rule, hence the test.
        if (m_bankRule && !m_bankRule(text, record, value, column))
            return false;
        const auto& bank = static_cast<LoanBankRecord&>(record);
        // The question comes only if another number would replace existing drawings. For a bank
        // with 3 years filled in, typing 3 again passes silently and 4 asks. A bank without
        // drawings takes its first number without a question.
        if (value.GetFieldIndex() != LoanBankRecord::Col::Years || m_loan.YearsOf(bank.ProjID()).empty() ||
            text == QString::number(bank.Years()))
            return true;
        return AskYesNo(u"确定要重新设置计息年吗？系统将会清空本项贷款的旧贷款明细信息。"_s);
    };
    m_banks->OnKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if (!IsEnter(key, modifiers))
            return;
        key = 0;
        // Read before the editor closes, since closing it ends the edit and can set off
        // recalculation. The next cell is reckoned from where Enter was pressed.
        const QPoint cell = m_banks->Selection().Current();
        m_banks->SetEditing(false);
        // From the years the cursor is not moved here. If the edit made new drawings, the queued
        // handler of YearsRebuilt takes the focus to the lower grid.
        if (cell.x() == kYearsCol)
            ShowYearHint(false); // the years are there to fill in now
        else
            m_banks->Selection().SetCurrent(NextBankCell(cell));
    };

    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins({});
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"新建贷款"_s, [this] {
        m_loan.AddBank();
        m_banks->SetCurrentCol(kBankNameCol);
        m_banks->setFocus();
    });
    AddButton(*buttons, u"删除贷款"_s, [this] { DeleteBank(); });
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_banks, 1);
    return pane;
}

QWidget* TBuildLoanForm::CreateYearPane()
{
    m_years->setObjectName(u"zgYearLoan"_s);
    ShowYearHint(true);
    // A click brings the hint back if the current bank still has no drawings, and removes it
    // otherwise.
    m_years->OnMouseDown = [this](const QMouseEvent&) { ShowYearHint(CurrentBankHasNoYears()); };
    m_years->OnKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        if (!IsEnter(key, modifiers))
            return;
        key = 0;
        const QPoint cell = m_years->Selection().Current();
        m_years->SetEditing(false);
        // Counted in grid rows, header included: with one fixed row and 3 years it is 1 + 3 - 1 =
        // 3. With no years it is 0, and Enter finds no further row.
        const int lastYearRow = m_years->FixedRowCount() + m_loan.cdsYearLoan().RecordCount() - 1;
        m_years->Selection().SetCurrent(NextYearCell(cell, lastYearRow));
    };
    m_yearAdapter = std::make_unique<TWqGridDBA>(*m_years, kYearColumns, &m_loan.cdsYearLoan());
    m_years->OnCellGetColor = [this](QPoint cell, QColor& color) {
        if (const TlmGridColumn* column = m_yearAdapter->ColumnAtGridCol(cell.x()); column && column->ReadOnly())
            color = kReadOnlyColor;
    };
    m_interest = new QLabel;
    m_interest->setObjectName(u"pnlTotleInterest"_s);
    m_interest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins({});
    layout->addWidget(m_years, 1);
    layout->addWidget(m_interest);
    return pane;
}

void TBuildLoanForm::ShowYearHint(bool show)
{
    m_years->setToolTip(show ? kYearHint.toString() : QString());
}

bool TBuildLoanForm::CurrentBankHasNoYears() const
{
    const LoanBankRecord* bank = m_loan.cdsProjInfo().Current();
    return !bank || m_loan.YearsOf(bank->ProjID()).empty();
}

void TBuildLoanForm::ShowSettings()
{
    m_loan.CalcAll();
    // The widgets must be filled before ApplyMode. By the base, that calls StoreBase, which writes
    // their contents into the loan, so boxes still empty would replace the stored percentage and
    // deduction.
    ShowBaseSettings();
    m_loan.CheckTotalProportion();
    ApplyMode();
}

void TBuildLoanForm::ShowBaseSettings()
{
    m_mode->button(static_cast<int>(m_loan.GetCalcMode()))->setChecked(true);
    m_percent->setText(m_loan.GetTotalProportion());
    m_deduct->setText(m_loan.GetDeductExpr());
    m_dynamic->setChecked(m_loan.IsDynamicInterest());
    m_base->button(m_loan.GetExpMode() == 1 ? 1 : 0)->setChecked(true);
}

void TBuildLoanForm::ChooseMode(int mode)
{
    try {
        m_loan.ChangeSettings([&] { m_loan.SetCalcMode(static_cast<LoanMode>(mode)); });
    } catch (const ArithmeticError&) {
        // The click has already moved the radio button. The widgets are filled again from the loan
        // before the error goes on to the RunGuarded around the slot.
        ShowBaseSettings();
        throw;
    }
    if (QAbstractButton* button = m_mode->button(mode))
        button->setChecked(true);
    ApplyMode();
}

void TBuildLoanForm::ApplyMode()
{
    const bool byBase = m_loan.GetCalcMode() == LoanMode::BaseProportion;
    // One of the two columns is open at a time: the proportion by the base, the amount in fixed
    // mode.
    m_bankAdapter->ColumnAtGridCol(kProportionCol)->SetReadOnly(!byBase);
    m_bankAdapter->ColumnAtGridCol(kBankMoneyCol)->SetReadOnly(byBase);
    m_basePanel->setEnabled(byBase);
    // StoreBase also ends by showing the loan total, so the label is refreshed in both modes.
    if (byBase)
        StoreBase();
    else
        ShowLoanTotal();
    m_banks->InvalidateAll();
}

void TBuildLoanForm::StoreBase()
{
    try {
        // Whichever widget changed, all four settings are read and handed over in one change, so
        // an ArithmeticError concerns them together.
        m_loan.ChangeSettings([this] {
            m_loan.SetExpMode(m_base->checkedId() == 1 ? 1 : 0);
            m_loan.SetDeductExpr(m_deduct->text().trimmed());
            m_loan.SetTotalProportion(m_percent->text().trimmed());
            m_loan.SetDynamicInterest(m_dynamic->isChecked());
        });
    } catch (const ArithmeticError&) {
        ShowBaseSettings(); // the settings that were kept
        throw;
    }
    ShowLoanTotal();
    m_banks->InvalidateAll();
    m_years->InvalidateAll();
}

/// By the base, how the total is worked out from it; in fixed amounts, what the banks lend, which no base decides.
void TBuildLoanForm::ShowLoanTotal()
{
    if (m_loan.GetCalcMode() == LoanMode::FixedAmount) {
        m_expression->setText(Amount(m_loan.BanksTotal()));
        return;
    }
    // With a base of 1000, a proportion of 70, a deduction of 50 and a total of 650, the label
    // reads 1000*70%-50=650. All texts go in with a single arg call, so a percent sign in one of
    // them is not taken for a place marker.
    m_expression->setText(u"%1*%2%3-%4=%5"_s.arg(Amount(m_project.BillsData().GetBuildLoanBase()),
                                                 m_loan.GetTotalProportion(), u"%"_s, Amount(m_loan.GetDeductValue()),
                                                 Amount(m_loan.LoanTotal())));
}

void TBuildLoanForm::PercentEdited()
{
    // Leaving the box can finish editing without a change, and then nothing needs to be stored or
    // recalculated.
    if (m_percent->text().trimmed() == m_loan.GetTotalProportion())
        return;
    if (!TBuildLoanDM::IsPercentText(m_percent->text())) {
        ShowHintMessage(u"贷款比例必须是有效的数！"_s);
        m_percent->setText(m_loan.GetTotalProportion());
        return;
    }
    StoreBase();
}

void TBuildLoanForm::DeductEdited()
{
    // An expression copied with its equals sign is accepted: =100+20 becomes 100+20, and the box
    // shows the shortened text. An empty text skips the evaluation and counts as no deduction
    // expression.
    const QString text = m_deduct->text().trimmed().remove(u'=');
    m_deduct->setText(text);
    if (!text.isEmpty() && !EvaluateExpression(text).IsValid()) {
        ShowWarningMessage(u"补贴扣除的计算式不正确！"_s);
        // The wrong expression stays in the box to be corrected, whereas PercentEdited puts the
        // stored percentage back.
        return;
    }
    if (text != m_loan.GetDeductExpr())
        StoreBase();
}

void TBuildLoanForm::DeleteBank()
{
    const LoanBankRecord* bank = m_loan.cdsProjInfo().Current();
    if (!bank || !ConfirmOkCancel(u"确定要删除当前贷款信息吗？"_s, u"询问"_s))
        return;
    // The record behind the pointer is what gets deleted, so it must not be used after this call.
    m_loan.DeleteBank(bank->ProjID());
    // The last bank gives way to the default one, and the modes go back to theirs.
    ShowBaseSettings();
    ApplyMode();
}

bool TBuildLoanForm::Confirm()
{
    // Closing the editors first puts a figure still being typed into the loan before it is
    // confirmed. If the loan refuses, m_confirmed stays false and the snapshot is still restored
    // on leaving.
    m_banks->SetEditing(false);
    m_years->SetEditing(false);
    m_confirmed = m_loan.Confirm();
    return m_confirmed;
}

bool ShowBuildLoan(TKvProject& project, QWidget* parent)
{
    // The form is a local object, so after a cancelled dialog its destructor has put the loan back
    // by the time the caller goes on.
    TBuildLoanForm form(project, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace kovalt
