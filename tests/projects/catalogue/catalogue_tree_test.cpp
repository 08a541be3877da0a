/*
 * Checks the tree of folders, build projects and sections: its storage across restarts, where new
 * nodes go, which moves and names are allowed, and how sums and options travel between a build
 * project and its sections. Changes are made through the catalogue or typed into its main view,
 * then read back from the tree, the view or the files. One rule decides many of the cases: a build
 * project stands at the top or in a folder, and holds nothing but sections.
 */
#include "projects/catalogue/catalogue_fixture.h"

#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "model/history/backup_folders.h"
#include "platform/files.h"
#include "platform/sqlite.h"

#include <QDir>
#include <QFile>

namespace kovalt {
namespace {

using CatalogueTree = CatalogueFixture;

TEST_F(CatalogueTree, IsCreatedAtTheFirstStartAndKeepsItsContent)
{
    EXPECT_TRUE(catalogue.GetConnection().TableExists(u"Tenders"));
    // The blank before a part and the dots at the end are dropped, so the path becomes 省道\二期\S101.
    const int road = BuildProject(u"省道\\ 二期\\S101.."_s);
    // The section is registered by its path alone; no file is made for it.
    const int section = catalogue.RegisterSection(road, u"A标"_s, u"{app}/a.zvp"_s);
    catalogue.SetGatherCoe(road, 0.8);
    catalogue.SetBuildProjectProperty(road, u"projectno"_s, u"X-1"_s);
    Reopen();
    // The second round shows that opening an existing database adds nothing to it, such as another
    // DBVer row.
    Reopen();

    EXPECT_FALSE(catalogue.HasChanges());
    EXPECT_EQ(catalogue.GetConnection().QueryValue(u"SELECT COUNT(*) FROM DBVer").ToInt(), 1);
    EXPECT_EQ(catalogue.GetNodeFullName(section), u"省道\\二期\\S101\\A标"_s);
    // Names match regardless of case, so s101 finds the project instead of creating a second one.
    EXPECT_EQ(BuildProject(u"省道\\二期\\s101"_s), road);
    EXPECT_EQ(catalogue.GetGatherCoe(road), 0.8);
    EXPECT_EQ(catalogue.GetValue(road, Column{41}), u"X-1"_s);
    EXPECT_EQ(catalogue.GetBuildProjectProperty(road, u"EditDate"_s), u"0"_s);
    EXPECT_TRUE(catalogue.FindNode(section)->FileName().startsWith(HomePath()));

    EXPECT_EQ(catalogue.FindSectionByPath(u"省道\\二期\\S101\\a标"_s), catalogue.FindNode(section));
    // 省道 exists but is a folder, so a search for sections gives null.
    EXPECT_FALSE(catalogue.FindSectionByPath(u"省道"_s));
    EXPECT_FALSE(catalogue.FindNodeByPath(u"省道\\二期\\S101\\B标"_s));
    // B标 is not there, so the search ends at the build project, the last part that matches.
    EXPECT_EQ(catalogue.FindDeepestNodeByPath(u"省道\\二期\\S101\\B标"_s), catalogue.FindNode(road));
    catalogue.ShowSectionsOf(road);
    EXPECT_EQ(catalogue.SectionsView().RecordCount(), 1);
}

TEST_F(CatalogueTree, DamagedDatabaseIsRefusedAndLeftAlone)
{
    const QString fileName = TKvConfigInfo::GetProjectsDatabaseFileName();
    BuildProject(u"省道"_s);
    catalogue.SetActive(false);
    const QByteArray saved = ReadFile(fileName);
    const QString advice =
        u"分段文件和它们的还原点不在这个文件中，都还在原处。请退出程序，用备份中的这个文件替换它；"_s;
    const struct
    {
        const char* name;
        QByteArray bytes; // none for a folder in the file's place
        QString reason;
    } cases[] = {
        {"rubbish", QByteArray(2000, 'x'), u"文件已损坏，或者不是建设项目数据文件。"_s},
        {"truncated", saved.first(saved.size() / 2), u"文件已损坏，或者不是建设项目数据文件。"_s},
        {"folder", {}, u"在它的位置上是一个文件夹。"_s},
    };
    for (const auto& [name, bytes, reason] : cases) {
        SCOPED_TRACE(name);
        QFile::remove(fileName);
        if (bytes.isNull())
            ASSERT_TRUE(QDir().mkpath(fileName));
        else
            WriteScratchFile(fileName, bytes);
        try {
            catalogue.SetActive(true);
            // Reached only if nothing was thrown; an exception of another type would pass the
            // handler and fail the test too.
            ADD_FAILURE() << "opened";
        } catch (const EManageProjects& error) {
            const QString message = MessageOf(error);
            EXPECT_TRUE(message.startsWith(u"无法打开建设项目数据文件“%1”：%2"_s.arg(fileName, reason)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(advice)) << message.toStdString();
        }
        // A failed start leaves the catalogue inactive, so the next case can try again. The bytes
        // must be untouched as well: no repair, and no new database in place of the old one.
        EXPECT_FALSE(catalogue.IsActive());
        if (bytes.isNull())
            QDir(fileName).removeRecursively();
        else
            EXPECT_EQ(ReadFile(fileName), bytes);
    }
}

TEST_F(CatalogueTree, NewBuildProjectStandsBesideTheSelection)
{
    QString lastTold;
    QObject::connect(&catalogue, &TManageProjects::OnChange,
                     [&] { lastTold = TManageProjects::GetNodePath(catalogue.Tree().GetSelectedNode()); });
    Node& folder = catalogue.AddFolder(nullptr, u"F"_s);
    EXPECT_EQ(lastTold, u"F"_s);
    // The new folder is selected, so 甲 goes into it; 丙 then goes beside 甲, which is selected by
    // that time.
    Node& first = catalogue.NewBuildProject(u"甲"_s);
    catalogue.NewBuildProject(u"丙"_s);
    catalogue.AddSection(first.ID(), u"A"_s);
    // The trailing dot is dropped, so this finds 甲 and selects it again. That is why 乙 comes
    // directly after 甲 and its section, before 丙.
    EXPECT_EQ(&catalogue.NewBuildProject(u"甲."_s), &first);
    const int second = catalogue.NewBuildProject(u"乙"_s).ID();

    EXPECT_EQ(Outline(), u"F F\\甲 F\\甲\\A F\\乙 F\\丙"_s);
    EXPECT_EQ(lastTold, u"F\\乙"_s);
    EXPECT_EQ(catalogue.GetValue(second, Column::EditDate), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_THROW(catalogue.AddSection(folder.ID(), u"B"_s), EManageProjects);
    EXPECT_THROW(catalogue.AddFolder(&first, u"G"_s), EManageProjects);
    EXPECT_THROW(BuildProject(u"F\\甲\\丁"_s), EManageProjects);
    // The slot writes to a local of this test, while the catalogue outlives the body, so it must
    // not fire afterwards.
    QObject::disconnect(&catalogue, nullptr, nullptr, nullptr);
}

TEST_F(CatalogueTree, SumsFollowSectionsSelectionAndMoves)
{
    const int first = BuildProject(u"F\\甲"_s);
    const int second = BuildProject(u"F\\乙"_s);
    const int folder = catalogue.GetParentID(first);
    Import(first, u"A"_s, u"100.25"_s);
    const int b = Import(first, u"B"_s, u"200.5"_s);
    const int c = Import(second, u"C"_s, u"1000"_s);
    // 100.25 + 200.5 + 1000 = 1300.75. The tender price of each section is 90, so the three give
    // 270.
    EXPECT_EQ(Cell(folder, u"BudgetCost"), u"1300.75"_s);
    EXPECT_EQ(Cell(folder, u"TenderBudgetCost"), u"270"_s);

    catalogue.FindProjectByID(b)->SetSelected(false);
    // ProgressiveBase2 counts just the selected A, 7.5, while RationBuildingFee still counts both,
    // 7.5 + 7.5 = 15. The total keeps B as well.
    EXPECT_EQ(catalogue.GetValue(first, Column::ProgressiveBase2), u"7.5"_s);
    EXPECT_EQ(Cell(first, u"RationBuildingFee"), u"15"_s);

    EXPECT_FALSE(catalogue.FindNode(first)->CanUpLevel());
    // Going down would put 乙 under 甲, which is a build project. C, in turn, may not leave its
    // build project for the folder.
    EXPECT_FALSE(catalogue.FindNode(second)->CanDownLevel());
    EXPECT_FALSE(catalogue.FindNode(c)->CanUpLevel());
    // Outside F its 1000 no longer counts there: 1300.75 - 1000 = 300.75. Moving down puts it back
    // into F.
    ASSERT_TRUE(catalogue.FindNode(second)->UpLevel());
    EXPECT_EQ(Cell(folder, u"BudgetCost"), u"300.75"_s);
    ASSERT_TRUE(catalogue.FindNode(second)->DownLevel());
    EXPECT_EQ(Cell(folder, u"BudgetCost"), u"1300.75"_s);
    BuildProject(u"乙"_s);
    // The top level now has a 乙 of its own, and siblings may not share a name.
    EXPECT_FALSE(catalogue.FindNode(second)->CanUpLevel());

    catalogue.DeleteNode(*catalogue.FindNode(c));
    // Without sections the sum is shown as 0, not left empty.
    EXPECT_EQ(Cell(second, u"BudgetCost"), u"0"_s);
    EXPECT_EQ(Cell(folder, u"BudgetCost"), u"300.75"_s);
}

TEST_F(CatalogueTree, GatherOptionsReachOnlySelectedSections)
{
    const int road = BuildProject(u"甲"_s);
    const int a = Import(road, u"A"_s);
    const int b = Import(road, u"B"_s);
    catalogue.SetGatherOtherFeeMode(road, 1);
    catalogue.FindProjectByID(b)->SetSelected(false);
    EXPECT_EQ(catalogue.GetSectionGatherOtherFeeMode(a), 1);
    // B is not selected and reports 0 although the build project is set to 1. The build project
    // itself is no section and gives 2.
    EXPECT_EQ(catalogue.GetSectionGatherOtherFeeMode(b), 0);
    EXPECT_EQ(catalogue.GetSectionGatherOtherFeeMode(road), 2);
    EXPECT_EQ(catalogue.GetSectionSiteConstructType(a), 0);

    catalogue.FindProjectByID(a)->SetSelected(false);
    catalogue.SelectNode(road);
    // With neither section selected and the build project as the current node, the mode reaches B
    // after all.
    EXPECT_EQ(catalogue.GetSectionGatherOtherFeeMode(b), 1);

    catalogue.MarkProgressiveChanged(road);
    EXPECT_EQ(catalogue.GetValue(b, Column::IsNewProgressiveFee), u"1"_s);

    catalogue.SetProgressiveFileID(road, -1);
    catalogue.SetValue(a, Column::ProgressiveFileID, u"3"_s);
    catalogue.SetValue(b, Column::ProgressiveFileID, u"4"_s);
    catalogue.InheritProgressiveFileID(road);
    // 3 and 4 disagree, so the build project keeps its -1. Once B has no value, 3 is the one left
    // and is taken over.
    EXPECT_EQ(catalogue.GetProgressiveFileID(road), -1);
    catalogue.SetValue(b, Column::ProgressiveFileID, {});
    catalogue.InheritProgressiveFileID(road);
    EXPECT_EQ(catalogue.GetProgressiveFileID(road), 3);
}

TEST_F(CatalogueTree, TypedNamesAreCheckedAndReachTheFiles)
{
    const int road = BuildProject(u"F\\甲"_s);
    const int a = Import(road, u"A"_s);
    Import(road, u"B"_s);
    const QString file = catalogue.FindNode(a)->FileName();
    // Gives the section a description beside its restore points, so the renames below have one to
    // update.
    WriteBackupDescription(RestorePointFolder(file), u"F\\甲"_s, u"A"_s);

    ExpectWarning(u"[b]已存在，请重命名。"_s);
    // The name clashes with the sibling B, as case does not count. The blank name further down is
    // refused without a prompt.
    Type(a, u"Name", u"b"_s);
    ExpectHint(u"无效字符"_s);
    Type(a, u"Name", u"x/y"_s);
    Type(a, u"Name", u" "_s);
    EXPECT_EQ(Cell(a, u"Name"), u"A"_s);

    Type(a, u"Name", u" 一标 "_s);
    // This renames folder F, which also has to reach the description of a section two levels below
    // it.
    Type(catalogue.GetParentID(road), u"Name", u"省道"_s);
    EXPECT_EQ(GetTitleFromFile(file), u"一标"_s);
    EXPECT_EQ(ReadTextFile(BackupDescriptionFileName(RestorePointFolder(file))),
              u"建设项目：省道\\甲\r\n标段：一标\r\n"_s);
    EXPECT_FALSE(QFile::exists(NodeRecycleBinFolder(file)));
}

} // namespace
} // namespace kovalt
