#pragma once

#include "data/dataset/record_table.h"
#include "model/history/info_pack.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class SqlDatabase;
class TKvProject;

#define KOVALT_BACKUP_COLUMNS(COLUMN, TWINS)                                                                           \
    COLUMN(ID, Smallint, .key = true)                                                                                  \
    COLUMN(Name, WideString, .size = 200)                                                                              \
    COLUMN(CanRepleace, Boolean)                                                                                       \
    COLUMN(ModifiedTime, DateTime)                                                                                     \
    COLUMN(MemoString, WideString, .size = 200)                                                                        \
    COLUMN(Flag, Integer)                                                                                              \
    COLUMN(FileDir, WideString, .size = 4096)                                                                          \
    COLUMN(FileState, WideString, .size = 10)                                                                          \
    COLUMN(SaveType, WideString, .size = 20)

/// One restore point. `CanRepleace` marks a daily one.
class BackupRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BACKUP_COLUMNS)
};

/// The section whose restore points are kept.
struct BackedUpSection
{
    QString fileName;
    QString name;
    QString buildProjectName;
    QString buildProjectPath;
};

/// Restore points that a save has listed and is still to copy. The file holds its own list, so the list goes into the
/// one write of the file that the restore points then copy.
struct PendingBackups
{
    struct Point
    {
        BackupEntry entry;
        std::optional<BackupEntry> replaced; // the restore point whose number it takes over
    };
    std::vector<Point> points;
};

/// The restore points of a section file: copies of its last five saves, and of the first save on each of five days.
class TDMHistoryProjects
{
public:
    explicit TDMHistoryProjects(TKvProject& project);
    TDMHistoryProjects(SqlDatabase& database, std::function<BackedUpSection()> section);

    void SetActive(bool active);
    bool IsModified() const { return m_table.HasChanges(); }

    /// Copies the section file as it is on disk. Throws FileError; a copy that failed is not listed.
    void TakeBackups(DateTime now = DateTime::Now());
    /// Lists in the working database the restore points that a save about to be written will copy.
    PendingBackups ListBackups(DateTime now = DateTime::Now());
    /// Copies the section file as it is on disk for each. Throws; a copy that failed is no longer listed.
    void CopyBackups(const PendingBackups& pending);
    /// Takes the listing back, as when the save failed.
    void Withdraw(std::span<const PendingBackups::Point> points);
    /// Writes the list to the working database and to the info pack.
    void Flush();
    void ApplyUpdates();

    // Both oldest first.
    RecordView<BackupRecord>& SaveBackups() { return m_saveBackups; }
    RecordView<BackupRecord>& DailyBackups() { return m_dailyBackups; }

    static QString GetBackupFileName(const BackupRecord& backup);
    QStringList ListBackupFiles() const;

    /// With its file. Throws FileError when that stays.
    void DeleteBackup(BackupRecord& backup);
    /// Forgets every restore point. Those of this section go with their files, which nothing else would list; a
    /// preview's list names the files of the section that it copies, and they stay.
    void ClearHistory();
    void RefreshFileStates();
    void UpdateFileState(BackupRecord& backup);

private:
    enum class Series { Save, Daily };

    void RenumberOldDailyBackups();
    void AdoptFromInfoPack();
    void ListBackup(Series series, const BackedUpSection& section, DateTime now, PendingBackups& pending);
    int FreeNumber(Series series) const;
    void Store(const BackupEntry& entry);
    std::vector<BackupEntry> Entries() const;
    void SaveInfoPack();

    std::function<BackedUpSection()> m_section;
    RecordTable<BackupRecord> m_table;
    RecordIndex<BackupRecord> m_byId;
    RecordView<BackupRecord> m_saveBackups;
    RecordView<BackupRecord> m_dailyBackups;
    std::vector<BackupEntry> m_packed; // the list as it was opened or last packed
};

} // namespace kovalt
