/*
 * Puts one project's modules together and coordinates them, while the file and its catalogue stay
 * with TKvProjBaseData. The constructor creates the modules, hooks undo and redo into them, and
 * passes finished bill calculations on to the summary. Replayed steps set shared flags, and the
 * recalculation they call for runs once, after the whole operation. Calculate works through
 * resources, bills and apportionment in that order and puts the figures back if a step throws. The
 * remaining methods mostly forward to a module, the properties or the catalogue, so they need a
 * file that is already open.
 */
#include "model/project/project.h"

#include "data/history/operation_manager.h"
#include "foundation/constants.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/details/leaf_trees.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/formulas/exprs_data.h"
#include "model/grading/bills_grade_data.h"
#include "model/history/history_projects.h"
#include "model/price_differences/price_diff_data.h"
#include "model/project/data_module.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/project/project_summary.h"
#include "model/project/settings_snapshot.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "model/resources/project_glj.h"
#include "model/tender/tender_data.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

// Upper limit for the decimals in the format of totals, whatever the digit settings ask for.
constexpr int kMostTotalDecimals = 8;

// A type outside the eleven names gives an empty string. A negative one is covered by the same
// test, since the cast turns it into a very large index.
QString NameOfType(const std::array<QString, 11>& names, ProjectType type)
{
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : QString();
}

// Text in the catalogue that does not parse as money counts as a default Currency, so a blank cell
// stops no calculation.
Currency BuildProjectMoney(const TKvProjBaseData& file, SummaryColumn column)
{
    return Currency::TryParse(file.Catalogue().GetValue(file.BuildProjectID(), column)).value_or(Currency{});
}

/// The bills take up all the prices typed on the resource page at once, in the step that is open when it is left.
/// The totals that undo or redo brings back may therefore lack the prices of other steps. This watches for a step
/// that held a price or a recalculation of several bills, and then calculates the bills again.
class TotalsWatch
{
public:
    explicit TotalsWatch(TKvProject& project)
        : m_project(project)
    {
    }

    // Called for each replayed step; it only collects, because calculating between two steps would
    // work on half-restored data. Restored budget fees of rations under bills 5, 5 and 7 set the
    // mark at the third step; under 5 and 5 alone they do not.
    void Note(const HistoryStep& step)
    {
        if (step.kind != HistoryKind::Changed || step.record == step.contextRecord)
            return;
        if (dynamic_cast<const TKvProjectGLJRecord*>(step.record)) {
            using Col = TKvProjectGLJRecord::Col;
            // A restored resource price is enough by itself, whichever bill uses the resource.
            m_stale |= step.Restored(Col::BudgetPrice) || step.Restored(Col::BasePrice);
        } else if (const auto* ration = dynamic_cast<const TKvRationRecord*>(step.record);
                   ration && step.Restored(TKvRationRecord::Col::BuildingFee[Side::Budget])) {
            m_stale |= m_billId && m_billId != ration->BillsItemID();
            m_billId = ration->BillsItemID();
        }
    }

    // Runs once the operation is complete. The mark is cleared before the other conditions are
    // looked at, so a recalculation that is skipped here is not carried over to the next undo.
    void Follow()
    {
        m_billId.reset();
        if (!std::exchange(m_stale, false) || !m_project.IsRealTimeCalc() ||
            m_project.ActiveView() == ProjectPage::Resources || m_project.BaseData().IsKeepValuesFile())
            return;
        const HistoryPause pause(m_project.OpManager());
        m_project.BillsData().CalculateAll();
    }

private:
    // A reference, so the watch must not outlive the project. The closures that share it belong to
    // the project's own history manager.
    TKvProject& m_project;
    // The bill of the last ration noted in the operation being replayed; empty before the first.
    std::optional<int> m_billId;
    // Once set, it stays so until Follow, whatever later steps bring.
    bool m_stale = false;
};

} // namespace

// The modules must exist before RouteUndo, which dereferences the history manager, and before the
// connection to the bills data.
TKvProject::TKvProject(TKvProjBaseData& baseData)
    : m_baseData(baseData)
{
    CreateDataModules();
    RouteUndo();
    connect(m_billsData.get(), &TKvBillsData::Calculated, this, [this] { m_summary->UpdateManagerTotals(); });
}

// Defined here because the header only forward-declares the modules, and unique_ptr needs complete
// types to delete them. They go in reverse order of declaration, the history manager last.
TKvProject::~TKvProject() = default;

