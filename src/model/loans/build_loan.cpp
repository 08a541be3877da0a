/*
 * Keeps the banks of a construction loan and the loan years of each in two tables, with the
 * settings in the project's properties. Posting a row through a cursor drives the work: the
 * handler before the post derives the amount from a typed percentage or the reverse, and the one
 * after it recalculates. An editing session starts with Snapshot and ends with Confirm, which
 * makes the bills, or with RestoreSnapshot. Confirm files the earlier state in the undo history of
 * the bills.
 */
#include "model/loans/build_loan.h"

#include "data/cursor/table_snapshot.h"
#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <cstdint>
#include <limits>

namespace kovalt {

namespace {

using BankCol = LoanBankRecord::Col;
using YearCol = LoanYearRecord::Col;

constexpr QStringView kDeductExpr = u"DeductExpr";
constexpr QStringView kDynamicInterest = u"IsDynamicIntrerest";
// The settings that a saved state covers. A setting missing here would not come back on cancel, on
// undo or after a failed calculation.
constexpr QStringView kDialogProperties[] = {u"BuildLoanCalcMode",        u"BuildLoanExpMode", u"BuildLoanBaseCalcMode",
                                             u"BuildLoanTotalProportion", kDeductExpr,         kDynamicInterest};
constexpr int kRateDigits = 2;

// Reads and clears the mark in one go, so that one typed value is handled once.
bool TakeMark(DataCursor& cursor, int column)
{
    const bool marked = cursor.IsMarked(column);
    cursor.SetMarked(column, false);
    return marked;
}

// Unrounded, because the typed amount is worked out from it again.
double PercentOf(Extended part, Currency whole)
{
    // A whole of zero gives 0 and avoids the division; 30 of 120 gives 25.
    return whole == Currency{} ? 0 : static_cast<double>(part * 100 / whole.ToExtended());
}

// Replaces the typed text with the rate rounded to two digits, so 4.356 becomes 4.36. An empty
// rate is turned down; other columns pass untouched.
bool RoundTypedRate(QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&)
{
    if (value.GetFieldIndex() != YearCol::InterestRate)
        return true;
    if (text.isEmpty())
        return false;
    text = FloatToStr(RoundExtendedTo(-kRateDigits, RoundMode::Nearest, StrToFloat(text)));
    return true;
}

// The column holds a small integer, which would keep only the low bits of a larger one.
constexpr int kMostYears = std::numeric_limits<std::int16_t>::max();

// Accepts an empty text and whole numbers from 0 to 32767. Both 2.5 and 32768 bring up the warning
// and are refused.
bool RefuseOddYears(QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&)
{
    if (value.GetFieldIndex() != BankCol::Years || text.trimmed().isEmpty())
        return true;
    const std::optional<int> years = TryStrToInt(text.trimmed());
    if (years && *years >= 0 && *years <= kMostYears)
        return true;
    ShowWarningMessage(u"计息年“%1”无效，请输入0到%2之间的整数。"_s.arg(text).arg(kMostYears));
    return false;
}

} // namespace

struct TBuildLoanDM::SavedState
{
    TableSnapshot banks;
    TableSnapshot years;
    Settings settings;
};

/// The loans have no history of their own. What confirming did to them is filed with the bills, and each undo or redo
/// of it swaps the loans in force with the ones kept.
class TBuildLoanDM::HistoryFiler final : public IlmHistoryObject
{
public:
    // The history keeps its data in a std::any, which needs a copyable type, so the unique_ptr
    // sits behind a shared one. Copies of the swap therefore see the same kept state after a
    // replay.
    struct Swap
    {
        TBuildLoanDM* loans;
        std::shared_ptr<std::unique_ptr<SavedState>> kept;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        // Has to be taken before PutState overwrites the tables. An undo thus leaves the confirmed
        // loans in the swap for the redo, and a redo leaves the earlier ones.
        std::unique_ptr<SavedState> current = swap->loans->TakeState();
        swap->loans->PutState(**swap->kept);
        *swap->kept = std::move(current);
    }
};

TBuildLoanDM::TBuildLoanDM(TKvProject& project)
    : m_project(project)
    , m_banks(u"cdsProjInfoOrg"_s)
    , m_years(u"cdsYearLoanOrg"_s)
    , m_banksById(m_banks.AddIndex(u"idxProjID", u"ProjID"))
    , m_yearsByBank(m_years.AddIndex(u"idxYear", u"ProjID;YearNo"))
    , m_bankCursor(&m_banks, u"ProjID"_s)
    , m_yearCursor(&m_years, u"ProjID;YearNo"_s)
{
    BindTable(m_banks, project.GetConnection(), u"ProjInfo"_s);
    BindTable(m_years, project.GetConnection(), u"YearLoan"_s);
    // Ties the year cursor to the current bank, so that it shows the years with that bank's
    // ProjID.
    m_yearCursor.SetMaster(&m_bankCursor, u"ProjID"_s);
    SetUpRules();
}

TBuildLoanDM::~TBuildLoanDM() = default;

void TBuildLoanDM::SetUpRules()
{
    m_bankCursor.AfterScroll = [this] { RefreshTotal(); };
    m_bankCursor.AfterInsert = ForRecord<LoanBankRecord>([this](LoanBankRecord& bank) {
        bank.SetProjID(NextBankID());
        bank.SetYears(0);
        // Without this, the 0 set above would pass for a typed count, and AfterBankPost would
        // rebuild the years of a new bank.
        m_bankCursor.SetMarked(BankCol::Years, false);
    });
    m_bankCursor.View().OnSetText = RefuseOddYears;
    m_bankCursor.BeforePost = ForRecord<LoanBankRecord>([this](LoanBankRecord& bank) { BeforeBankPost(bank); });
    m_bankCursor.AfterPost = ForRecord<LoanBankRecord>([this](LoanBankRecord& bank) { AfterBankPost(bank); });

    m_yearCursor.View().OnSetText = RoundTypedRate;
    m_yearCursor.BeforePost = ForRecord<LoanYearRecord>([this](LoanYearRecord& year) { BeforeYearPost(year); });
    // A changed year affects the figures of its bank, so the bank is calculated before the total.
    m_yearCursor.AfterPost = ForRecord<LoanYearRecord>([this](LoanYearRecord& year) {
        CalcBank(year.ProjID());
        RefreshTotal();
    });
}

void TBuildLoanDM::SetActive(bool active)
{
    m_years.SetActive(active);
    m_banks.SetActive(active);
    if (!active)
        return;
    // Needs both tables open, because without a bank it also deletes leftover years.
    EnsureDefaultBank();
    SaveLoans(); // the default bank is nothing that the user would miss
    m_bankCursor.Open();
    m_yearCursor.Open();
}

void TBuildLoanDM::SaveLoans()
{
    // The year goes first, since its post recalculates the bank. Both edits must be posted before
    // the tables are saved.
    m_yearCursor.Post();
    m_bankCursor.Post();
    m_years.Save();
    m_banks.Save();
}

TBuildLoanDM::Settings TBuildLoanDM::CurrentSettings() const
{
    Settings settings;
    for (const QStringView key : kDialogProperties)
        settings.emplace_back(key, m_project.Property().GetValue(key));
    return settings;
}

void TBuildLoanDM::RestoreSettings(const Settings& settings)
{
    for (const auto& [key, value] : settings)
        m_project.Property().SetValue(key, value);
}

// Copies the tables, not an edit still open in a cursor; Confirm posts both cursors before it
// calls this.
std::unique_ptr<TBuildLoanDM::SavedState> TBuildLoanDM::TakeState()
{
    return std::make_unique<SavedState>(SavedState{TableSnapshot(m_banks), TableSnapshot(m_years), CurrentSettings()});
}

void TBuildLoanDM::PutState(SavedState& state)
{
    // Open edits are dropped first, or a later post would write them over the restored rows.
    m_yearCursor.Cancel();
    m_bankCursor.Cancel();
    state.banks.Restore();
    state.years.Restore();
    RestoreSettings(state.settings);
}

// Marks the start of an editing session; bills noted for deletion in an earlier one must not carry
// over.
void TBuildLoanDM::Snapshot()
{
    m_snapshot = TakeState();
    m_billsOfDeletedBanks.clear();
}

void TBuildLoanDM::RestoreSnapshot()
{
    // Moving the snapshot out makes a second call do nothing.
    const std::unique_ptr<SavedState> state = std::move(m_snapshot);
    if (!state)
        return;
    PutState(*state);
    // The deleted banks are back, so a later Confirm must not delete their bills.
    m_billsOfDeletedBanks.clear();
}

// Returns false before touching any bill if the place for the bills or the entered shares do not
// pass; the shares are validated only in the BaseProportion mode. The snapshot is copied, not
// moved, so that it can still be restored after a failure.
bool TBuildLoanDM::Confirm()
{
    m_yearCursor.Post();
    m_bankCursor.Post();
    if (!IsUnderInterestBill() || (GetCalcMode() == LoanMode::BaseProportion && !Validate()))
        return false;
    // Without a snapshot there is nothing to go back to but the loans as they stand.
    std::unique_ptr<SavedState> before = m_snapshot ? std::make_unique<SavedState>(*m_snapshot) : TakeState();
    const std::unique_ptr<SavedState> entered = TakeState();
    try {
        const UndoStep step(m_project.OpManager(), u"设置建设期贷款利息"_s);
        DeleteBills(m_billsOfDeletedBanks);
        GenerateBills();
        // Filed inside the same undo step as the bills, so that one undo takes back the bills and
        // the loans together.
        FileConfirmation(std::move(before));
    } catch (...) {
        // The step has taken the bills back; the loans stay as they were entered, bills that were never made unnamed.
        PutState(*entered);
        // The snapshot and the list of bills to delete are still held here, so the user can
        // confirm again or cancel.
        throw;
    }
    m_billsOfDeletedBanks.clear();
    m_snapshot.reset();
    return true;
}

void TBuildLoanDM::FileConfirmation(std::unique_ptr<SavedState> before)
{
    // Static, because the history refers to the filer after this call has returned. It has no
    // state of its own; the swap holds a plain pointer to this object, which must live as long as
    // the filed operation can be replayed.
    static HistoryFiler filer;
    m_project.BillsModule().lmsBills().RecordExternalOperation(
        HistoryKind::Changed, filer,
        HistoryFiler::Swap{this, std::make_shared<std::unique_ptr<SavedState>>(std::move(before))});
}

// Goes one above the highest number and fills no gaps: banks 1 and 3 give 4, and an empty table
// gives 1.
int TBuildLoanDM::NextBankID() const
{
    int highest = 0;
    for (const LoanBankRecord& bank : m_banks.Records())
        highest = std::max(highest, bank.ProjID());
    return highest + 1;
}

void TBuildLoanDM::AddBank()
{
    m_bankCursor.Append([](LoanBankRecord&) {});
}

void TBuildLoanDM::DeleteBank(int bankId)
{
    m_yearCursor.Post();
    m_bankCursor.Post();
    LoanBankRecord* bank = m_banksById.FindRecord(bankId);
    if (!bank)
        return;
    // The bill is only noted, because the user may still cancel; Confirm deletes it. A bank
    // without a bill has nothing to note.
    if (!bank->IsNull(BankCol::BillsID))
        m_billsOfDeletedBanks.push_back(bank->BillsID());
    DeleteYearsOf(bankId);
    bank->Delete();
    EnsureDefaultBank();
    RefreshTotal();
}

// Keeps the list from ever staying empty: when no bank is left, leftover years go, the modes
// return to their defaults and one bank with the whole share is added. Each mode is written only
// if it differs.
void TBuildLoanDM::EnsureDefaultBank()
{
    if (m_banks.RecordCount() > 0)
        return;
    for (LoanYearRecord& year : m_years.Records())
        year.Delete();
    if (GetCalcMode() != LoanMode::BaseProportion)
        SetCalcMode(LoanMode::BaseProportion);
    if (GetExpMode() != 0)
        SetExpMode(0);
    m_banks.AddRecord([](LoanBankRecord& bank) {
        bank.SetProjID(1);
        bank.SetProjName(u"XXX银行"_s);
        bank.SetYears(0);
        bank.SetBankProportion(100);
        bank.SetBankMoney({});
    });
}

void TBuildLoanDM::DeleteYearsOf(int bankId)
{
    for (LoanYearRecord& year : YearsOf(bankId))
        year.Delete();
}

// Replaces the bank's years with empty rows numbered from 1, so amounts and rates typed before are
// lost. Three years give rows 1 to 3, and zero gives none. The open year edit is cancelled first
// because its row is about to go.
void TBuildLoanDM::RebuildYears(const LoanBankRecord& bank)
{
    m_yearCursor.Cancel();
    DeleteYearsOf(bank.ProjID());
    for (int number = 1; number <= bank.Years(); ++number) {
        m_years.AddRecord([&](LoanYearRecord& year) {
            year.SetProjID(bank.ProjID());
            year.SetYearNo(number);
            year.SetYearName(u"第%1年"_s.arg(number));
        });
    }
    m_yearCursor.First();
    emit YearsRebuilt();
}

// Fills in the counterpart of the typed value: 250 of a total of 1000 sets the share to 25. If
// both columns are marked, the percentage wins. The marks stay set, because AfterBankPost still
// needs them.
void TBuildLoanDM::BeforeBankPost(LoanBankRecord& bank)
{
    if (m_bankCursor.IsMarked(BankCol::BankProportion))
        bank.SetBankMoney(ShareOfLoan(bank, LoanTotal()));
    else if (m_bankCursor.IsMarked(BankCol::BankMoney))
        bank.SetBankProportion(PercentOf(bank.BankMoney().ToExtended(), LoanTotal()));
    CheckYears(bank.ProjID(), bank.BankMoney());
}

void TBuildLoanDM::AfterBankPost(const LoanBankRecord& bank)
{
    // All three marks are taken before any work starts. Testing them inside the conditions would
    // skip the money mark whenever the proportion is marked, and it would then count again at the
    // next post.
    const bool yearsChanged = TakeMark(m_bankCursor, BankCol::Years);
    const bool proportionChanged = TakeMark(m_bankCursor, BankCol::BankProportion);
    const bool moneyChanged = TakeMark(m_bankCursor, BankCol::BankMoney);
    if (yearsChanged)
        RebuildYears(bank);
    if (proportionChanged || moneyChanged)
        CalcBank(bank.ProjID());
    RefreshTotal();
}

void TBuildLoanDM::BeforeYearPost(LoanYearRecord& year)
{
    const LoanBankRecord* bank = m_banksById.FindRecord(year.ProjID());
    // A year without a bank is measured against zero, so its percentage becomes 0.
    const Currency bankMoney = bank ? bank->BankMoney() : Currency{};
    if (m_yearCursor.IsMarked(YearCol::YearProportion))
        year.SetPrincipal(Drawing(year, bankMoney));
    else if (m_yearCursor.IsMarked(YearCol::Principal))
        year.SetYearProportion(PercentOf(year.Principal(), bankMoney));
    // Cleared here already, since the handler after the post recalculates whatever was typed.
    m_yearCursor.SetMarked(YearCol::YearProportion, false);
    m_yearCursor.SetMarked(YearCol::Principal, false);
    CheckYears(year.ProjID(), bankMoney);
}

LoanMode TBuildLoanDM::GetCalcMode() const
{
    return static_cast<LoanMode>(m_project.Property().GetBuildLoanCalcMode());
}

void TBuildLoanDM::SetCalcMode(LoanMode mode)
{
    m_project.Property().SetBuildLoanCalcMode(static_cast<int>(mode));
}

QString TBuildLoanDM::GetTotalProportion() const
{
    return m_project.Property().GetBuildLoanTotalProportion();
}

// Takes blank text, "12", "12." and ".5", but no sign, exponent or comma.
bool TBuildLoanDM::IsPercentText(QStringView text)
{
    static const QRegularExpression kPercent(uR"(^\s*(\d+\.?\d*|\.\d+)?\s*$)"_s);
    return kPercent.match(text).hasMatch();
}

// Blank text counts as 0, while an empty result means that the text is no valid number. The
// pattern is tested first, so signs and exponents fail whatever the conversion would accept.
std::optional<Extended> TBuildLoanDM::TotalPercent() const
{
    const QString text = GetTotalProportion().trimmed();
    if (text.isEmpty())
        return Extended(0);
    return IsPercentText(text) ? TryStrToFloat(text) : std::nullopt;
}

bool TBuildLoanDM::CheckTotalProportion() const
{
    if (TotalPercent())
        return true;
    ShowWarningMessage(u"贷款比例“%1”不是有效的数，按空值计算，请重新输入。"_s.arg(GetTotalProportion()));
    return false;
}

void TBuildLoanDM::SetTotalProportion(const QString& percent)
{
    m_project.Property().SetBuildLoanTotalProportion(percent);
}

int TBuildLoanDM::GetExpMode() const
{
    return m_project.Property().GetBuildLoanExpMode();
}

void TBuildLoanDM::SetExpMode(int mode)
{
    m_project.Property().SetBuildLoanExpMode(mode);
}

int TBuildLoanDM::GetBaseCalcMode() const
{
    return m_project.Property().GetBuildLoanBaseCalcMode();
}

void TBuildLoanDM::SetBaseCalcMode(int mode)
{
    m_project.Property().SetBuildLoanBaseCalcMode(mode);
}

QString TBuildLoanDM::GetDeductExpr() const
{
    return m_project.Property().GetString(kDeductExpr);
}

void TBuildLoanDM::SetDeductExpr(const QString& expression)
{
    m_project.Property().SetString(kDeductExpr, expression);
}

// An expression that cannot be calculated counts as no deduction, so callers need not handle the
// error.
Currency TBuildLoanDM::GetDeductValue() const
{
    try {
        return Currency::FromFloat(CalcExpression(GetDeductExpr()));
    } catch (const Error&) {
        return {};
    }
}

bool TBuildLoanDM::IsDynamicInterest() const
{
    const QString text = m_project.Property().GetString(kDynamicInterest);
    // An unset property is empty text and means off.
    return !text.isEmpty() && Variant(text).ToBool();
}

void TBuildLoanDM::SetDynamicInterest(bool dynamic)
{
    m_project.Property().SetString(kDynamicInterest, dynamic ? u"-1"_s : u"0"_s);
}

void TBuildLoanDM::ChangeSettings(const std::function<void()>& change)
{
    // Taken before the change, so that a calculation ending in an ArithmeticError puts all six
    // settings back. The error still reaches the caller, who can report it.
    const Settings before = CurrentSettings();
    change();
    try {
        CalcAll();
    } catch (const ArithmeticError&) {
        RestoreSettings(before);
        throw;
    }
}

} // namespace kovalt
