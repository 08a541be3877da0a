/*
 * Keeps two rolling series of numbered copies of a section file, one by save and one by day, and
 * lists them in a table of the working database. A save calls ListBackups, writes the section
 * file, then calls CopyBackups; Withdraw undoes the listing when a step fails. The same list goes
 * to an info pack beside the copies, from which SetActive takes up entries that the table lacks.
 * Both series share one table keyed by number, and the number also names the file.
 */
#include "model/history/history_projects.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "model/history/backup_folders.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>

#include <ranges>

namespace kovalt {
namespace {

constexpr int kSeriesLength = 5;
constexpr int kFirstSaveNumber = 1;
// In a fresh list the saves take 1 to 5 and the daily copies start at 6. The ranges must not
// overlap, because one number means one record and one file.
constexpr int kFirstDailyNumber = kFirstSaveNumber + kSeriesLength;

QString NameOfNumber(int number)
{
    return u"%1.bak"_s.arg(number);
}

QString FileStateText(bool exists)
{
    return exists ? u"存在"_s : u"不存在"_s;
}

BackedUpSection SectionOf(const TKvProjBaseData& file)
{
    return {file.FileName(), file.GetProjectName(), file.Property().GetBuildProjectName(), file.BuildProjectPath()};
}

BackupEntry EntryOf(const BackupRecord& backup)
{
    return {backup.ID(),      backup.Name(),      backup.CanRepleace(), backup.ModifiedTime(), backup.MemoString(),
            backup.FileDir(), backup.FileState(), backup.SaveType(),    backup.Flag()};
}

} // namespace

TDMHistoryProjects::TDMHistoryProjects(TKvProject& project)
    : TDMHistoryProjects(project.GetConnection(), [&project] { return SectionOf(project.BaseData()); })
{
}

// The section is asked for through the function at each use and not stored, so a changed file or
// project name counts from the next call on. Whatever the function refers to must outlive this
// object.
TDMHistoryProjects::TDMHistoryProjects(SqlDatabase& database, std::function<BackedUpSection()> section)
    : m_section(std::move(section))
    , m_table(u"HistoryProjects"_s)
    , m_byId(m_table.AddIndex(u"idxID", u"ID"))
    , m_saveBackups(m_table)
    , m_dailyBackups(m_table)
{
    BindTable(m_table, database, u"HistoryProjects"_s);
    m_table.AddIndex(u"idxTime", u"ModifiedTime");
    m_saveBackups.SetFilterPredicate([](const BackupRecord& backup) { return !backup.CanRepleace(); });
    m_dailyBackups.SetFilterPredicate([](const BackupRecord& backup) { return backup.CanRepleace(); });
    // Sorting by time puts the oldest record at 0 and the newest at the end; ListBackup and
    // ListBackups pick records by that position.
    for (TlmDataView* view : {&m_saveBackups, &m_dailyBackups}) {
        view->SetIndexName(u"idxTime"_s);
        view->SetFiltered(true);
    }
}

void TDMHistoryProjects::SetActive(bool active)
{
    if (active == m_table.Active())
        return;
    m_table.SetActive(active);
    if (active) {
        // Renumbering comes first, so that the numbers below 6 are free of daily records when the
        // entries of the pack are matched by number.
        RenumberOldDailyBackups();
        AdoptFromInfoPack();
        ApplyUpdates();
        // Remembering the list as opened lets SaveInfoPack leave the pack alone until something
        // differs.
        m_packed = Entries();
    }
    m_saveBackups.SetActive(active);
    m_dailyBackups.SetActive(active);
}

/// Older files numbered both series from 1. The copy moves along, or a save backup would overwrite it.
void TDMHistoryProjects::RenumberOldDailyBackups()
{
    for (BackupRecord& backup : m_byId.Records()) {
        if (!backup.CanRepleace() || backup.ID() >= kFirstDailyNumber)
            continue;
        // The last record by ID has the highest number. With 1, 2 and 3 in the table, a daily 2
        // becomes 6, and the next daily one becomes 7.
        const int number = std::max(kFirstDailyNumber, m_byId.LastRecord()->ID() + 1);
        const QString newFile = RestorePointFileName(backup.FileDir(), NameOfNumber(number));
        // The rename fails when the target exists, as it does if an earlier opening moved the copy
        // but its list was not kept. That counts as moved. Otherwise the record keeps its old name
        // and still points to the old file.
        const bool moved = QFile::rename(GetBackupFileName(backup), newFile) || QFile::exists(newFile);

        const RecordEdit edit(backup);
        backup.SetFlag(backup.ID());
        backup.SetID(number);
        if (moved)
            backup.SetName(NameOfNumber(number));
    }
}

/// A file is copied after it was written, so its own list may lack the restore points of its last save.
void TDMHistoryProjects::AdoptFromInfoPack()
{
    const BackedUpSection section = m_section();
    const QString pack = InfoPackFileName(section.buildProjectName, section.name);
    if (!QFile::exists(pack))
        return;
    try {
        for (const BackupEntry& entry : ReadInfoPack(pack)) {
            const QString file = RestorePointFileName(entry.fileDir, entry.name);
            // An entry counts only if it leads to the very file that this section would use for
            // that number; entries made under another file name are passed over.
            const bool isOurs = file == RestorePointFolder(section.fileName) + NameOfNumber(entry.id);
            const BackupRecord* listed = m_byId.FindRecord(entry.id);
            // For a number known to both lists the later time wins, and on equal times the pack
            // does. An entry whose copy is gone is not taken up.
            if (isOurs && QFile::exists(file) && (!listed || listed->ModifiedTime() <= entry.modifiedTime))
                Store(entry);
        }
    } catch (const FileError& error) {
        LogError(error.Message()); // the next save writes a new one
    }
}

void TDMHistoryProjects::TakeBackups(DateTime now)
{
    CopyBackups(ListBackups(now));
}

// Lists a save copy each time, but a daily one only if the newest daily copy is from another date.
// Saves at 9:00 and 15:00 of one day thus give two save copies and one daily copy.
PendingBackups TDMHistoryProjects::ListBackups(DateTime now)
{
    SetActive(true);
    const BackedUpSection section = m_section();
    PendingBackups pending;
    ListBackup(Series::Save, section, now, pending);
    const BackupRecord* newestDaily = m_dailyBackups.GetRecord(m_dailyBackups.RecordCount() - 1);
    // The null test covers a list without daily copies, where the index asked for is -1.
    if (!newestDaily || newestDaily->ModifiedTime().Date() != now.Date())
        ListBackup(Series::Daily, section, now, pending);
    ApplyUpdates();
    return pending;
}

void TDMHistoryProjects::ListBackup(Series series, const BackedUpSection& section, DateTime now,
                                    PendingBackups& pending)
{
    const auto& list = series == Series::Save ? m_saveBackups : m_dailyBackups;
    BackupEntry entry;
    // A full series gives up its oldest record and reuses the number: if 2 is the oldest of 1 to
    // 5, the next save goes to 2.bak.
    if (list.RecordCount() >= kSeriesLength)
        entry = EntryOf(*list.GetRecord(0));
    else
        entry.id = FreeNumber(series);
    // Has to be read before Store overwrites the record. It stays empty for a fresh number, which
    // tells Withdraw to delete the record instead of putting one back.
    std::optional<BackupEntry> replaced;
    if (const BackupRecord* listed = m_byId.FindRecord(entry.id))
        replaced = EntryOf(*listed);
    entry.name = NameOfNumber(entry.id);
    entry.isDaily = series == Series::Daily;
    entry.modifiedTime = now;
    entry.fileDir = RestorePointFolder(section.fileName);
    entry.fileState = FileStateText(true);
    Store(entry);
    pending.points.push_back({std::move(entry), std::move(replaced)});
}

void TDMHistoryProjects::CopyBackups(const PendingBackups& pending)
{
    const BackedUpSection section = m_section();
    for (auto point = pending.points.begin(); point != pending.points.end(); ++point) {
        try {
            if (!QFile::exists(BackupDescriptionFileName(point->entry.fileDir)))
                WriteBackupDescription(point->entry.fileDir, section.buildProjectPath, section.name);
            CopyFileSafely(section.fileName, point->entry.fileDir + point->entry.name);
        } catch (const Error&) {
            // Withdraws the failed point and those after it, which were not copied. Points before
            // it have their files and stay listed.
            Withdraw({point, pending.points.end()});
            SaveInfoPack();
            throw;
        }
    }
    SaveInfoPack();
}

void TDMHistoryProjects::Withdraw(std::span<const PendingBackups::Point> points)
{
    // Goes backwards, so that if two points took the same number, the state from before the first
    // is put back last.
    for (const PendingBackups::Point& point : std::views::reverse(points)) {
        if (point.replaced)
            Store(*point.replaced);
        else if (BackupRecord* listed = m_byId.FindRecord(point.entry.id))
            listed->Delete();
    }
    ApplyUpdates();
}

// Looks through the whole table, not just the series, and returns the first gap: with 1, 2 and 4
// taken, a save gets 3.
int TDMHistoryProjects::FreeNumber(Series series) const
{
    int number = series == Series::Save ? kFirstSaveNumber : kFirstDailyNumber;
    while (m_byId.FindRecord(number))
        ++number;
    return number;
}

void TDMHistoryProjects::Store(const BackupEntry& entry)
{
    // Sets all nine columns for both branches below; one left out would keep the overwritten
    // record's value after a withdrawal.
    const auto fill = [&entry](BackupRecord& backup) {
        backup.SetID(entry.id);
        backup.SetName(entry.name);
        backup.SetCanRepleace(entry.isDaily);
        backup.SetModifiedTime(entry.modifiedTime);
        backup.SetMemoString(entry.memo);
        backup.SetFileDir(entry.fileDir);
        backup.SetFileState(entry.fileState);
        backup.SetSaveType(entry.saveType);
        backup.SetFlag(entry.flag);
    };
    if (BackupRecord* backup = m_byId.FindRecord(entry.id)) {
        const RecordEdit edit(*backup);
        fill(*backup);
    } else {
        m_table.AddRecord(fill);
    }
}

// Does nothing while the table is closed. The table is saved before the pack, so a pack that
// cannot be written costs no list entries.
void TDMHistoryProjects::Flush()
{
    if (!m_table.Active())
        return;
    ApplyUpdates();
    try {
        SaveInfoPack();
    } catch (const FileError& error) {
        ShowWarningMessage(u"未能保存备份列表：%1"_s.arg(error.Message())); // the project itself can still be saved
    }
}

void TDMHistoryProjects::ApplyUpdates()
{
    if (m_table.Active())
        m_table.Save();
}

std::vector<BackupEntry> TDMHistoryProjects::Entries() const
{
    std::vector<BackupEntry> entries;
    for (const BackupRecord& backup : m_byId.Records())
        entries.push_back(EntryOf(backup));
    return entries;
}

void TDMHistoryProjects::SaveInfoPack()
{
    std::vector<BackupEntry> entries = Entries();
    // Entries are compared field by field, so a changed file state alone is enough for a new pack.
    if (entries == m_packed)
        return;
    m_packed = std::move(entries); // a failure is reported once, not at every flush
    const BackedUpSection section = m_section();
    WriteInfoPack(InfoPackFileName(section.buildProjectName, section.name), m_packed);
}

QString TDMHistoryProjects::GetBackupFileName(const BackupRecord& backup)
{
    return RestorePointFileName(backup.FileDir(), backup.Name());
}

QStringList TDMHistoryProjects::ListBackupFiles() const
{
    QStringList files;
    for (const BackupRecord& backup : m_byId.Records())
        files.append(GetBackupFileName(backup));
    return files;
}

// The file goes first: if it cannot be removed, the exception leaves the record in place. A file
// that is already missing is no obstacle.
void TDMHistoryProjects::DeleteBackup(BackupRecord& backup)
{
    const QString file = GetBackupFileName(backup);
    if (QFile::exists(file) && !QFile::remove(file))
        throw FileError(u"无法删除文件[%1]。"_s.arg(file));
    backup.Delete();
}

void TDMHistoryProjects::ClearHistory()
{
    SetActive(true);
    const QString ownFolder = RestorePointFolder(m_section().fileName);
    bool removedFiles = false;
    for (BackupRecord& backup : m_table.Records()) {
        if (const QString file = GetBackupFileName(backup); SamePath(ExtractFilePath(file), ownFolder)) {
            // Unlike DeleteBackup, a file that cannot be removed is only logged, and its record
            // goes all the same.
            if (QFile::exists(file) && !QFile::remove(file))
                LogError(u"无法删除文件[%1]。"_s.arg(file));
            // Set for each restore point in the section's own folder, even if its file was
            // missing, because the pack has to lose that entry too.
            removedFiles = true;
        }
        backup.Delete();
    }
    // The cleaning of restore points goes by the info pack.
    if (removedFiles)
        Flush();
}

void TDMHistoryProjects::RefreshFileStates()
{
    for (BackupRecord& backup : m_table.Records())
        UpdateFileState(backup);
}

void TDMHistoryProjects::UpdateFileState(BackupRecord& backup)
{
    // Asked before the state is set, since setting it changes the table. If other changes were
    // waiting, they stay unsaved together with the new state.
    const bool wasModified = IsModified();
    backup.SetFileState(FileStateText(QFile::exists(GetBackupFileName(backup))));
    // Looking at the files is no edit of the project.
    if (!wasModified)
        ApplyUpdates();
}

} // namespace kovalt
