/*
 * Checks what the catalogue and open project files do to each other: saves write restore points
 * and summary values, renames in the catalogue reach open files, and a batch calculation opens,
 * saves and closes sections by itself. The tests use the catalogue of the workspace instead of
 * making one, since that is where open projects are registered. Restore points come in two series,
 * one for saves and one for days, numbered from 1 and from 6.
 */
#include "model/model_fixture.h"

#include "model/history/backup_folders.h"
#include "model/history/history_projects.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/summary_reader.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class OpenSections : public ModelFixture
{
protected:
    TManageProjects& Catalogue() { return GetWorkspace().Catalogue(); }

    /// Its one bill costs 100 yuan.
    TKvProject& NewSection(const QString& title)
    {
        TKvProject& project = NewProject(ProjectType::Bills, title);
        AddBill({.name = u"挖方"_s, .quantity = u"10"_s, .unitPrice = u"10"_s});
        // Saved at once, so that the catalogue has the total of 100 before a test changes or
        // closes the project.
        Save();
        return project;
    }

    void CalculateAll() { Catalogue().CalculateBuildProject(*Catalogue().FindNode(BuildProjectID())); }
};

TEST_F(OpenSections, SevenSavesKeepFiveRestorePointsAndOneOfTheDay)
{
    NewProject();
    // Each round saves another author, so seven different files compete for the five places of the
    // save series. The daily series takes one copy for the day.
    for (int i = 0; i < 7; ++i) {
        Project().Property().SetAuthor(QString::number(i));
        SaveAndReopen();
    }
    Project().History().SetActive(true);
    EXPECT_EQ(Project().History().SaveBackups().RecordCount(), 5);
    EXPECT_EQ(Project().History().DailyBackups().RecordCount(), 1);
    for (const QString& file : Project().History().ListBackupFiles())
        EXPECT_TRUE(QFile::exists(file));
}

// Without the list beside the restore points, all that is known of them is what the file itself lists.
class OwnRestorePoints : public OpenSections
{
protected:
    void ReopenWithoutInfoPack()
    {
        const TKvProjBaseData& file = Project().BaseData();
        // Has to happen before Reopen, or the history would read the list again.
        QFile::remove(InfoPackFileName(file.Property().GetBuildProjectName(), file.GetProjectName()));
        Reopen();
        Project().History().SetActive(true);
    }

    QString RestorePoint(const QString& name) const
    {
        return RestorePointFolder(Project().BaseData().FileName()) + name;
    }
};

TEST_F(OwnRestorePoints, AreListedInTheFileThatTheyCopy)
{
    NewProject();
    Project().Property().SetAuthor(u"甲"_s);
    Save();
    const QString fileName = Project().BaseData().FileName();
    // A copy equal to the file also contains the record of itself, so the record has to be in the
    // file before the copies are made.
    EXPECT_EQ(ReadFile(RestorePoint(u"1.bak"_s)), ReadFile(fileName));
    EXPECT_EQ(ReadFile(RestorePoint(u"6.bak"_s)), ReadFile(fileName));

    ReopenWithoutInfoPack();
    ASSERT_EQ(Project().History().SaveBackups().RecordCount(), 1);
    EXPECT_EQ(Project().History().SaveBackups().GetRecord(0)->Name(), u"1.bak"_s);
    EXPECT_EQ(Project().History().DailyBackups().RecordCount(), 1);
}

TEST_F(OwnRestorePoints, ThatCouldNotBeCopiedAreNotListed)
{
    NewProject();
    Save();
    // The next save backup cannot take the place of a folder.
    ASSERT_TRUE(QDir().mkpath(RestorePoint(u"2.bak/"_s)));
    Project().Property().SetAuthor(u"乙"_s);
    ExpectError(u"保存还原点失败！"_s);
    Save();
    // The error must have been shown by the save itself, not by the reopening below.
    VerifyPrompts();

    ReopenWithoutInfoPack();
    // The section is saved although its restore point failed, and the list in it leaves out 2.bak,
    // which does not exist as a copy.
    EXPECT_EQ(Project().Property().GetAuthor(), u"乙"_s);
    ASSERT_EQ(Project().History().SaveBackups().RecordCount(), 1);
    EXPECT_EQ(Project().History().SaveBackups().GetRecord(0)->Name(), u"1.bak"_s);
    EXPECT_EQ(Project().History().DailyBackups().RecordCount(), 1);
}