// Every module that is handed the project gets it half built: accessors for modules further down
// still dereference null pointers. A constructor may therefore use only what is created above it.
// The order matches the declarations in the header.
void TKvProject::CreateDataModules()
{
    m_opManager = std::make_unique<TlmOperationManager>();
    m_digits = std::make_unique<TKvDigitManager>(*this);
    // The connection comes from the file's archiver, which throws when no file is open.
    m_dm = std::make_unique<TKvDM>(GetConnection());
    m_summary = std::make_unique<ProjectSummary>(*this);
    m_relaFiles = std::make_unique<TKvRelaFilesDM>(GetConnection());
    m_billsData = std::make_unique<TKvBillsData>(*this);
    m_rationData = std::make_unique<TKvRationData>(*this);
    m_leafTrees = std::make_unique<TLeafTreesDM>(*this);
    m_priceDiff = std::make_unique<TKvPriceDiffData>(*this);
    m_gradeData = std::make_unique<TKvBillsGradeData>(*this);
    m_tender = std::make_unique<TKvTenderData>(*this);
    m_ftBillsData = std::make_unique<TKvFTBillsData>(*this);
    m_exprsData = std::make_unique<TKvExprsData>(*this);
    m_feeRates = std::make_unique<TKvFeeRates>(*this);
    m_feeCalc = std::make_unique<TFeeCalc>(*this);
    m_feeRateLib = std::make_unique<TKvProjectFeeRateLib>(*this);
    m_rationLibs = std::make_unique<TKvProjectRationLibs>(*this);
    m_projectGLJ = std::make_unique<TProjectGLJ>(*this);
    m_unitPriceLib = std::make_unique<TKvProjectUnitPriceLib>(*this);
    m_unitPriceLibList = std::make_unique<TKvBillsUnitPriceLibList>(*this);
    m_history = std::make_unique<TDMHistoryProjects>(*this);
    m_recycleBin = std::make_unique<TPersistentData>(*this);
}

// Each module ignores the steps of tables that are not its own.
void TKvProject::RouteUndo()
{
    using Direction = TlmOperationManager::Direction;
    // The flags below are held by shared_ptr because several callbacks use the same ones long
    // after this method has returned.
    TlmOperationManager& history = *m_opManager;

    // Resources that a command has added stay, and so does whatever it did to the resource list from then on. Prices
    // that it worked out, such as that of a material hauled by a new lorry, must therefore be worked out again.
    const auto pricesStale = std::make_shared<bool>(false);
    // One callback serves both directions. Returning false holds the step back, and a held-back
    // change of a resource marks the prices as stale.
    history.OnBeforeUndoRecord = history.OnBeforeRedoRecord = [this, pricesStale](const HistoryStep& step) {
        const bool allowed = m_projectGLJ->AllowsUndoRedo(step);
        *pricesStale |= !allowed && step.kind == HistoryKind::Changed && step.record != step.contextRecord;
        return allowed;
    };
    const auto totals = std::make_shared<TotalsWatch>(*this);
    // The manager keeps its own copy of the settings that a section shows in its summary.
    const auto settingsRestored = std::make_shared<bool>(false);
    // The order matters: bills are calculated from resource prices, so the prices are settled
    // first, then the totals, the fee rates and the summary.
    const auto followPrices = [this, pricesStale, totals, settingsRestored](const TlmOperationItem& item) {
        if (std::exchange(*pricesStale, false)) {
            const HistoryPause pause(*m_opManager);
            m_projectGLJ->RecalcAllPrices();
        }
        totals->Follow();
        m_feeRates->FollowHistory(item.number);
        if (std::exchange(*settingsRestored, false))
            m_summary->StoreRestoredSettings();
        // Comes last, so that whoever listens finds the modules already settled.
        emit HistoryReplayed(item);
    };
    history.OnAfterUndoRecord = [this, totals, settingsRestored](const HistoryStep& step) {
        *settingsRestored |= SettingsSnapshot::Restores(step);
        totals->Note(step);
        BillsModule().AfterUndoRecord(step);
        m_projectGLJ->ForwardUndoRedo(step, Direction::Undo);
    };
    history.OnAfterRedoRecord = [this, totals, settingsRestored](const HistoryStep& step) {
        *settingsRestored |= SettingsSnapshot::Restores(step);
        totals->Note(step);
        BillsModule().AfterRedoRecord(step);
        m_projectGLJ->ForwardUndoRedo(step, Direction::Redo);
    };

    // Announces the operation to the bills module before its first step; true lets the replay go
    // on in every case.
    history.OnBeforeUndoOperation = history.OnBeforeRedoOperation = [this](const TlmOperationItem&) {
        BillsModule().BeforeReplayOperation();
        return true;
    };
    // The bills module finishes its own part first, since followPrices may calculate all bills and
    // then emits the signal.
    history.OnAfterUndoOperation = [this, followPrices](const TlmOperationItem& item) {
        BillsModule().AfterUndoOperation(item);
        followPrices(item);
    };
    history.OnAfterRedoOperation = [this, followPrices](const TlmOperationItem& item) {
        BillsModule().AfterRedoOperation(item);
        followPrices(item);
    };
}

