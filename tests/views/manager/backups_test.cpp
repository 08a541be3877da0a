/*
 * Deletes, restores, previews and cleans sections through the manager's actions and dialogs, and
 * compares the catalogue, the shown totals and the files on disk afterwards. One group of tests
 * follows a deleted section into the recycle bin and back, where it returns below 已恢复项目. The other
 * works on the restore points that saving leaves in a section's own folder, together with the list
 * that names them. Expected questions and dialog steps are set up before the action that brings
 * them up.
 */
#include "model/history/backup_folders.h"
#include "model/history/info_pack.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projects/management/backup_cleaning.h"
#include "projects/management/restoring.h"
#include "projects/management/section_copies.h"
#include "shell/main_window/recent_files.h"
#include "support/processes.h"
#include "views/manager/manager_fixture.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace kovalt {
namespace {

// Sends sections to the recycle bin and handles them there; the sections themselves are made by
// each test.
class DeletedSections : public ManagerFixture
{
protected:
    // Takes a section or a whole construction project, whichever the path leads to.
    void Delete(const QString& path)
    {
        Select(path);
        ExpectQuestion(u"确定要删除"_s, Answer::Ok);
        Run(u"actnDelBP");
    }

    /// Ticks the first construction project, and presses the button.
    void InRecycleBin(const QString& button)
    {
        OnDialog([button](QDialog& dialog) {
            auto& list = Child<QTreeWidget>(dialog);
            // There must be exactly one construction project in the list, however many of its
            // sections were deleted. A failed assertion leaves only this lambda, not the test.
            ASSERT_EQ(list.topLevelItemCount(), 1);
            list.topLevelItem(0)->setCheckState(0, Qt::Checked);
            ClickButton(dialog, button);
        });
        Run(u"actnFileRecycleBin");
    }
};

TEST_F(DeletedSections, ComeBackWithTheirTotal)
{
    const QString fileName = MakeSection(u"A标"_s, 700_yuan);
    MakeSection(u"B标"_s, 50_yuan);
    Delete(u"示范路\\A标"_s);
    EXPECT_FALSE(QFile::exists(fileName));
    // The road showed both sections, 700 + 50, and must drop to the 50 of the one that stays.
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"50"_s);

    // Starting anew before the restore shows that the deleted copy and its entry are kept on disk
    // and not just in memory.
    Restart();
    InRecycleBin(u"还原项目"_s);
    EXPECT_TRUE(ListDeletedSections().empty());
    EXPECT_EQ(Shown(u"已恢复项目\\示范路\\A标"_s, u"BudgetCost"), u"700"_s);
    Open(u"已恢复项目\\示范路\\A标"_s);
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
}

TEST_F(DeletedSections, KeepTheirPricesWhenTheConstructionProjectWentWithThem)
{
    const QString name = OpenExample().BaseData().GetProjectName();
    const QString total = TotalText();
    CloseUnsaved();
    Delete(u"示例公路"_s);

    InRecycleBin(u"还原项目"_s);
    Open(u"已恢复项目\\示例公路\\"_s + name);
    // Calculates afresh, because a stored total could look right even if the prices behind it had
    // not come back.
    GetWorkspace().Calculate(Project());
    EXPECT_EQ(TotalText(), total);
}

/// A construction project made for a restore gets what the section's own construction project held: from the copy
/// when that went with its sections, else from the construction project itself.
class DeletedSectionsOfAFilledIn : public DeletedSections
{
protected:
    // Deletes either the construction project or only its section, by the path given, so one set
    // of figures serves both tests.
    void DeleteAndRestore(const QString& path)
    {
        MakeSection(u"A标"_s, 700_yuan);
        const int road = NodeAt(u"示范路"_s).ID();
        Catalogue().SetBuildProjectProperty(road, u"BuildUnit"_s, u"交通局"_s);
        Catalogue().SetBuildProjectProperty(road, u"ZhaoBiaoRange"_s, u"K0+000～K4+200 路基、路面"_s);
        Catalogue().SetBuildProjectProperty(road, u"TouBiaoRen"_s, u"甲路桥公司"_s);
        Catalogue().FindProjectByID(road)->SetAuthor(u"张明"_s);
        Catalogue().SetGatherCoe(road, 0.8);
        // Saves the properties before the deletion, which is to work with what the construction
        // project holds by then.
        Catalogue().Save();
        Delete(path);
        InRecycleBin(u"还原项目"_s);
        // The checks that follow read a catalogue loaded again, so a value set only in memory by
        // the restore would be missed.
        Restart();
    }

