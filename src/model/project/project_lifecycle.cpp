// The order in which a project's modules load, save and close.

#include "foundation/messages/guarded.h"
#include "model/project/project.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "model/adjustments/adjust_data.h"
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
#include "model/project/init_bills.h"
#include "model/project/linked_files.h"
#include "model/project/opening_stamp.h"
#include "model/project/project_base_data.h"
#include "model/project/project_summary.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "model/resources/project_glj.h"
#include "model/tender/tender_data.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

// LoadData stores this as MtDataFileID at each full open of a project in that area, whereas
// InitializeData starts a new project with 0.
constexpr int kInnerMongoliaMaterialData = 2;
constexpr QStringView kRoundedPricesVersion = u"9.1.0.912";

} // namespace

// Prepares the properties before the tables are loaded. An existing file only gets its unit price
// mode; a new one gets the full set of starting modes and its first bills.
void TKvProject::InitializeData()
{
    m_dm->LoadMaxIDs();
    TKvProjProperty& property = Property();
    if (!m_baseData.IsNew()) {
        // Derived from the kind of project at each open, so a value stored in the file does not
        // survive.
        property.SetUnitPriceMode(IsBillsProject() ? 1 : 0);
        return;
    }

    property.SetExpressMode(1);
    property.SetBuildLoanBaseMode(1);
    property.SetBuildLoanBaseCalcMode(1);
    property.SetBuildLoanIncludeBaseRsvFee(1);
    property.SetQuantityMode(1);
    property.SetIsAlreadyTender(0);
    property.SetUnitPriceMode(IsBillsProject() || GetProjType() == ProjectType::BillsBudget ? 1 : 0);
    property.SetMtDataFileID(0);

    // The expressions are needed active before the first bills are written, which is why
    // LoadTables may find them active already. The bills are closed for the writing and opened
    // again afterwards.
    m_exprsData->SetActive(true);
    BillsModule().lmvBills().Close();
    TKvInitBillsManager(GetConfigInfo().DataFilePath() + u"InitBills.txt"_s).WriteToDataSet(*this);
    BillsModule().OpenAll();
}

// Opens a project in full: LoadData does the common work, then the mode decides which defaults
// follow. A project that is not new has its property flag cleared before the recalculation and the
// manager's edits, so changes that those two make to properties still count as modifications.
void TKvProject::OpenData(OpenMode mode)
{
    {
        // Repairs and defaults are nothing that the user would want to undo.
        const HistoryPause pause(*m_opManager);
        // If this throws, m_isOpen is not set, and CloseData then announces no closing.
        LoadData(mode);
        if (mode == OpenMode::New || mode == OpenMode::Imported) {
            Property().SetTilthCalcSta(1);
            Property().SetRemoteCalcModel(1);
            m_feeRates->ResetTaxRate();
        }
        if (mode == OpenMode::New) {
            Property().SetString(u"GCFile", u"2019"_s);
            // That would replace the rates that were typed into the file, for all who use it.
            if (!m_feeRateLib->HasJoinedRates())
                m_feeCalc->Calculate();
            // Runs whether or not the fees were calculated just above, so joined rates are taken
            // up as they stand.
            m_feeRates->TakeUpRates();
        }
        if (mode == OpenMode::NewFromTenderFile)
            Property().SetIsTBFile(true);
    }
    m_isOpen = true;
    m_dm->LoadBookmarkColors();
    // What opening has derived is derived again next time.
    if (!m_baseData.IsNew())
        Property().ClearDirty();
    // Lines may have taken newer prices from the shared file, and a save does not calculate a real-time project.
    if (mode == OpenMode::Existing && m_rationData->IsModified() && IsRealTimeCalc() &&
        !m_baseData.IsKeepValuesFile()) {
        // The first pause ended with its block, so the recalculation needs one of its own to stay
        // out of the undo history.
        const HistoryPause pause(*m_opManager);
        m_billsData->CalculateAll();
    }
    TakeOverManagerEdits();
}

// The short way to open: it reads the bills, digits and progressive flags but no libraries, rates
// or remaining tables, and applies no corrections. It sets m_openAsSaved instead of m_isOpen and
// m_fullyOpen. When it returns false, only the related files had been activated, and they are
// inactive again, so LoadData can start from the beginning.
bool TKvProject::OpenAsSaved()
{
    m_relaFiles->SetActive(true);
    if (!OpeningChangesNothing(*this)) {
        m_relaFiles->SetActive(false);
        return false;
    }
    TellMissingLinkedFiles(*this);
    const SqlPassingCache passing(GetConnection());
    InitializeData();
    BillsModule().OpenAll();
    m_digits->LoadDigits();
    m_summary->LoadProgressiveFlags();
    m_openAsSaved = true;
    return true;
}

