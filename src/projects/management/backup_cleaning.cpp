#include "projects/management/backup_cleaning.h"

#include "foundation/files/folder_entries.h"
#include "foundation/files/folders.h"
#include "foundation/numbers/rounding.h"
#include "model/history/backup_folders.h"
#include "model/history/info_pack.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/management/restoring.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace kovalt {
namespace {

constexpr int kOldBackupDays = 183;
constexpr double kGigabyte = 1 << 30;

using Entries = std::vector<BackupEntry>;

QString FileOf(const BackupEntry& entry)
{
    return RestorePointFileName(entry.fileDir, entry.name);
}

void RemoveFile(const QString& fileName)
{
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw FileError(u"无法删除文件[%1]。"_s.arg(fileName));
}

/// A folder goes with its last restore point, and with the marks that killed previews of it left behind.
void RemoveRestorePoint(const BackupEntry& entry)
{
    RemoveFile(FileOf(entry));
    const QString folder = ExtractFilePath(FileOf(entry));
    RemoveAbandonedMarks(folder);
    if (ListEntries(folder).size() == 1)
        QFile::remove(BackupDescriptionFileName(folder));
    QDir().rmdir(folder);
}

Entries ReadUnlessDamaged(const QString& infoPack)
{
    try {
        return ReadInfoPack(infoPack);
    } catch (const FileError& error) {
        LogError(error.Message());
        return {};
    }
}

bool IsOld(DateTime time, DateTime now)
{
    return now.Days() - time.Days() > kOldBackupDays;
}

Entries EntriesToKeep(Entries entries, DateTime now)
{
    std::erase_if(entries, [](const BackupEntry& entry) { return !QFile::exists(FileOf(entry)); });
    std::ranges::stable_sort(entries, {}, &BackupEntry::modifiedTime);
    Entries kept;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const bool isNewestOfKind =
            std::ranges::find(entry + 1, entries.end(), entry->isDaily, &BackupEntry::isDaily) == entries.end();
        if (isNewestOfKind || !IsOld(entry->modifiedTime, now))
            kept.push_back(*entry);
    }
    return kept;
}

void ClearOldRestorePoints(DateTime now)
{
    Entries listed;
    QSet<QString> keptFiles;
    std::map<QString, Entries> shortenedPacks;
    for (const QString& pack : FindFilesRecursive(InfoPacksFolder(), u".fip")) {
        const Entries entries = ReadUnlessDamaged(pack);
        const Entries kept = EntriesToKeep(entries, now);
        listed.insert(listed.end(), entries.begin(), entries.end());
        for (const BackupEntry& entry : kept)
            keptFiles.insert(FileOf(entry));
        if (kept.size() != entries.size())
            shortenedPacks[pack] = kept;
    }
    // The pack that a renamed section left behind gives old dates for files that are new.
    for (const BackupEntry& entry : listed) {
        if (!keptFiles.contains(FileOf(entry)))
            RemoveRestorePoint(entry);
    }
    for (const auto& [pack, kept] : shortenedPacks)
        WriteInfoPack(pack, kept);
}

double BackupGigabytes()
{
    return RoundToDigits(static_cast<double>(GetDirectorySize(BackupRootFolder())) / kGigabyte, 2);
}

} // namespace

void DeleteRestorePoints(const QString& infoPack, const QSet<int>& ids)
{
    Entries kept;
    for (const BackupEntry& entry : ReadInfoPack(infoPack)) {
        if (ids.contains(entry.id))
            RemoveRestorePoint(entry);
        else
            kept.push_back(entry);
    }
    WriteInfoPack(infoPack, kept);
}

void DeleteInfoPacks(const QString& path)
{
    if (IsRealFolder(QFileInfo(path))) {
        for (const QFileInfo& entry : ListEntries(path))
            DeleteInfoPacks(entry.filePath());
        QDir().rmdir(path);
        return;
    }
    for (const BackupEntry& entry : ReadUnlessDamaged(path))
        RemoveRestorePoint(entry);
    RemoveFile(path);
}

double ClearOldBackups(DateTime now)
{
    const double before = BackupGigabytes();
    ClearOldRestorePoints(now);
    for (const DeletedSection& section : ListDeletedSections()) {
        if (IsOld(section.time, now))
            RemoveDeletedSection(section);
    }
    return before - BackupGigabytes();
}

} // namespace kovalt