    // Looks the node up by its path, since the restored construction project is another one than
    // that whose ID was filled in.
    void ExpectFilledIn(const QString& path) const
    {
        const int id = NodeAt(path).ID();
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(id, u"BuildUnit"_s), u"交通局"_s);
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(id, u"ZhaoBiaoRange"_s), u"K0+000～K4+200 路基、路面"_s);
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(id, u"TouBiaoRen"_s), u"甲路桥公司"_s);
        EXPECT_EQ(Catalogue().FindProjectByID(id)->Author(), u"张明"_s);
        EXPECT_EQ(Catalogue().GetGatherCoe(id), 0.8);
    }
};

// Here the construction project went too, so its properties can only come from the copy.
TEST_F(DeletedSectionsOfAFilledIn, ConstructionProjectBringItBack)
{
    DeleteAndRestore(u"示范路"_s);
    ExpectFilledIn(u"已恢复项目\\示范路"_s);
}

// Here only the section went. The original construction project is still there and hands its
// properties to the one made under 已恢复项目.
TEST_F(DeletedSectionsOfAFilledIn, ConstructionProjectThatStaysGiveItToTheRestoredOne)
{
    DeleteAndRestore(u"示范路\\A标"_s);
    ExpectFilledIn(u"已恢复项目\\示范路"_s);
}

// A标 went alone and its construction project after it, with the fee-rate and unit-price files named after A标.
TEST_F(DeletedSections, KeepThePricesThatNoOtherSectionUsed)
{
    MakeSection(u"A标"_s, 700_yuan);
    MakeSection(u"B标"_s, 50_yuan);
    Delete(u"示范路\\A标"_s);
    Delete(u"示范路"_s);

    // Both deletions belong to the same construction project and share one entry, so a single tick
    // brings back A标 and B标.
    InRecycleBin(u"还原项目"_s);
    EXPECT_TRUE(ListDeletedSections().empty());
    for (const QString& section : {u"A标"_s, u"B标"_s}) {
        EXPECT_TRUE(HasLinkedFiles(Catalogue(), NodeAt(u"已恢复项目\\示范路\\"_s + section))) << section.toStdString();
        Open(u"已恢复项目\\示范路\\"_s + section);
        CloseUnsaved();
    }
}

// The construction project that the restored section goes to may have a section of its name by then.
TEST_F(DeletedSections, ComeBackUnderAFreeNameBesideOneOfTheirName)
{
    MakeSection(u"A标"_s, 700_yuan);
    Delete(u"示范路\\A标"_s);
    InRecycleBin(u"还原项目"_s);
    // The first A标 now sits under 已恢复项目, so this one can be made under the old name, and its
    // restore then meets the first.
    MakeSection(u"A标"_s, 50_yuan);
    Delete(u"示范路\\A标"_s);

    ExpectHint(u"建设项目[示范路]中已存在分段[A标]，恢复的分段已改名为[A标(2)]。"_s);
    InRecycleBin(u"还原项目"_s);
    EXPECT_EQ(Shown(u"已恢复项目\\示范路\\A标"_s, u"BudgetCost"), u"700"_s);
    EXPECT_EQ(Shown(u"已恢复项目\\示范路\\A标(2)"_s, u"BudgetCost"), u"50"_s);
    Open(u"已恢复项目\\示范路\\A标(2)"_s);
    // The new name has to be written into the section itself as well as into the tree, and the 50
    // yuan show that it is the second section and not the first.
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"A标(2)"_s);
    EXPECT_EQ(TotalText(), u"总造价：50 元"_s);
}

TEST_F(DeletedSections, AreRemovedOneByOneWhateverThePathHolds)
{
    // The folder has braces in its name, and the copy is taken before the section is deleted from
    // its road.
    const QString outside = HomePath(u"{old}/road.zvp"_s);
    CopyFileSafely(MakeSection(u"A标"_s, 700_yuan), outside);
    Delete(u"示范路\\A标"_s);
    Select(u"示例公路"_s);
    ExpectFilesDialog({outside});
    Run(u"actnInsert");
    // The inserted section appears as A标 although its file is called road.zvp.
    Delete(u"示例公路\\A标"_s);

    OnDialog([this](QDialog& dialog) {
        auto& list = Child<QTreeWidget>(dialog);
        // Two construction projects are listed now, so InRecycleBin, which expects one, does not
        // fit. The entry is chosen by its name, and only its own copy may go.
        list.setCurrentItem(list.findItems(u"示例公路"_s, Qt::MatchExactly).value(0));
        ExpectQuestion(u"永久删除备份文件吗？"_s, Answer::Ok);
        ClickButton(dialog, u"删除备份"_s);
    });
    Run(u"actnFileRecycleBin");
    const auto left = ListDeletedSections();
    ASSERT_EQ(left.size(), 1);
    // The other copy came from the same section and must survive the removal.
    EXPECT_EQ(left[0].buildProject, u"示范路"_s);
}