TEST_F(OpenSections, TheFileGivesTheSummaryThatTheSaveWrote)
{
    const TKvProjBaseData& file = NewSection(u"A标"_s).BaseData();
    const int id = file.GetManagerRecordID();
    EXPECT_EQ(Catalogue().GetValue(id, SummaryColumn::Total), u"100"_s);
    const std::vector<SummaryValue> summary = ParseFileSummary(file.FileName());
    // Keeps the loop below from passing because it had nothing to compare.
    EXPECT_FALSE(summary.empty());
    // Reading a file and saving an open project fill the catalogue by two paths, which have to
    // agree column by column. ProgressiveFileID is left out of the comparison.
    for (const SummaryValue& value : summary) {
        if (value.column != SummaryColumn::ProgressiveFileID) {
            EXPECT_EQ(value.text, Catalogue().GetValue(id, value.column)) << static_cast<int>(value.column);
        }
    }
}

TEST_F(OpenSections, FollowTheCatalogueAndCannotBeDeleted)
{
    const TKvProjBaseData& file = NewProject().BaseData();
    const int road = BuildProjectID();
    Type(Catalogue().MainView(), *Catalogue().FindProjectByID(file.GetManagerRecordID()), u"Name", u"一标"_s);
    Type(Catalogue().MainView(), *Catalogue().FindProjectByID(road), u"Name", u"新路"_s);
    Catalogue().SetBuildProjectProperty(road, u"ZhaoBiaoRen"_s, u"交通局"_s);

    // The open project sees the new names and the property without being reopened.
    EXPECT_EQ(file.GetProjectName(), u"一标"_s);
    EXPECT_EQ(file.Property().GetBuildProjectName(), u"新路"_s);
    EXPECT_TRUE(file.BuildProjectPath().endsWith(u"新路"));
    EXPECT_EQ(file.Property().GetZhaoBiaoRen(), u"交通局"_s);
    // One of its sections is open, so the build project cannot be deleted.
    EXPECT_THROW(Catalogue().DeleteNode(*Catalogue().FindNode(road)), EManageProjects);
}

// The parameter is the number of sections in the build project.
class BatchCalculation : public OpenSections, public testing::WithParamInterface<int>
{};

TEST_P(BatchCalculation, SavesEverySectionAndClosesWhatItOpened)
{
    // All sections but one are saved and closed; the last stays open with an unsaved bill of 5 ×
    // 10 = 50.
    for (int i = 1; i < GetParam(); ++i)
        GetWorkspace().Close(NewSection(u"%1标"_s.arg(i)));
    TKvProject& open = NewSection(u"A标"_s);
    AddBill({.name = u"填方"_s, .quantity = u"5"_s, .unitPrice = u"10"_s});

    CalculateAll();
    // The unsaved 50 has to count too: 2 sections give 250, and 10 give 1050.
    EXPECT_EQ(Catalogue().GetValue(BuildProjectID(), SummaryColumn::Total), QString::number(100 * GetParam() + 50));
    // The calculation closes what it opened and leaves the section that was open before, now
    // saved.
    EXPECT_EQ(GetWorkspace().Projects().Count(), 1);
    EXPECT_FALSE(open.IsModified());
    EXPECT_FALSE(open.IsBackgroundOpen());
}

INSTANTIATE_TEST_SUITE_P(KeptOpenOrClosedAtOnce, BatchCalculation, testing::Values(2, 10));

TEST_F(OpenSections, BatchCalculationStopsAtALostFile)
{
    GetWorkspace().Close(NewSection(u"A标"_s));
    // Registered by path alone, so the calculation finds no file there.
    Catalogue().RegisterSection(BuildProjectID(), u"B标"_s, HomePath(u"lost.zvp"_s));
    ExpectWarning(u"lost.zvp"_s);
    ExpectWarning(u"打开文件错误！"_s);
    EXPECT_THROW(CalculateAll(), EManageProjects);
    // A标 was closed beforehand, so it must not stay open even if the calculation got to it before
    // it gave up.
    EXPECT_EQ(GetWorkspace().Projects().Count(), 0);
}

} // namespace
} // namespace kovalt
