#include "foundation/settings/config_info.h"

#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/settings/version.h"
#include "foundation/text/text_helpers.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kRecentFiles = u"RecentFiles";
constexpr QStringView kEmptySlot = u"null";
// Recent files written by this version or an older one mean nothing to us.
constexpr QStringView kOldestVersion = u"8.0.0.0";

struct LibraryList
{
    QStringView section;
    std::array<QStringView, 2> defaults;
    bool saved;
};

// In the order of m_rationLibs.
constexpr std::array<LibraryList, 6> kLibraryLists{{
    {u"RationLibs", {u"定额库/部颁预算定额.zvr", u"定额库/预算补充定额.zvr"}, true},
    {u"RationLibs1", {u"定额库/部颁预算定额.zvr", u"定额库/预算补充定额.zvr"}, false},
    {u"RationLibs2", {u"定额库/部颁概算定额.zvr", u"定额库/部颁预算定额.zvr"}, true},
    {u"RationLibs3", {u"定额库/部颁分项指标.zvr", u"定额库/部颁概算定额.zvr"}, true},
    {u"RationLibs4", {u"定额库/部颁综合指标.zvr", u"定额库/部颁分项指标.zvr"}, true},
    {u"AddRationLibs", {}, false},
}};

// The values that are not blank, of the keys that begin with any of the prefixes.
QStringList SectionValues(const IniFile& ini, QStringView section, const QStringList& keyPrefixes = {u""_s})
{
    QStringList values;
    for (const IniFile::Entry& entry : ini.Entries(section)) {
        const auto beginsKey = [&entry](const QString& prefix) { return entry.key.startsWith(prefix); };
        if (const QString value = Trim(entry.value); !value.isEmpty() && std::ranges::any_of(keyPrefixes, beginsKey))
            values += value;
    }
    return values;
}

QStringList AbsolutePaths(QStringList paths)
{
    for (QString& path : paths)
        path = ExpandAppRelativePath(path);
    return paths;
}

QString AbsoluteFolder(const QString& path)
{
    return WithTrailingSlash(ExpandAppRelativePath(path));
}

QStringList ReadLibraries(const IniFile& ini, const LibraryList& list)
{
    if (ini.SectionExists(list.section))
        return AbsolutePaths(SectionValues(ini, list.section));
    QStringList paths;
    for (const QStringView path : list.defaults) {
        if (!path.isEmpty())
            paths += path.toString();
    }
    return AbsolutePaths(paths);
}

void WriteLibraries(IniFile& ini, QStringView section, const QStringList& paths)
{
    ini.EraseSection(section);
    for (qsizetype i = 0; i < paths.size(); ++i)
        ini.WriteString(section, u"RationLib%1"_s.arg(i), StoredPath(paths[i]));
}

QStringList StandardLibs(const QStringList& keyPrefixes)
{
    return SectionValues(IniFile(TKvConfigInfo::GetIniFileName()), u"StandardLibs", keyPrefixes);
}

} // namespace

TKvConfigInfo::TKvConfigInfo()
{
    Read(IniFile());
}

QString TKvConfigInfo::GetIniFileName()
{
    return GetAppPath() + u"Kovalt.ini"_s;
}

QString TKvConfigInfo::GetProjectsDatabaseFileName()
{
    return GetAppPath() + u"KovaltN.dat"_s;
}

void TKvConfigInfo::LoadFromFile(const QString& fileName)
{
    Read(IniFile(fileName));
    ForceAppDirectories(m_files.billsTemplatePath);
}

void TKvConfigInfo::SaveToFile(const QString& fileName) const
{
    MakeWritable(fileName);
    IniFile ini(fileName);
    for (std::size_t i = 0; i < kLibraryLists.size(); ++i) {
        if (kLibraryLists[i].saved)
            WriteLibraries(ini, kLibraryLists[i].section, m_rationLibs[i]);
    }
    WriteDataFiles(ini, m_files);
    WriteRecentFiles(ini);
    WriteOptions(ini, m_options);
    ini.WriteString(u"Options", u"Version", GetAppVersion());
    ini.WriteBool(u"PopInformation", u"IsPopInformation", m_isPopInformation);
    ini.Save();
}

void TKvConfigInfo::Save() const
{
    SaveToFile(GetIniFileName());
}