/// Saved at 700 and at 750 yuan, and then changed to 755.
class History : public ManagerFixture
{
protected:
    // The first save leaves 1.bak with 700 yuan. The last bill stays unsaved, so the open section
    // shows 755 while its file holds 750, and tests can tell the backup, the file and the window
    // apart.
    void SetUp() override
    {
        m_fileName = NewProject().BaseData().FileName();
        AddBill(u"997"_s, 700_yuan);
        Run(u"actnSave");
        AddBill(u"998"_s, 50_yuan);
        Run(u"actnSave");
        AddBill(u"999"_s, 5_yuan);
    }

    QString FirstBackup() const { return RestorePointFolder(m_fileName) + u"1.bak"_s; }

    void OnFirstBackup(const QString& button)
    {
        OnDialog([button](QDialog& dialog) {
            auto& saves = Child<TWQGrid>(dialog);
            // Finds the row by name, so the order in which the dialog lists the saves does not
            // matter.
            ClickCell(saves, FindRow(saves, u"Name", u"1.bak"_s), u"Name");
            ClickButton(dialog, button);
        });
        Run(u"actnHistoryProjects");
    }

    QString m_fileName;
};

TEST_F(History, ARestorePointTakesThePlaceOfTheSection)
{
    // Answering No must leave even the unsaved 5 yuan in place.
    ExpectQuestion(u"还原项目操作将会覆盖原来的项目"_s, Answer::No);
    OnFirstBackup(u"还原项目"_s);
    EXPECT_EQ(TotalText(), u"总造价：755 元"_s);

    ExpectQuestion(u"还原后该分段原有的还原点（包括所选的这一个）都将删除"_s, Answer::Yes);
    OnFirstBackup(u"还原项目"_s);
    // The restored section takes over the window and the file name of the old one instead of
    // opening beside it.
    EXPECT_EQ(MainWindow().Frames().size(), 1);
    EXPECT_EQ(Project().BaseData().FileName(), m_fileName);
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"700"_s);
}

// The restore empties the list, and the saves after it begin a new one: what is on disk is what the list holds.
TEST_F(History, ARestoreLeavesNoRestorePointThatNoListHolds)
{
    ExpectQuestion(u"还原项目操作将会覆盖原来的项目"_s, Answer::Yes);
    OnFirstBackup(u"还原项目"_s);
    Run(u"actnSave");

    // Gathers the names from the folder and from the list separately and sorts both, as neither
    // order is of interest.
    QStringList onDisk;
    for (const QFileInfo& entry : QDir(RestorePointFolder(m_fileName)).entryInfoList({u"*.bak"_s}, QDir::Files))
        onDisk.append(entry.fileName());
    QStringList listed;
    for (const BackupEntry& entry : ReadInfoPack(InfoPackFileName(u"示范路"_s, u"A标"_s)))
        listed.append(entry.name);
    onDisk.sort();
    listed.sort();
    // Numbering starts over after the restore: the one save since then left 1.bak and 6.bak, and
    // 2.bak from before is gone.
    EXPECT_EQ(onDisk, (QStringList{u"1.bak"_s, u"6.bak"_s}));
    EXPECT_EQ(listed, onDisk);
}

TEST_F(History, AFailedRestoreIsToldAndLosesNothing)
{
    const QByteArray saved = ReadFile(m_fileName);
    {
        // Throws only when the section's own file is about to be replaced, so other files are
        // written as usual. The block ends its effect before the next attempt.
        const ReplaceObserver failing([this](ReplaceStep, const QString& path, const QString&) {
            if (SamePath(path, m_fileName))
                throw FileError(u"磁盘已满"_s);
        });
        ExpectQuestion(u"是否继续"_s, Answer::Yes);
        ExpectError(u"磁盘已满"_s);
        OnFirstBackup(u"还原项目"_s);
    }
    // Now the backup is unreadable: the question still comes first, and the damage is reported
    // after the Yes.
    ReplaceFile(FirstBackup(), "no project");
    ExpectQuestion(u"是否继续"_s, Answer::Yes);
    ExpectError(u"已损坏"_s);
    OnFirstBackup(u"还原项目"_s);

    QFile::remove(FirstBackup());
    // A missing backup is reported at once, so no question is expected here.
    ExpectError(u"操作失败！原因是文件[%1]不存在！"_s.arg(FirstBackup()));
    OnFirstBackup(u"还原项目"_s);

    // The file must still hold the 750 yuan last saved, byte for byte, and the window its unsaved
    // 755.
    EXPECT_EQ(ReadFile(m_fileName), saved);
    EXPECT_EQ(TotalText(), u"总造价：755 元"_s);
}

