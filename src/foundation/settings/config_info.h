#pragma once

#include "foundation/settings/config_values.h"

#include <QStringList>

#include <array>

namespace kovalt {

// The program-wide settings of "Kovalt.ini". A setter changes only this object; Save writes the file and keeps
// whatever else it holds.
class TKvConfigInfo
{
public:
    // Holds the defaults.
    TKvConfigInfo();

    static QString GetIniFileName();
    static QString GetProjectsDatabaseFileName();

    // Never fails: what is missing has its default.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    void Save() const;

    // Created when missing.
    QString GetProjectsPath() const;
    // A path in the projects folder, without extension, that no file has.
    QString GetUniqueProjectFileName() const;
    QString GetImportedRationLibPath() const;
    const QString& GetBillsLib() const { return m_files.billsLib; }
    const QString& GetRationLibPath() const { return m_files.rationLibPath; }
    const QString& GetFeeRate() const { return m_files.feeRate; }
    const QString& GetFeeRatePath() const { return m_files.feeRatePath; }
    const QString& GetFeeStdLib() const { return m_files.feeStdLib; }
    const QString& GetUnitPrice() const { return m_files.unitPrice; }
    const QString& GetUnitPricePath() const { return m_files.unitPricePath; }
    const QString& GetFeeTaxFilePath() const { return m_files.feeTaxFilePath; }
    const QString& GetOutputPath() const { return m_files.outputPath; }
    const QString& GetTempPath() const { return m_files.tempPath; }
    const QString& GetBillsTemplateFile() const { return m_files.billsTemplateFile; }
    const QString& GetBudgetTemplateFile() const { return m_files.budgetTemplateFile; }
    const QString& GetBudgetEstimateTemplateFile() const { return m_files.budgetEstimateTemplateFile; }
    const QString& GetEstimate2TemplateFile() const { return m_files.estimate2TemplateFile; }
    const QString& GetEstimate1TemplateFile() const { return m_files.estimate1TemplateFile; }
    const QString& GetRationLibTemplateFile() const { return m_files.rationLibTemplateFile; }
    const QString& GetFeeRateFileTemplateFile() const { return m_files.feeRateFileTemplateFile; }
    const QString& GetUnitPriceFileTemplateFile() const { return m_files.unitPriceFileTemplateFile; }
    const QString& GetTempTemplate() const { return m_files.tempTemplate; }
    const QString& GetBillsFairyPath() const { return m_files.billsFairyPath; }
    const QString& GetBudgetLib() const { return m_files.budgetLib; }
    const QString& GetHelpFile() const { return m_files.help; }
    const QString& GetBillsTemplatePath() const { return m_files.billsTemplatePath; }
    const QString& GetBuildUnitsFile() const { return m_files.buildUnitsFile; }
    const QString& TransPricePath() const { return m_files.transPricePath; }
    const QString& DataFilePath() const { return m_files.dataFilePath; }
    const QString& GetLocalGLJFile() const { return m_files.localGLJFile; }

    void SetRationLibPath(const QString& path);
    void SetFeeRate(const QString& path);
    void SetFeeRatePath(const QString& path);
    void SetUnitPrice(const QString& path);
    void SetUnitPricePath(const QString& path);
    void SetProjectsPath(const QString& path);
    void SetOutputPath(const QString& path);

    // The libraries that a new project starts with: bills, budget, estimate, and the two kinds of rough estimate.
    QStringList& GetRationLibs() { return m_rationLibs[0]; }
    QStringList& GetRationLibs1() { return m_rationLibs[1]; }
    QStringList& GetRationLibs2() { return m_rationLibs[2]; }
    QStringList& GetRationLibs3() { return m_rationLibs[3]; }
    QStringList& GetRationLibs4() { return m_rationLibs[4]; }
    QStringList& GetAddRationLibs() { return m_rationLibs[5]; }
    // The paths of section [StandardLibs] whose key begins with the prefix and "Lib", as the file has them now.
    QStringList GetStandardLibs(const QString& prefix) const;
    // The titles of the land-compensation, survey and supervision libraries.
    QStringList GetSpecialStandardLibNames() const;

    const QStringList& GetUnitList() const { return m_unitList; }
    const QStringList& GetRecentFiles() const { return m_recentFiles; }
    void SetRecentFiles(const QStringList& files) { m_recentFiles = files; }
    // The version of the program that last saved the file.
    const QString& GetVersion() const { return m_version; }
    bool GetIsPopInformation() const { return m_isPopInformation; }