// A calculation that cannot finish, such as one with a total that no amount can hold, changes no figure: the totals
// it had reached go back with the bases of the progressive fees, which are kept outside the history.
void TKvProject::Calculate()
{
    // Copied before anything runs, as the rollback below does not cover them.
    TKvProjProperty& property = Property();
    const Currency firstBase = property.GetCacheProgressiveBase1();
    const Currency secondBase = property.GetCacheProgressiveBase2();
    try {
        // Declared inside the try block, so it is destroyed before the handler runs. The totals
        // sent to the manager there are thus the restored ones.
        const ChangeRollback rollback(*m_opManager);
        CalculateSteps();
    } catch (...) {
        SetMainStatusProgress(0, u"就绪"_s);
        property.SetCacheProgressiveBase1(firstBase);
        property.SetCacheProgressiveBase2(secondBase);
        // The bills may have reported new totals before a later step failed, so the manager is
        // told again.
        m_summary->UpdateManagerTotals();
        throw;
    }
}

void TKvProject::CalculateSteps()
{
    // A project opened in the background reports to the status bar only.
    const auto announce = [this](int step, const QString& text) {
        SetMainStatusProgress(step, text);
        if (!IsBackgroundOpen())
            StepProgress(step, text + u"..."_s);
    };
    announce(10, u"正在计算项目工料机"_s);
    // Rates and waiting prices come in before the resources are gathered and priced; otherwise
    // bills and apportionment would be worked out from the old ones.
    m_feeRates->TakeUpRates();
    m_projectGLJ->FlushPriceChanges();
    m_projectGLJ->GatherAndRecalc();
    announce(20, u"正在计算清单"_s);
    m_billsData->CalculateAll();
    announce(20, u"正在计算分摊"_s);
    m_ftBillsData->CalculateAll();
    SetMainStatusProgress(0, u"就绪"_s);
}

// The fee-rate and resource pages put their effects off until they are left. Changes waiting from
// shared files are applied too, whichever page is in front.
void TKvProject::SettleActiveView()
{
    if (m_activeView == ProjectPage::FeeRates || m_feeRates->HasWaitingRates())
        m_feeRates->ReloadRates();
    // Asked before the flush, after which the waiting prices may no longer show.
    const bool pricesWaited = m_projectGLJ->HasWaitingPrices();
    m_projectGLJ->FlushPriceChanges();
    if (m_activeView == ProjectPage::Resources || pricesWaited)
        m_projectGLJ->RecalcBillsIfChanged();
}

SqlDatabase& TKvProject::GetConnection() const
{
    return m_baseData.GetConnection();
}

TKvProjProperty& TKvProject::Property() const
{
    return m_baseData.Property();
}

// The bills module belongs to the base data and outlives the project, unlike the modules created
// above.
TKvBillsModule& TKvProject::BillsModule() const
{
    return m_baseData.BillsModule();
}

TKvBillsTree& TKvProject::BillsTree() const
{
    return BillsModule().Tree();
}

TKvGLJData& TKvProject::GLJData() const
{
    return m_rationData->GLJData();
}

TKvRAdjustData& TKvProject::AdjustData() const
{
    return m_rationData->AdjustData();
}

ProjectType TKvProject::GetProjType() const
{
    return m_baseData.GetProjType();
}

int TKvProject::GrandTotalBillID() const
{
    return IsBillsProject() ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal;
}

QString TKvProject::GetProjTypeCaption() const
{
    return NameOfType(ProjectTypeNames, GetProjType());
}

QString TKvProject::GetProjTypeName() const
{
    return NameOfType(ProjectTypeKeys, GetProjType());
}

QString TKvProject::GetItemCaption() const
{
    return IsBudgetType() ? u"分项"_s : u"清单"_s;
}