TEST_F(History, APreviewChangesNeitherTheBackupNorTheConstructionProject)
{
    const QByteArray backup = ReadFile(FirstBackup());
    OnFirstBackup(u"预览当前项目"_s);
    // The preview opens in a second window and becomes the current one, so Project() and
    // TotalText() speak of it until it is closed.
    ASSERT_EQ(MainWindow().Frames().size(), 2);
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"示范路_1"_s);
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
    EXPECT_FALSE(IsEnabled(u"actnSave"));
    EXPECT_EQ(NodeAt(u"示范路"_s).Branch().size(), 2);
    // The construction project goes on counting the open section at 755 and not the preview at
    // 700.
    EXPECT_EQ(Catalogue().GetValue(NodeAt(u"示范路"_s).ID(), SummaryColumn::Total), u"755"_s);

    // Saving everything must pass over the preview; the comparison of the backup's bytes below
    // would show a write.
    Run(u"actnSaveAllProjects");
    Run(u"actnClose");
    EXPECT_EQ(TotalText(), u"总造价：755 元"_s);
    EXPECT_EQ(ReadFile(FirstBackup()), backup);
    EXPECT_TRUE(RecentFiles().isEmpty());
}

TEST_F(History, CleaningDeletesWhatIsTicked)
{
    // As a preview leaves it when its program is killed.
    const QString deadMark = FileInUseMark::MarkPath(RestorePointFolder(m_fileName) + u"2.bak"_s);
    // The mark names this computer and a process that has ended, so it must not keep 2.bak from
    // being deleted with its folder.
    WriteScratchFile(deadMark,
                     u"user=李工\nhost=%1\nprocess=%2\nsince=2026-12-28T08:30:00Z\n"_s.arg(FileInUseMark::Myself().host)
                         .arg(EndedProcess())
                         .toUtf8());
    OnDialog([this](QDialog& dialog) {
        auto& folders = Child<QTreeWidget>(dialog, u"tvFolderManager"_s);
        auto& backups = Child<QTreeWidget>(dialog, u"zgFiles"_s);
        folders.setCurrentItem(folders.findItems(u"A标"_s, Qt::MatchRecursive).value(0));
        // 1.bak, 2.bak and 6.bak are listed; the mark beside them is not.
        ASSERT_EQ(backups.topLevelItemCount(), 3);
        backups.findItems(u"1.bak"_s, Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
        ClickButton(dialog, u"删除文件"_s);
        EXPECT_EQ(backups.topLevelItemCount(), 2);
        EXPECT_FALSE(QFile::exists(FirstBackup()));

        // Deleting the top node takes the remaining two backups and their folder, while the
        // section's own file stays.
        folders.setCurrentItem(folders.topLevelItem(0));
        ExpectQuestion(u"确认删除吗？"_s, Answer::Ok);
        ClickButton(dialog, u"删除节点"_s);
    });
    Run(u"actnBackUpManager");
    EXPECT_FALSE(QFile::exists(RestorePointFolder(m_fileName)));
    EXPECT_TRUE(QFile::exists(m_fileName));
}

TEST_F(History, OldBackupsGoButForTheNewestOfEachKind)
{
    // Moves the date handed to the cleaning forward instead of ageing the files, and returns the
    // names left in the list, sorted and joined.
    const auto namesAfter = [](int days) {
        ClearOldBackups(DateTime::FromDate(QDate::currentDate().addDays(days)));
        QStringList names;
        for (const BackupEntry& entry : ReadInfoPack(InfoPackFileName(u"示范路"_s, u"A标"_s)))
            names.append(entry.name);
        names.sort();
        return names.join(u' ');
    };
    EXPECT_EQ(namesAfter(183), u"1.bak 2.bak 6.bak"_s);
    // The age limit falls between the two dates. Past it 1.bak goes, as 2.bak is newer, while
    // 2.bak and 6.bak stay as the newest of their kinds however old they are.
    EXPECT_EQ(namesAfter(185), u"2.bak 6.bak"_s);
    EXPECT_FALSE(QFile::exists(FirstBackup()));
}

} // namespace
} // namespace kovalt
