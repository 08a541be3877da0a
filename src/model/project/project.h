#pragma once

#include "model/project/project_type.h"
#include "model/project/related_files.h"
#include "platform/currency.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kovalt {

class ProjectSummary;
class SqlDatabase;
class TDMHistoryProjects;
class TFeeCalc;
class TKvBillsData;
class TKvBillsGradeData;
class TKvBillsModule;
class TKvBillsTree;
class TKvBillsUnitPriceLibList;
class TKvDigitManager;
class TKvDM;
class TKvExprsData;
class TKvFeeRates;
class TKvFTBillsData;
class TKvGLJData;
class TKvPriceDiffData;
class TKvProjBaseData;
class TKvProjectFeeRateLib;
class TKvProjectRationLibs;
class TKvProjectUnitPriceLib;
class TKvProjProperty;
class TKvRAdjustData;
class TKvRationData;
class TKvTenderData;
class TLeafTreesDM;
class TlmOperationManager;
struct TlmOperationItem;
class TPersistentData;
class TProjectGLJ;

/// One open project: owns the data modules, and loads, calculates and saves them in their order.
class TKvProject : public QObject
{
    Q_OBJECT

public:
    explicit TKvProject(TKvProjBaseData& baseData);
    ~TKvProject() override;

    // The life of a project, in this order. TKvProjBaseData and Workspace make these calls.
    void InitializeData();
    void OpenData(OpenMode mode);
    void UpgradeProjectGLJ();
    /// In place of the three above, for a reader of the stored tables: opens the bills and properties as the file holds
    /// them, where opening fully would change nothing of the file. False, with nothing opened, where it would.
    bool OpenAsSaved();
    /// Writes every module to the working database, and nothing else.
    void FlushData();
    /// The same, and the linked files. The project's own file is written by TKvProjBaseData::Save.
    void SaveData();
    /// What must wait until the file is safely on disk.
    void AfterFileWritten();
    void CloseData();

    bool IsOpen() const { return m_isOpen; }
    /// False while the modules are still loading.
    bool IsFullyOpen() const { return m_fullyOpen; }
    /// Opened by OpenAsSaved: no more than the bills and properties are in memory.
    bool IsOpenAsSaved() const { return m_openAsSaved; }
    /// Whether anything differs from the file, also what SaveData has written to the working database since.
    bool IsModified() const;
    /// The last SaveData could not write the fee-rate or the unit-price file, and has said so.
    bool LinkedFilesUnsaved() const { return m_linkedFilesUnsaved; }

    /// Prices the resources, then the rations and bills, then the apportionment. A failure changes no figure.
    void Calculate();
    /// Applies what the page in front has put off until it is left.
    void SettleActiveView();

    TKvProjBaseData& BaseData() const { return m_baseData; }
    SqlDatabase& GetConnection() const;
    TKvProjProperty& Property() const;
    TKvDigitManager& Digits() const { return *m_digits; }
    TlmOperationManager& OpManager() const { return *m_opManager; }
    TKvDM& DM() const { return *m_dm; }
    ProjectSummary& Summary() const { return *m_summary; }
    TKvRelaFilesDM& RelaFiles() const { return *m_relaFiles; }

    TKvBillsModule& BillsModule() const;
    TKvBillsTree& BillsTree() const;
    TKvBillsData& BillsData() const { return *m_billsData; }
    TKvExprsData& ExprsData() const { return *m_exprsData; }
    TKvFTBillsData& FTBillsData() const { return *m_ftBillsData; }
    TKvTenderData& Tender() const { return *m_tender; }
    TKvBillsGradeData& GradeData() const { return *m_gradeData; }
    TLeafTreesDM& LeafTrees() const { return *m_leafTrees; }

    TKvRationData& RationData() const { return *m_rationData; }
    TKvGLJData& GLJData() const;
    TKvRAdjustData& AdjustData() const;
    TKvProjectRationLibs& RationLibs() const { return *m_rationLibs; }

    TKvFeeRates& FeeRates() const { return *m_feeRates; }
    TFeeCalc& FeeCalc() const { return *m_feeCalc; }
    TKvProjectFeeRateLib& FeeRateLib() const { return *m_feeRateLib; }
    TKvPriceDiffData& PriceDiff() const { return *m_priceDiff; }

    TProjectGLJ& ProjectGLJ() const { return *m_projectGLJ; }
    TKvProjectUnitPriceLib& UnitPriceLib() const { return *m_unitPriceLib; }
    TKvBillsUnitPriceLibList& UnitPriceLibList() const { return *m_unitPriceLibList; }

