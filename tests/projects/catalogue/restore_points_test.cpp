/*
 * Checks the restore points of one section on a bare database, without a project around it. Each
 * simulated save writes its number into the section file and has the history copy it, so the
 * content of a copy tells which save it came from. Numbers 1 to 5 belong to the save series and 6
 * to 10 to the daily series; when a series is full, its oldest copy gives way.
 */
#include "model/history/history_projects.h"

#include "data/schema/schemas.h"
#include "model/history/backup_folders.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class RestorePoints : public HomeFixture
{
protected:
    RestorePoints()
    {
        CreateTable(database, *ProjectSchema().FindTable(u"HistoryProjects"));
        history.SetActive(true);
    }

    /// Each save writes its own number into the file.
    void SaveOnDay(int day)
    {
        WriteHomeFile(u"a.zvp"_s, QByteArray::number(++saves));
        // Day and save number make up the time: save 3 on day 0 is 45000.03. The fraction keeps
        // the saves of a day in order, as long as there are fewer than 100.
        history.TakeBackups(DateTime(45000 + day + saves / 100.0));
    }

    /// "number=content", oldest first.
    static QString Listed(const RecordView<BackupRecord>& list)
    {
        QStringList entries;
        for (const BackupRecord& backup : list.Records())
            entries += u"%1=%2"_s.arg(backup.ID()).arg(ReadTextFile(TDMHistoryProjects::GetBackupFileName(backup)));
        return entries.join(u' ');
    }

    void ReopenAfter(const QString& sql)
    {
        history.SetActive(false);
        database.ExecuteScript(sql);
        history.SetActive(true);
    }

    SqlDatabase database;
    BackedUpSection section{HomePath(u"a.zvp"_s), u"../A标"_s, u"甲"_s, u"F\\甲"_s};
    TDMHistoryProjects history{database, [this] { return section; }};
    int saves = 0;
};

TEST_F(RestorePoints, BothSeriesRotate)
{
    for (int i = 0; i < 7; ++i)
        SaveOnDay(0);
    // Saves 6 and 7 overwrite numbers 1 and 2, the oldest. The list runs by age, not by number.
    EXPECT_EQ(Listed(history.SaveBackups()), u"3=3 4=4 5=5 1=6 2=7"_s);
    EXPECT_EQ(Listed(history.DailyBackups()), u"6=1"_s);

    for (int day = 1; day <= 5; ++day)
        SaveOnDay(day);
    // Saves 8 to 12 are the first of their days; the last of them finds 6 to 10 taken and replaces
    // 6, the copy of save 1.
    EXPECT_EQ(Listed(history.DailyBackups()), u"7=8 8=9 9=10 10=11 6=12"_s);
    EXPECT_FALSE(history.IsModified());
    EXPECT_EQ(ReadTextFile(HomePath(u"Pro_BackUp/BackUpFiles/a.zvp/说明.txt"_s)),
              u"建设项目：F\\甲\r\n标段：../A标\r\n"_s);
    // The slash in the section name becomes a full-width one, so the name stays a single file
    // name. Five entries of each series make ten.
    EXPECT_EQ(ReadInfoPack(HomePath(u"Pro_BackUp/FilesInfoPack/甲/..／A标.fip"_s)).size(), 10u);
}

TEST_F(RestorePoints, TheLastSaveIsRememberedAfterReopening)
{
    SaveOnDay(0);
    ReopenAfter(u"DELETE FROM HistoryProjects"_s);
    EXPECT_FALSE(history.IsModified());
    SaveOnDay(0);
    // The rows are gone from the database, so save 1 is known from the list kept beside the
    // copies. Otherwise this save would take number 1 again and a second daily copy.
    EXPECT_EQ(Listed(history.SaveBackups()), u"1=1 2=2"_s);
    EXPECT_EQ(Listed(history.DailyBackups()), u"6=1"_s);
}

TEST_F(RestorePoints, AGapIsFilledWithoutOverwritingTheNextOne)
{
    for (int i = 0; i < 3; ++i)
        SaveOnDay(0);
    history.DeleteBackup(*history.SaveBackups().GetRecord(1));
    EXPECT_FALSE(QFile::exists(RestorePointFolder(section.fileName) + u"2.bak"_s));
    SaveOnDay(0);
    SaveOnDay(0);
    // Save 4 fills the gap at 2. Save 5 then goes to 4, since 3 still holds a copy.
    EXPECT_EQ(Listed(history.SaveBackups()), u"1=1 3=3 2=4 4=5"_s);
}

TEST_F(RestorePoints, AnOldDailyBackupMovesOutOfTheSaveSeries)
{
    WriteHomeFile(u"Pro_BackUp/BackUpFiles/a.zvp/1.bak"_s, "old");
    ReopenAfter(u"INSERT INTO HistoryProjects (ID, Name, CanRepleace, ModifiedTime, FileDir) "
                "VALUES (1, '1.bak', 1, 44000, 'C:\\Pro_BackUp\\BackUpFiles\\a.zvp\\')"_s);
    // The old copy has to move to 6.bak before this save writes its own 1.bak, or its content
    // would be lost.
    SaveOnDay(0);
    EXPECT_EQ(Listed(history.SaveBackups()), u"1=1"_s);
    EXPECT_EQ(Listed(history.DailyBackups()), u"6=old 7=1"_s);
}

TEST_F(RestorePoints, AListFromElsewhereCannotReachOtherFiles)
{
    const QString victim = WriteHomeFile(u"victim"_s, "mine");
    // The row names a file that exists, but in another folder than the section's restore points.
    // The history must report it as missing and leave it alone when the entry is deleted.
    ReopenAfter(u"INSERT INTO HistoryProjects (ID, Name, FileDir) VALUES (1, 'victim', '%1')"_s.arg(HomePath()));
    history.RefreshFileStates();
    EXPECT_EQ(history.SaveBackups().GetRecord(0)->FileState(), u"不存在"_s);
    history.DeleteBackup(*history.SaveBackups().GetRecord(0));
    EXPECT_TRUE(QFile::exists(victim));
}

TEST_F(RestorePoints, AFailedCopyIsReportedAndNotListed)
{
    SaveOnDay(0);
    // Set up after the first save, so that one good entry is there to stay.
    const ReplaceObserver fullDisk([](ReplaceStep, const QString&, const QString&) { throw FileError(u"磁盘已满"_s); });
    EXPECT_THROW(SaveOnDay(0), FileError);
    EXPECT_EQ(Listed(history.SaveBackups()), u"1=1"_s);
}

} // namespace
} // namespace kovalt