// The order matters: libraries and rates are opened before the tables, prices are corrected once
// the tables are there, and the checks of the bills tree come last.
void TKvProject::LoadData(OpenMode mode)
{
    // Loading reads every table once, so the pages it reads are not kept for the session.
    const SqlPassingCache passing(GetConnection());
    SetMainStatusProgress(5, u"正在打开文件"_s);
    SetMainStatusProgress(10, u"正在初始化项目数据..."_s);
    BillsModule().OpenAll();
    m_digits->LoadDigits();
    m_relaFiles->SetActive(true);

    SetMainStatusProgress(20, u"正在读取项目属性..."_s);
    m_projectGLJ->SetActive(true);
    SetMainStatusProgress(30, u"正在打开定额库..."_s);
    OpenRationLibs(*this, mode);
    SetMainStatusProgress(50, u"正在打开费率..."_s);
    OpenFeeRates(*this, mode);
    LoadTables();

    SetMainStatusProgress(90, u"正在打开单价信息..."_s);
    // The corrections wait for LoadTables, which activates the rations and their resource lines,
    // and are finished before OpenUnitPrices runs.
    m_projectGLJ->SetViewsActive(true);
    m_projectGLJ->ApplyCorrections();
    m_projectGLJ->MergeDuplicates();
    m_projectGLJ->ApplyLineCorrections();
    m_projectGLJ->FixDataError();
    // Both properties are overwritten at each full open, before the unit prices are opened,
    // whatever the file held.
    if (GetProjArea() == kInnerMongoliaArea) {
        Property().SetMtDataFileID(kInnerMongoliaMaterialData);
        Property().SetFeeTaxFile(u"{app}/养路费车船税标准/内蒙古车船税标准(2008)(不含养路费).zdat"_s);
    }
    OpenUnitPrices(*this, mode);
    // The digits were loaded near the start, but their formats are applied only now that the
    // tables and price views are active.
    m_digits->ApplyDisplayFormats();

    m_fullyOpen = true;
    RegisterRelatedFiles();
    m_history->SetActive(true);
    m_billsData->CheckBillsTree();
    m_billsData->CheckOrphanBills();
    m_summary->LoadProgressiveFlags();
    SetMainStatusProgress(100, u"成功打开项目"_s);
}

void TKvProject::LoadTables()
{
    SetMainStatusProgress(60, u"正在打开项目表..."_s);
    // In a new project InitializeData has activated the expressions already, and they must not be
    // activated a second time.
    if (!m_exprsData->IsActive())
        m_exprsData->SetActive(true);
    SetMainStatusProgress(60, u"正在打开定额..."_s);
    m_rationData->SetActive(true);
    SetMainStatusProgress(60, u"正在打开工料机..."_s);
    GLJData().SetActive(true);
    AdjustData().SetActive(true);
    m_leafTrees->SetActive(true);
    m_billsData->SetActive(true);
    m_ftBillsData->SetActive(true);
    SetMainStatusProgress(70);
    m_priceDiff->Open();
    SetMainStatusProgress(80);
    m_tender->SetActive(true);
    m_gradeData->SetActive(true);
}

// The edits are written at once: the summary is read back from the file when the project closes unsaved.
void TKvProject::TakeOverManagerEdits()
{
    // Without edits nothing is written, so merely opening a project does not save the file here.
    if (!m_summary->HasManagerEdits())
        return;
    {
        const HistoryPause pause(*m_opManager);
        // Only a real-time project is recalculated here. Prices come before bills, so that the
        // bills are calculated from the new prices.
        if (m_summary->SyncFromManager(ProjectSummary::Libraries::Skip) && IsRealTimeCalc()) {
            m_projectGLJ->RecalcAllPrices(); // they depend on the auxiliary production rate
            m_billsData->CalculateAll();
        }
    }
    // Reached even when nothing was recalculated, because the edits themselves must get into the
    // file.
    m_baseData.SaveWithoutRestorePoint();
}