    TDMHistoryProjects& History() const { return *m_history; }
    TPersistentData& RecycleBin() const { return *m_recycleBin; }

    ProjectType GetProjType() const;
    bool IsBillsProject() const { return GetProjType() == ProjectType::Bills; }
    bool IsBudgetType() const { return kovalt::IsBudgetType(GetProjType()); }
    bool IsProposalEstimate() const { return GetProjType() == ProjectType::ProposalEstimate; }
    int GrandTotalBillID() const;
    /// 工程量清单, 预算…
    QString GetProjTypeCaption() const;
    /// Bills, Budget…
    QString GetProjTypeName() const;
    /// 清单 in a bills project, 分项 in a budget.
    QString GetItemCaption() const;
    QString GetUnitPriceCaption() const;
    /// The library of bills to add from: 清单范本 in a bills project, 项目表 in any other.
    QString GetBillsLibraryCaption() const;
    QString GetTotalPriceFormat() const;
    int GetProjArea() const;
    QString GetBuildProjectName() const;
    bool IsBackgroundOpen() const;

    bool IsRealTimeCalc() const;
    void SetRealTimeCalc(bool on);

    ProjectPage ActiveView() const { return m_activeView; }
    void SetActiveView(ProjectPage page) { m_activeView = page; }

    /// The highest IDs given out so far; -1 for none.
    int GetMaxBillID() const;
    int GetMaxRationID() const;
    void SetMaxBillID(int id);
    void SetMaxRationID(int id);

    int BookmarkColor() const;

    /// Chooses the scale of the progressive fees, and recalculates a project that has such fees.
    void SetBuildManageFeeFileID(int id);

    // What the progressive fees take from the construction project that holds this section.
    int GetBuildProjectFeeMode() const;
    int GetBuildProjectFeeMode2() const;
    Currency GetBuildProjectBase() const;
    Currency GetBuildProjectBase2() const;
    double GetBuildManageFeeCoe() const;
    int GetBuildProjectFeeFileID() const;

    /// Tells the catalogue which library files of that type, or of every type, the project uses.
    void RegisterRelatedFiles(std::optional<RelatedFileType> type = {});

signals:
    /// The project has been linked to another fee-rate or unit-price file, or one has a new title.
    void LinkedFilesChanged();
    /// The last moment at which the modules can be used; windows let go of them.
    void AboutToClose();
    /// An undo or a redo has finished, and the modules follow it.
    void HistoryReplayed(const kovalt::TlmOperationItem& operation);

private:
    void CreateDataModules();
    void RouteUndo();
    void CalculateSteps();
    void LoadData(OpenMode mode);
    void TakeOverManagerEdits();
    void LoadTables();
    void FlushTables();
    void FlushProperties();

    TKvProjBaseData& m_baseData;
    bool m_isOpen = false;
    bool m_fullyOpen = false;
    bool m_openAsSaved = false;
    bool m_linkedFilesUnsaved = false;
    ProjectPage m_activeView = ProjectPage::Bills;

    std::unique_ptr<TlmOperationManager> m_opManager;
    std::unique_ptr<TKvDigitManager> m_digits;
    std::unique_ptr<TKvDM> m_dm;
    std::unique_ptr<ProjectSummary> m_summary;
    std::unique_ptr<TKvRelaFilesDM> m_relaFiles;
    std::unique_ptr<TKvBillsData> m_billsData;
    std::unique_ptr<TKvRationData> m_rationData;
    std::unique_ptr<TLeafTreesDM> m_leafTrees;
    std::unique_ptr<TKvPriceDiffData> m_priceDiff;
    std::unique_ptr<TKvBillsGradeData> m_gradeData;
    std::unique_ptr<TKvTenderData> m_tender;
    std::unique_ptr<TKvFTBillsData> m_ftBillsData;
    std::unique_ptr<TKvExprsData> m_exprsData;
    std::unique_ptr<TKvFeeRates> m_feeRates;
    std::unique_ptr<TFeeCalc> m_feeCalc;
    std::unique_ptr<TKvProjectFeeRateLib> m_feeRateLib;
    std::unique_ptr<TKvProjectRationLibs> m_rationLibs;
    std::unique_ptr<TProjectGLJ> m_projectGLJ;
    std::unique_ptr<TKvProjectUnitPriceLib> m_unitPriceLib;
    std::unique_ptr<TKvBillsUnitPriceLibList> m_unitPriceLibList;
    std::unique_ptr<TDMHistoryProjects> m_history;
    std::unique_ptr<TPersistentData> m_recycleBin;
};

} // namespace kovalt
