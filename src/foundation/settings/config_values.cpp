#include "foundation/settings/config_values.h"

#include "foundation/files/file_names.h"
#include "platform/ini_file.h"

#include <variant>

namespace kovalt {
namespace {

constexpr QStringView kDataFiles = u"DataFiles";
constexpr QStringView kOptions = u"Options";

enum class Access { ReadOnly, Saved };

struct PathKey
{
    QStringView name;
    QString DataFileSettings::*member;
    // Ends with "/" when the setting is a folder.
    QStringView fallback;
    Access access = Access::ReadOnly;
};

constexpr PathKey kPathKeys[] = {
    {u"BillsLib", &DataFileSettings::billsLib, u"Data/BillsLib.dat"},
    {u"RationLibPath", &DataFileSettings::rationLibPath, u"定额库/", Access::Saved},
    {u"FeeRate", &DataFileSettings::feeRate, u"费率文件/默认费率文件.zvf", Access::Saved},
    {u"FeeRatePath", &DataFileSettings::feeRatePath, u"费率文件/", Access::Saved},
    {u"FeeStdLib", &DataFileSettings::feeStdLib, u"Data/FeeStdLib.dat"},
    {u"UnitPrice", &DataFileSettings::unitPrice, u"单价文件/默认单价文件.zvu", Access::Saved},
    {u"UnitPricePath", &DataFileSettings::unitPricePath, u"单价文件/", Access::Saved},
    {u"FeeTaxFilePath", &DataFileSettings::feeTaxFilePath, u"养路费车船税标准/"},
    {u"ProjectsPath", &DataFileSettings::projectsPath, u"UserData/Files/", Access::Saved},
    {u"OutputPath", &DataFileSettings::outputPath, u"导出文件/", Access::Saved},
    {u"TempPath", &DataFileSettings::tempPath, u"UserData/Temp/"},
    {u"BillsTemplateFile", &DataFileSettings::billsTemplateFile, u"Data/MainTemplate1.dat"},
    {u"BudgetTemplateFile", &DataFileSettings::budgetTemplateFile, u"Data/MainTemplate2.dat"},
    {u"BudgetEstimateTemplateFile", &DataFileSettings::budgetEstimateTemplateFile, u"Data/MainTemplate2.dat"},
    {u"Estimate2TemplateFile", &DataFileSettings::estimate2TemplateFile, u"Data/MainTemplate3.dat"},
    {u"Estimate1TemplateFile", &DataFileSettings::estimate1TemplateFile, u"Data/MainTemplate4.dat"},
    {u"RationLibTemplateFile", &DataFileSettings::rationLibTemplateFile, u"Data/MainTemplate10.dat"},
    {u"FeeRateFileTemplateFile", &DataFileSettings::feeRateFileTemplateFile, u"Data/MainTemplate20.dat"},
    {u"UnitPriceFileTemplateFile", &DataFileSettings::unitPriceFileTemplateFile, u"Data/MainTemplate30.dat"},
    {u"TempTemplate", &DataFileSettings::tempTemplate, u"Data/Template.dat"},
    {u"BillsFairyPath", &DataFileSettings::billsFairyPath, u"Data/"},
    {u"BudgetLib", &DataFileSettings::budgetLib, u"Data/BudgetLib.dat"},
    {u"Help", &DataFileSettings::help, u"帮助/KovaltHelp.html"},
    {u"BillsTemplatePath", &DataFileSettings::billsTemplatePath, u"分项模板/"},
    {u"BuildUnitsFile", &DataFileSettings::buildUnitsFile, u"Data/建设单位列表.txt"},
    {u"TransPricePath", &DataFileSettings::transPricePath, u"材料运费起讫地点/"},
    {u"DataFilePath", &DataFileSettings::dataFilePath, u"Data/"},
    {u"LocalGLJFile", &DataFileSettings::localGLJFile, u"Data/LocalGLJ.dat"},
};

template <typename T>
using Option = T OptionSettings::*;

struct OptionKey
{
    QStringView name;
    std::variant<Option<bool>, Option<std::uint8_t>, Option<int>, Option<double>, Option<QString>> member;
    Access access = Access::Saved;
};

constexpr OptionKey kOptionKeys[] = {
    {u"MRUFilesCount", &OptionSettings::mruFilesCount},
    {u"OpenWithNew", &OptionSettings::openWithNew},
    {u"AutoCloseTaskView", &OptionSettings::autoCloseTaskView},
    {u"IsAutoSave", &OptionSettings::isAutoSave},
    {u"AutoSaveTime", &OptionSettings::autoSaveTime},
    {u"UseClipCache", &OptionSettings::useClipCache},
    {u"UseEnglish", &OptionSettings::useEnglish},
    {u"BillQChgCalcKind", &OptionSettings::billQChgCalcKind},
    {u"IsAutoAmount", &OptionSettings::isAutoAmount},
    {u"AutoConvertAmount", &OptionSettings::autoConvertAmount},
    {u"AutoBillQuantity", &OptionSettings::autoBillQuantity},
    {u"FocusFeeKind", &OptionSettings::focusFeeKind},
    {u"UseOldRationCode", &OptionSettings::useOldRationCode},
    {u"AutoFilterMainGLJ", &OptionSettings::autoFilterMainGLJ},
    {u"AutoFilterMaterialProp", &OptionSettings::autoFilterMaterialProp},
    {u"AutoFilterMachineProp", &OptionSettings::autoFilterMachineProp},
    {u"GatherMode", &OptionSettings::gatherMode},
    {u"BuildManageFeeFile", &OptionSettings::buildManageFeeFile},
    {u"BMFeeCoe", &OptionSettings::bmFeeCoe},
    {u"GatherLevel", &OptionSettings::gatherLevel},
    {u"GatherXMJRules", &OptionSettings::gatherXMJRules},
    {u"GatherBillsRules", &OptionSettings::gatherBillsRules},
    {u"BillsRealTimeCalc", &OptionSettings::billsRealTimeCalc},
    {u"BudgetRealTimeCalc", &OptionSettings::budgetRealTimeCalc},
    {u"MoveRelaFileOnSave", &OptionSettings::moveRelaFileOnSave},
    {u"OutputInterfaceFile", &OptionSettings::outputInterfaceFile},
    {u"CheckSameGLJ", &OptionSettings::checkSameGLJ},
    {u"ImportUserGLJOnProject", &OptionSettings::importUserGLJOnProject},
    {u"UseRationDirectWorkFee", &OptionSettings::useRationDirectWorkFee, Access::ReadOnly},
    {u"IsDebugging", &OptionSettings::isDebugging, Access::ReadOnly},
    {u"DisQuantity2", &OptionSettings::disQuantity2},
    {u"ShowFJXS", &OptionSettings::showFJXS},
    {u"DisLimitedPrice", &OptionSettings::disLimitedPrice},
    {u"LimitedPercent", &OptionSettings::limitedPercent},
    {u"FloatRange", &OptionSettings::floatRange},
    {u"OnlyShowExceed", &OptionSettings::onlyShowExceed},
    {u"NeedGatherRations", &OptionSettings::needGatherRations},
    {u"RationDisplayMode", &OptionSettings::rationDisplayMode},
    {u"ShowRationDetail", &OptionSettings::showRationDetail},
    {u"ShowRationRealSN", &OptionSettings::showRationRealSN},
    {u"BuildProjExpandLevel", &OptionSettings::buildProjExpandLevel},
    {u"OutputSpecifiedBillsItemINI", &OptionSettings::outputSpecifiedBillsItemINI},
    {u"GLJCodePrefix", &OptionSettings::gljCodePrefix},
    {u"GLJCodeLength", &OptionSettings::gljCodeLength},
    {u"CalcBeforeShowReport", &OptionSettings::calcBeforeShowReport},
    {u"AutoRationQDL", &OptionSettings::autoRationQDL},
    {u"AutoChildrenCode", &OptionSettings::autoChildrenCode},
    {u"AboveAveragePercent", &OptionSettings::aboveAveragePercent},
    {u"RegionalVariant", &OptionSettings::regionalVariant},
    {u"UsageCounterURL", &OptionSettings::usageCounterURL, Access::ReadOnly},
    {u"ServicePhone", &OptionSettings::servicePhone, Access::ReadOnly},
    {u"WebBaseURL", &OptionSettings::webBaseURL, Access::ReadOnly},
    {u"KnowledgeBaseURL", &OptionSettings::knowledgeBaseURL, Access::ReadOnly},
    {u"CostTempPath", &OptionSettings::costTempPath, Access::ReadOnly},
    {u"ReportQueryMaxRows", &OptionSettings::reportQueryMaxRows, Access::ReadOnly},
    {u"ReportQueryMaxMemoryMB", &OptionSettings::reportQueryMaxMemoryMB, Access::ReadOnly},
    {u"ReportQueryMaxDiskMB", &OptionSettings::reportQueryMaxDiskMB, Access::ReadOnly},
    {u"CostSoftwareIdText", &OptionSettings::costSoftwareIdText, Access::ReadOnly},
    {u"DogNum", &OptionSettings::dogNum, Access::ReadOnly},
    {u"ChizhouRootName", &OptionSettings::chizhouRootName, Access::ReadOnly},
};

// The value is left at its default when the file has none.
template <typename T>
void ReadOption(const IniFile& ini, QStringView key, T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        value = ini.ReadString(kOptions, key, value);
    else if constexpr (std::is_same_v<T, double>)
        value = ini.ReadFloat(kOptions, key, value);
    else
        value = static_cast<T>(ini.ReadInteger(kOptions, key, value));
}

template <typename T>
void WriteOption(IniFile& ini, QStringView key, const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        ini.WriteString(kOptions, key, value);
    else if constexpr (std::is_same_v<T, double>)
        ini.WriteFloat(kOptions, key, value);
    else
        ini.WriteInteger(kOptions, key, value);
}

} // namespace

DataFileSettings ReadDataFiles(const IniFile& ini)
{
    DataFileSettings files;
    for (const PathKey& key : kPathKeys) {
        const QString path = ExpandAppRelativePath(ini.ReadString(kDataFiles, key.name, key.fallback.toString()));
        files.*key.member = key.fallback.endsWith(u'/') ? WithTrailingSlash(path) : path;
    }
    return files;
}

OptionSettings ReadOptions(const IniFile& ini)
{
    OptionSettings options;
    for (const OptionKey& key : kOptionKeys)
        std::visit([&](auto member) { ReadOption(ini, key.name, options.*member); }, key.member);
    return options;
}

void WriteDataFiles(IniFile& ini, const DataFileSettings& files)
{
    for (const PathKey& key : kPathKeys) {
        if (key.access == Access::Saved)
            ini.WriteString(kDataFiles, key.name, StoredPath(files.*key.member));
    }
    ini.WriteString(kDataFiles, u"MyProjectsPath", files.projectsPath);
    ini.DeleteKey(kDataFiles, u"RationLib");
}

void WriteOptions(IniFile& ini, const OptionSettings& options)
{
    for (const OptionKey& key : kOptionKeys) {
        if (key.access == Access::Saved)
            std::visit([&](auto member) { WriteOption(ini, key.name, options.*member); }, key.member);
    }
}

QString StoredPath(const QString& path)
{
    const QString folder = GetAppPath();
    const QString relative = path.mid(folder.size());
    return path.startsWith(folder) && !relative.isEmpty() && !relative.startsWith(u'/') ? relative : path;
}

} // namespace kovalt