    int GetMRUFilesCount() const { return m_options.mruFilesCount; }
    void SetMRUFilesCount(int value) { m_options.mruFilesCount = value; }
    bool GetOpenWithNew() const { return m_options.openWithNew; }
    void SetOpenWithNew(bool value) { m_options.openWithNew = value; }
    bool GetAutoCloseTaskView() const { return m_options.autoCloseTaskView; }
    void SetAutoCloseTaskView(bool value) { m_options.autoCloseTaskView = value; }
    bool GetIsAutoSave() const { return m_options.isAutoSave; }
    void SetIsAutoSave(bool value) { m_options.isAutoSave = value; }
    int GetAutoSaveTime() const { return m_options.autoSaveTime; }
    void SetAutoSaveTime(int value) { m_options.autoSaveTime = value; }
    bool GetUseClipCache() const { return m_options.useClipCache; }
    void SetUseClipCache(bool value) { m_options.useClipCache = value; }
    bool GetUseEnglish() const { return m_options.useEnglish; }
    void SetUseEnglish(bool value) { m_options.useEnglish = value; }
    int GetBillQChgCalcKind() const { return m_options.billQChgCalcKind; }
    void SetBillQChgCalcKind(int value) { m_options.billQChgCalcKind = value; }
    bool GetIsAutoAmount() const { return m_options.isAutoAmount; }
    void SetIsAutoAmount(bool value) { m_options.isAutoAmount = value; }
    bool GetAutoConvertAmount() const { return m_options.autoConvertAmount; }
    void SetAutoConvertAmount(bool value) { m_options.autoConvertAmount = value; }
    bool GetAutoBillQuantity() const { return m_options.autoBillQuantity; }
    void SetAutoBillQuantity(bool value) { m_options.autoBillQuantity = value; }
    bool GetFocusFeeKind() const { return m_options.focusFeeKind; }
    void SetFocusFeeKind(bool value) { m_options.focusFeeKind = value; }
    bool GetUseOldRationCode() const { return m_options.useOldRationCode; }
    void SetUseOldRationCode(bool value) { m_options.useOldRationCode = value; }
    int GetAutoFilterMainGLJ() const { return m_options.autoFilterMainGLJ; }
    void SetAutoFilterMainGLJ(int value) { m_options.autoFilterMainGLJ = static_cast<std::uint8_t>(value); }
    double GetAutoFilterMaterialProp() const { return m_options.autoFilterMaterialProp; }
    void SetAutoFilterMaterialProp(double value) { m_options.autoFilterMaterialProp = value; }
    double GetAutoFilterMachineProp() const { return m_options.autoFilterMachineProp; }
    void SetAutoFilterMachineProp(double value) { m_options.autoFilterMachineProp = value; }
    int GetGatherMode() const { return m_options.gatherMode; }
    void SetGatherMode(int value) { m_options.gatherMode = static_cast<std::uint8_t>(value); }
    int GetBuildManageFeeFile() const { return m_options.buildManageFeeFile; }
    void SetBuildManageFeeFile(int value) { m_options.buildManageFeeFile = value; }
    double GetBMFeeCoe() const { return m_options.bmFeeCoe; }
    void SetBMFeeCoe(double value) { m_options.bmFeeCoe = value; }
    int GetGatherLevel() const { return m_options.gatherLevel; }
    void SetGatherLevel(int value) { m_options.gatherLevel = static_cast<std::uint8_t>(value); }
    int GetGatherXMJRules() const { return m_options.gatherXMJRules; }
    void SetGatherXMJRules(int value) { m_options.gatherXMJRules = static_cast<std::uint8_t>(value); }
    int GetGatherBillsRules() const { return m_options.gatherBillsRules; }
    void SetGatherBillsRules(int value) { m_options.gatherBillsRules = static_cast<std::uint8_t>(value); }
    bool GetBillsRealTimeCalc() const { return m_options.billsRealTimeCalc; }
    void SetBillsRealTimeCalc(bool value) { m_options.billsRealTimeCalc = value; }
    bool GetBudgetRealTimeCalc() const { return m_options.budgetRealTimeCalc; }
    void SetBudgetRealTimeCalc(bool value) { m_options.budgetRealTimeCalc = value; }
    int GetMoveRelaFileOnSave() const { return m_options.moveRelaFileOnSave; }
    void SetMoveRelaFileOnSave(int value) { m_options.moveRelaFileOnSave = value; }
    bool GetOutputInterfaceFile() const { return m_options.outputInterfaceFile; }
    void SetOutputInterfaceFile(bool value) { m_options.outputInterfaceFile = value; }
    bool GetCheckSameGLJ() const { return m_options.checkSameGLJ; }
    void SetCheckSameGLJ(bool value) { m_options.checkSameGLJ = value; }
    bool GetImportUserGLJOnProject() const { return m_options.importUserGLJOnProject; }
    void SetImportUserGLJOnProject(bool value) { m_options.importUserGLJOnProject = value; }
    bool GetUseRationDirectWorkFee() const { return m_options.useRationDirectWorkFee; }
    bool GetIsDebugging() const { return m_options.isDebugging; }
    bool GetDisQuantity2() const { return m_options.disQuantity2; }
    void SetDisQuantity2(bool value) { m_options.disQuantity2 = value; }
    bool GetShowFJXS() const { return m_options.showFJXS; }
    void SetShowFJXS(bool value) { m_options.showFJXS = value; }
    bool GetRegionalVariant() const { return m_options.regionalVariant; }
    void SetRegionalVariant(bool value) { m_options.regionalVariant = value; }
    bool GetDisLimitedPrice() const { return m_options.disLimitedPrice; }
    void SetDisLimitedPrice(bool value) { m_options.disLimitedPrice = value; }
    double GetLimitedPercent() const { return m_options.limitedPercent; }
    void SetLimitedPercent(double value) { m_options.limitedPercent = value; }
    double GetFloatRange() const { return m_options.floatRange; }
    void SetFloatRange(double value) { m_options.floatRange = value; }
    bool GetOnlyShowExceed() const { return m_options.onlyShowExceed; }
    void SetOnlyShowExceed(bool value) { m_options.onlyShowExceed = value; }
    bool GetNeedGatherRations() const { return m_options.needGatherRations; }
    void SetNeedGatherRations(bool value) { m_options.needGatherRations = value; }
    int GetRationDisplayMode() const { return m_options.rationDisplayMode; }
    void SetRationDisplayMode(int value) { m_options.rationDisplayMode = value; }
    bool GetShowRationDetail() const { return m_options.showRationDetail; }
    void SetShowRationDetail(bool value) { m_options.showRationDetail = value; }
    bool GetShowRationRealSN() const { return m_options.showRationRealSN; }
    void SetShowRationRealSN(bool value) { m_options.showRationRealSN = value; }
    int GetBuildProjExpandLevel() const { return m_options.buildProjExpandLevel; }
    void SetBuildProjExpandLevel(int value) { m_options.buildProjExpandLevel = value; }
    bool GetOutputSpecifiedBillsItem() const { return m_options.outputSpecifiedBillsItemINI; }
    void SetOutputSpecifiedBillsItem(bool value) { m_options.outputSpecifiedBillsItemINI = value; }
    const QString& GetGLJCodePrefix() const { return m_options.gljCodePrefix; }
    void SetGLJCodePrefix(const QString& value) { m_options.gljCodePrefix = value; }
    const QString& GetGLJCodeLength() const { return m_options.gljCodeLength; }
    void SetGLJCodeLength(const QString& value) { m_options.gljCodeLength = value; }
    bool GetCalcBeforeShowReport() const { return m_options.calcBeforeShowReport; }
    void SetCalcBeforeShowReport(bool value) { m_options.calcBeforeShowReport = value; }
    bool GetAutoRationQDL() const { return m_options.autoRationQDL; }
    void SetAutoRationQDL(bool value) { m_options.autoRationQDL = value; }
    bool GetAutoChildrenCode() const { return m_options.autoChildrenCode; }
    void SetAutoChildrenCode(bool value) { m_options.autoChildrenCode = value; }
    const QString& GetAboveAveragePercent() const { return m_options.aboveAveragePercent; }
    void SetAboveAveragePercent(const QString& value) { m_options.aboveAveragePercent = value; }
    const QString& GetUsageCounterURL() const { return m_options.usageCounterURL; }
    const QString& GetServicePhone() const { return m_options.servicePhone; }
    const QString& GetWebBaseURL() const { return m_options.webBaseURL; }
    void SetWebBaseURL(const QString& address) { m_options.webBaseURL = address; }
    const QString& GetCostTempPath() const { return m_options.costTempPath; }
    const QString& GetKnowledgeBaseURL() const { return m_options.knowledgeBaseURL; }
    const QString& GetCostSoftwareIdText() const { return m_options.costSoftwareIdText; }
    const QString& GetDogNum() const { return m_options.dogNum; }
    const QString& GetChizhouRootName() const { return m_options.chizhouRootName; }
    int GetReportQueryMaxRows() const;
    int GetReportQueryMaxMemoryMB() const;
    int GetReportQueryMaxDiskMB() const;

private:
    void Read(const IniFile& ini);
    void ReadRecentFiles(const IniFile& ini);
    void WriteRecentFiles(IniFile& ini) const;

    DataFileSettings m_files;
    OptionSettings m_options;
    std::array<QStringList, 6> m_rationLibs;
    QStringList m_unitList;
    QStringList m_recentFiles;
    QString m_version;
    bool m_isPopInformation = true;
};

// The one of the living Settings.
TKvConfigInfo& GetConfigInfo();

} // namespace kovalt