QString TKvConfigInfo::GetProjectsPath() const
{
    ForceAppDirectories(m_files.projectsPath);
    return m_files.projectsPath;
}

QString TKvConfigInfo::GetUniqueProjectFileName() const
{
    QString path;
    do {
        path = GetProjectsPath() + NewGuidText();
    } while (QFileInfo::exists(path));
    return path;
}

QString TKvConfigInfo::GetImportedRationLibPath() const
{
    return m_files.rationLibPath + u"导入的定额库/"_s;
}

void TKvConfigInfo::SetRationLibPath(const QString& path)
{
    m_files.rationLibPath = AbsoluteFolder(path);
}

void TKvConfigInfo::SetFeeRate(const QString& path)
{
    m_files.feeRate = ExpandAppRelativePath(path);
}

void TKvConfigInfo::SetFeeRatePath(const QString& path)
{
    m_files.feeRatePath = AbsoluteFolder(path);
}

void TKvConfigInfo::SetUnitPrice(const QString& path)
{
    m_files.unitPrice = ExpandAppRelativePath(path);
}

void TKvConfigInfo::SetUnitPricePath(const QString& path)
{
    m_files.unitPricePath = AbsoluteFolder(path);
}

void TKvConfigInfo::SetProjectsPath(const QString& path)
{
    m_files.projectsPath = AbsoluteFolder(path);
}

void TKvConfigInfo::SetOutputPath(const QString& path)
{
    m_files.outputPath = AbsoluteFolder(path);
}

QStringList TKvConfigInfo::GetStandardLibs(const QString& prefix) const
{
    return AbsolutePaths(StandardLibs({prefix + u"Lib"_s}));
}

QStringList TKvConfigInfo::GetSpecialStandardLibNames() const
{
    QStringList names = StandardLibs({u"GroundCompensateLib"_s, u"SurveyDesignLib"_s, u"SupervisionServicesLib"_s});
    for (QString& name : names)
        name = ExtractFileTitle(name);
    return names;
}

int TKvConfigInfo::GetReportQueryMaxRows() const
{
    return m_options.reportQueryMaxRows > 0 ? m_options.reportQueryMaxRows : OptionSettings().reportQueryMaxRows;
}

int TKvConfigInfo::GetReportQueryMaxMemoryMB() const
{
    return m_options.reportQueryMaxMemoryMB > 0 ? m_options.reportQueryMaxMemoryMB
                                                : OptionSettings().reportQueryMaxMemoryMB;
}

int TKvConfigInfo::GetReportQueryMaxDiskMB() const
{
    return m_options.reportQueryMaxDiskMB > 0 ? m_options.reportQueryMaxDiskMB : OptionSettings().reportQueryMaxDiskMB;
}

void TKvConfigInfo::Read(const IniFile& ini)
{
    m_unitList = SectionValues(ini, u"UnitList");
    for (std::size_t i = 0; i < kLibraryLists.size(); ++i)
        m_rationLibs[i] = ReadLibraries(ini, kLibraryLists[i]);
    m_files = ReadDataFiles(ini);
    m_options = ReadOptions(ini);
    m_version = ini.ReadString(u"Options", u"Version", kOldestVersion.toString());
    m_isPopInformation = ini.ReadBool(u"PopInformation", u"IsPopInformation", true);
    ReadRecentFiles(ini);
}

void TKvConfigInfo::ReadRecentFiles(const IniFile& ini)
{
    m_recentFiles.clear();
    if (CompareVersionText(m_version, kOldestVersion) <= 0)
        return;
    m_recentFiles = SectionValues(ini, kRecentFiles);
    m_recentFiles.removeIf([](const QString& file) { return SameText(file, kEmptySlot); });
}

void TKvConfigInfo::WriteRecentFiles(IniFile& ini) const
{
    QStringList keys = ini.Keys(kRecentFiles);
    for (int number = 0; keys.size() < m_recentFiles.size(); ++number) {
        if (const QString key = u"File%1"_s.arg(number); !keys.contains(key, Qt::CaseInsensitive))
            keys += key;
    }
    for (qsizetype i = 0; i < keys.size(); ++i)
        ini.WriteString(kRecentFiles, keys[i], m_recentFiles.value(i, kEmptySlot.toString()));
}

} // namespace kovalt