QString TKvProject::GetBillsLibraryCaption() const
{
    return IsBillsProject() ? u"清单范本"_s : u"项目表"_s;
}

QString TKvProject::GetUnitPriceCaption() const
{
    return IsBudgetType() ? u"经济指标"_s : u"单价"_s;
}

// Decimals are held between 0 and 8: a setting of 2 gives "#,##0.##", 0 gives "#,##0", and 12
// gives eight places.
QString TKvProject::GetTotalPriceFormat() const
{
    const int decimals = std::clamp(m_digits->GetTotalPriceDigit(), 0, kMostTotalDecimals);
    return decimals == 0 ? u"#,##0"_s : u"#,##0."_s + QString(decimals, u'#');
}

int TKvProject::GetProjArea() const
{
    return m_baseData.GetProjArea();
}

QString TKvProject::GetBuildProjectName() const
{
    return Property().GetBuildProjectName();
}

bool TKvProject::IsBackgroundOpen() const
{
    return m_baseData.IsBackgroundOpen();
}

// The choice is a program setting, shared by all bills projects or by all budget types up to
// Final. Types that come after Final in the enumeration are not calculated in real time.
bool TKvProject::IsRealTimeCalc() const
{
    if (IsBillsProject())
        return GetConfigInfo().GetBillsRealTimeCalc();
    return GetProjType() <= ProjectType::Final && GetConfigInfo().GetBudgetRealTimeCalc();
}

// For a type after Final nothing is stored.
void TKvProject::SetRealTimeCalc(bool on)
{
    if (IsBillsProject())
        GetConfigInfo().SetBillsRealTimeCalc(on);
    else if (GetProjType() <= ProjectType::Final)
        GetConfigInfo().SetBudgetRealTimeCalc(on);
}

int TKvProject::GetMaxBillID() const
{
    return m_dm->MaxBillID();
}

int TKvProject::GetMaxRationID() const
{
    return m_dm->MaxRationID();
}

void TKvProject::SetMaxBillID(int id)
{
    m_dm->SetMaxBillID(id);
}

void TKvProject::SetMaxRationID(int id)
{
    m_dm->SetMaxRationID(id);
}

int TKvProject::BookmarkColor() const
{
    return m_dm->BookmarkColor();
}

// Choosing the same scale again costs no calculation. The property is set first because
// CalculateAll must find the new scale.
void TKvProject::SetBuildManageFeeFileID(int id)
{
    if (id == Property().GetBuildManageFeeFileID())
        return;
    Property().SetBuildManageFeeFileID(id);
    if (!IsBillsProject())
        m_billsData->CalculateAll();
}

int TKvProject::GetBuildProjectFeeMode() const
{
    return m_baseData.Catalogue().GetSectionGatherOtherFeeMode(m_baseData.GetManagerRecordID());
}

int TKvProject::GetBuildProjectFeeMode2() const
{
    return m_baseData.Catalogue().GetSectionSiteConstructType(m_baseData.GetManagerRecordID());
}

Currency TKvProject::GetBuildProjectBase() const
{
    return BuildProjectMoney(m_baseData, SummaryColumn::ProgressiveBase2);
}

Currency TKvProject::GetBuildProjectBase2() const
{
    return BuildProjectMoney(m_baseData, SummaryColumn::ProgressiveBase1);
}

// Under the newer progressive fee the coefficient belongs to the construction project; otherwise
// it is a program setting.
double TKvProject::GetBuildManageFeeCoe() const
{
    return Property().GetIsNewProgressiveFee() ? m_baseData.Catalogue().GetGatherCoe(m_baseData.BuildProjectID())
                                               : GetConfigInfo().GetBMFeeCoe();
}

int TKvProject::GetBuildProjectFeeFileID() const
{
    return m_baseData.Catalogue().GetProgressiveFileID(m_baseData.BuildProjectID());
}

// Does nothing while the modules are still loading, when their links are incomplete.
void TKvProject::RegisterRelatedFiles(std::optional<RelatedFileType> type)
{
    if (!m_fullyOpen)
        return;
    // Without a type, value_or yields the loop's own value and all three are registered. With
    // FeeRate, only the second round passes the test.
    for (const auto each : {RelatedFileType::RationLib, RelatedFileType::FeeRate, RelatedFileType::UnitPrice}) {
        if (type.value_or(each) == each)
            m_summary->RegisterRelaFiles(each);
    }
}

} // namespace kovalt