void TKvProject::UpgradeProjectGLJ()
{
    if (!m_baseData.IsNew() && CompareVersionText(m_baseData.StoredFileVersion(), kRoundedPricesVersion) < 0)
        m_projectGLJ->RoundPrices();
}

// One source of changes is enough. m_linkedFilesUnsaved keeps its value from the last SaveData, so
// a project whose shared files could not be written still counts as modified although its own
// tables were saved.
bool TKvProject::IsModified() const
{
    return m_baseData.HasUnwrittenData() || m_linkedFilesUnsaved || m_opManager->HasChanges() || Property().IsDirty() ||
           m_feeRates->HasPendingChanges() || m_relaFiles->IsModified() || m_dm->IsModified() ||
           m_billsData->IsModified() || m_rationData->IsModified() || m_ftBillsData->IsModified() ||
           m_leafTrees->IsModified() || m_priceDiff->IsModified() || m_gradeData->IsModified();
}

// Saves the tables, then the shared price and rate files, then the history and properties. The
// stamp is settled before FlushProperties, because a change to the properties made after it would
// miss this save.
void TKvProject::SaveData()
{
    if (!m_billsData->IsActive())
        return;
    FlushTables();
    m_linkedFilesUnsaved = !m_projectGLJ->SaveUnitPriceFile();
    // The rate file is tried even when the price file failed, and one failure of the two is enough
    // to set the flag. A rate library that is not linked cannot fail.
    m_linkedFilesUnsaved |= m_feeRateLib->IsLinked() && !m_feeRateLib->SaveFeeRateFile();
    // A file that its shared files are newer than is brought up to date at its next open.
    if (m_linkedFilesUnsaved)
        DropOpeningStamp(Property());
    else
        StampOpening(*this);
    StepMainStatusProgress(5);
    m_history->Flush();
    FlushProperties();
}

// SaveData without the shared files, the opening stamp and the history; it leaves
// m_linkedFilesUnsaved as it was.
void TKvProject::FlushData()
{
    if (!m_billsData->IsActive())
        return;
    FlushTables();
    FlushProperties();
}

// Ends the running operation and settles the active view before the first table is written, and
// drops the redo steps. The progress steps here add up to 65; SaveData adds 5 and FlushProperties
// 10, which makes 80 for a full save.
void TKvProject::FlushTables()
{
    m_opManager->EndOperation();
    m_opManager->ClearRedo();
    SettleActiveView();

    StepMainStatusProgress(10);
    m_projectGLJ->SaveData();
    StepMainStatusProgress(10);
    m_billsData->Save();
    m_dm->Save();
    StepMainStatusProgress(10);
    m_exprsData->Save();
    StepMainStatusProgress(10);
    m_ftBillsData->Save();
    StepMainStatusProgress(10);
    m_feeRates->Save();
    StepMainStatusProgress(10);
    m_leafTrees->SaveTrees();
    m_priceDiff->Save();
    m_gradeData->SaveStatistics();
    StepMainStatusProgress(5);
}

// The two types are kept outside the properties, so they are copied in just before these are
// written.
void TKvProject::FlushProperties()
{
    Property().SetValue(u"ProjType", GetProjType());
    Property().SetValue(u"ProjMinorType", m_baseData.GetProjMinorType());
    Property().SaveProperties();
    m_relaFiles->Save();
    StepMainStatusProgress(10);
}

// To be called once the file is on disk. The exchange file comes last and is guarded, so its
// failure neither skips another step nor reaches the caller.
void TKvProject::AfterFileWritten()
{
    m_recycleBin->ProjectSaved();
    RegisterRelatedFiles();
    m_summary->UpdateManagerSummary();
    // The project is saved, whatever becomes of this.
    RunGuarded([this] { m_billsData->WriteExchangeFile(); });
}

// Saves nothing. Listeners are told while the tables are still active, and only if the project was
// open, so a second call emits nothing. The shared rate and price files are closed after the
// tables.
void TKvProject::CloseData()
{
    if (m_isOpen)
        emit AboutToClose();
    m_isOpen = m_fullyOpen = false;
    m_gradeData->SetActive(false);
    m_tender->SetActive(false);
    m_exprsData->SetActive(false);
    m_billsData->SetActive(false);
    m_projectGLJ->SetActive(false);
    m_feeRateLib->CloseFeeRateFile();
    m_unitPriceLib->Close();
}

} // namespace kovalt
