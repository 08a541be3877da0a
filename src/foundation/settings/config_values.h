#pragma once

#include <QString>

#include <cstdint>

namespace kovalt {

class IniFile;

// Section [DataFiles]. Every path is absolute and every folder ends with "/".
struct DataFileSettings
{
    QString billsLib;
    QString rationLibPath;
    QString feeRate;
    QString feeRatePath;
    QString feeStdLib;
    QString unitPrice;
    QString unitPricePath;
    QString feeTaxFilePath;
    QString projectsPath;
    QString outputPath;
    QString tempPath;
    QString billsTemplateFile;
    QString budgetTemplateFile;
    QString budgetEstimateTemplateFile;
    QString estimate2TemplateFile;
    QString estimate1TemplateFile;
    QString rationLibTemplateFile;
    QString feeRateFileTemplateFile;
    QString unitPriceFileTemplateFile;
    QString tempTemplate;
    QString billsFairyPath;
    QString budgetLib;
    QString help;
    QString billsTemplatePath;
    QString buildUnitsFile;
    QString transPricePath;
    QString dataFilePath;
    QString localGLJFile;
};

// Section [Options], with its defaults.
struct OptionSettings
{
    int mruFilesCount = 9;
    bool openWithNew = true;
    bool autoCloseTaskView = true;
    bool isAutoSave = true;
    int autoSaveTime = 10;
    bool useClipCache = false;
    bool useEnglish = false;
    int billQChgCalcKind = 1;
    bool isAutoAmount = true;
    bool autoConvertAmount = true;
    bool autoBillQuantity = true;
    bool focusFeeKind = false;
    bool useOldRationCode = false;
    std::uint8_t autoFilterMainGLJ = 1;
    double autoFilterMaterialProp = 0.03;
    double autoFilterMachineProp = 0.01;
    std::uint8_t gatherMode = 1;
    int buildManageFeeFile = 1;
    double bmFeeCoe = 1.0;
    std::uint8_t gatherLevel = 0;
    std::uint8_t gatherXMJRules = 0;
    std::uint8_t gatherBillsRules = 0;
    bool billsRealTimeCalc = true;
    bool budgetRealTimeCalc = false;
    int moveRelaFileOnSave = 1;
    bool outputInterfaceFile = false;
    bool checkSameGLJ = false;
    bool importUserGLJOnProject = false;
    bool useRationDirectWorkFee = false;
    bool isDebugging = false;
    bool disQuantity2 = false;
    bool showFJXS = false;
    bool disLimitedPrice = false;
    double limitedPercent = 0.05;
    double floatRange = 0;
    bool onlyShowExceed = false;
    bool needGatherRations = false;
    int rationDisplayMode = 0;
    bool showRationDetail = false;
    bool showRationRealSN = false;
    int buildProjExpandLevel = 1;
    bool outputSpecifiedBillsItemINI = false;
    QString gljCodePrefix = QStringLiteral("22");
    // With the prefix, seven characters: the shortest code that the user library takes.
    QString gljCodeLength = QStringLiteral("7");
    bool calcBeforeShowReport = true;
    bool autoRationQDL = true;
    bool autoChildrenCode = true;
    QString aboveAveragePercent = QStringLiteral("10");
    // The regional variant: bills grading, the bills wizard and the XX list.
    bool regionalVariant = false;

    // Whoever installs the program may give these. While an address is empty, nothing is sent to it.
    QString usageCounterURL;
    QString servicePhone;
    QString webBaseURL;
    QString knowledgeBaseURL;
    QString costTempPath;
    // What one statement of a report template may take before it is stopped; 0 or less gives the default. The
    // largest shipped report returns about sixteen rows a ration, 1.3 million for a project of 80,000 rations.
    int reportQueryMaxRows = 5'000'000;
    int reportQueryMaxMemoryMB = 256;
    // What the statements of one report may write into temporary tables, beyond what the program holds there.
    int reportQueryMaxDiskMB = 1024;

    // What bid files say of the copy that wrote them: the licence key's number and the dongle. The software maker is
    // the product's company.
    QString costSoftwareIdText;
    QString dogNum;
    // The root element of the Chizhou tender and bid files, which their standard does not name.
    QString chizhouRootName = QStringLiteral("池州公路工程");
};

DataFileSettings ReadDataFiles(const IniFile& ini);
OptionSettings ReadOptions(const IniFile& ini);
// These write only what the user can change in the program.
void WriteDataFiles(IniFile& ini, const DataFileSettings& files);
void WriteOptions(IniFile& ini, const OptionSettings& options);

// A path as it is saved: relative when it lies in the user's folder, so that the folder can be moved.
QString StoredPath(const QString& path);

} // namespace kovalt
