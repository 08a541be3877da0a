/*
 * Follows projects through the workspace: creating, opening, editing, saving, saving under another
 * name and closing, with the messages each step shows. The fixtures supply a project and queue the
 * expected messages, which must be announced before the call that raises them. Observers on file
 * replacement serve two ends: some record or forbid writes, others make the disk fail for one
 * chosen file. Most checks reopen the file afterwards, because only that shows what reached the
 * disk.
 */
#include "data/archive/archiver_manager.h"
#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/model_fixture.h"
#include "model/rations/project_ration_libs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "support/printers.h"

#include <QFile>

namespace kovalt {
namespace {

// Fails the Sync step for this one file and lets others through, as long as the returned observer
// lives. Tests therefore hold it in a block of its own and save normally after it. The name is
// captured by value because the observer outlives this call.
ReplaceObserver FailingDiskFor(const QString& fileName)
{
    return ReplaceObserver([fileName](ReplaceStep step, const QString& path, const QString&) {
        if (step == ReplaceStep::Sync && SamePath(path, fileName))
            throw FileError(u"磁盘已满"_s);
    });
}

class NewProjects : public ModelFixture, public testing::WithParamInterface<ProjectType>
{};

TEST_P(NewProjects, HaveTheirFileRatesAndLibrariesAtOnce)
{
    NewProject(GetParam());
    // No Save comes between creating and reopening, so the checks below look at what creating the
    // project left behind.
    Reopen();

    EXPECT_EQ(Project().GetProjType(), GetParam());
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"A标"_s);
    EXPECT_EQ(Project().GetBuildProjectName(), u"示范路"_s);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Profit), 0.0742);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Tax), 0.09);
    EXPECT_GT(Project().RationLibs().Count(), 0);
    for (const auto type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice})
        EXPECT_EQ(Project().RelaFiles().FirstFile(type).value().name, u"A标"_s);
    EXPECT_NO_THROW(Bill(Project().GrandTotalBillID()));
}

INSTANTIATE_TEST_SUITE_P(OfEachType, NewProjects,
                         testing::Values(ProjectType::Bills, ProjectType::Budget, ProjectType::BudgetEstimate,
                                         ProjectType::FeasibilityEstimate, ProjectType::ProposalEstimate,
                                         ProjectType::BillsBudget));

// The header holds GBK; m³ and m² become digits there, and the body keeps the title as given.
TEST_F(ModelFixture, ATitleTheHeaderCannotHoldIsSaidAndReadsBackWhole)
{
    ExpectHint(u"文件头中记为“桥m3”"_s);
    NewProject(ProjectType::Bills, u"桥m³"_s);
    // The header gives back the reduced title and the body the full one. After reopening the full
    // title has to win, although the two differ.
    SaveAndReopen();
    const QString fileName = Project().BaseData().FileName();
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"桥m³"_s);
    EXPECT_EQ(GetTitleFromFile(fileName), u"桥m3"_s);

    ExpectHint(u"文件头中记为“涵m2”"_s);
    Project().BaseData().SetProjectName(u"涵m²"_s);
    SaveAndReopen();
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"涵m²"_s);

    // This title fits the header unchanged, so no hint is expected.
    Project().BaseData().SetProjectName(u"涵洞"_s);
    SaveAndReopen();
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"涵洞"_s);
}

TEST_F(ModelFixture, ATitleGivenToTheClosedFileWins)
{
    ExpectHint(u"桥m3"_s);
    NewProject(ProjectType::Bills, u"桥m³"_s);
    Save();
    const QString fileName = Project().BaseData().FileName();
    GetWorkspace().Close(Project());

    // Here the header changes while the body still says 桥m³. The new title is not just the reduced
    // form of the body's, so it must win, whereas 桥m3 in the test above must not.
    GetFileArchiverManager().SetFileTitle(fileName, u"大桥"_s);
    OpenProject(fileName);
    EXPECT_EQ(Project().BaseData().GetProjectName(), u"大桥"_s);
}

TEST_F(BillsProject, OpeningWritesNoDataFileAndLeavesNothingToSave)
{
    AddBill({.amount = "700"});
    SaveAndReopen();

    QStringList written;
    // Created after the first save and reopening, so that only the writes of the next Reopen are
    // collected. Files with 【S】 in their names are left out of the check.
    const ReplaceObserver observer([&](ReplaceStep, const QString& path, const QString&) {
        if (!ExtractFileName(path).contains(u"【S】"))
            written << path;
    });
    Reopen();
    EXPECT_EQ(written.join(u' '), QString());
    EXPECT_FALSE(Project().IsModified());
    // Opening a file that is open already gives back the same project, not a second one on the
    // same file.
    EXPECT_EQ(GetWorkspace().OpenProject(Project().BaseData().FileName()), &Project());
}

TEST_F(BillsProject, AnEditWritesNothingToDisk)
{
    const QString catalogue = TKvConfigInfo::GetProjectsDatabaseFileName();
    const QByteArray before = ReadFile(catalogue);
    // The observer reports files being replaced. The catalogue's bytes are compared as well, so
    // that a write made in place would show too.
    const ReplaceObserver observer(
        [](ReplaceStep, const QString& path, const QString&) { ADD_FAILURE() << path.toStdString(); });
    AddBill({.quantity = "3", .unitPrice = "100"});
    EXPECT_EQ(GrandTotal(), 300_yuan);
    EXPECT_TRUE(ReadFile(catalogue) == before);
}

TEST_F(BillsProject, SaveAsSparesTheFileOfAnotherOpenSection)
{
    const QString other = Project().BaseData().FileName();
    const QByteArray before = ReadFile(other);
    // The new section becomes the current project while the first stays open. Saving over the
    // first one's file is refused, or two open projects would share one file.
    NewProject(ProjectType::Bills, u"B标"_s);
    ExpectError(u"已经打开"_s);
    EXPECT_FALSE(GetWorkspace().SaveAs(Project(), other));
    EXPECT_TRUE(ReadFile(other) == before);
}

TEST_F(BillsProject, AFailedSaveLeavesTheProjectModifiedAndTheOldFileWhole)
{
    const QString fileName = Project().BaseData().FileName();
    const QByteArray before = ReadFile(fileName);
    AddBill({.amount = "700"});
    {
        const auto failing = FailingDiskFor(fileName);
        // Closing asks to save, the save fails, and the file dialog for another place is left
        // without a name. QueryClose must then answer false, because closing would lose the 700
        // typed above.
        ExpectQuestion(u"是否保存"_s, Answer::Yes);
        ExpectError(u"保存失败！项目[A标]的以下文件无法写入：\n项目文件[A标]：磁盘已满\n请选择其它目录另存文件。"_s);
        ExpectFileDialog({});
        EXPECT_FALSE(GetWorkspace().QueryClose(Project()));
    }
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(ReadFile(fileName), before);

    Save();
    EXPECT_FALSE(Project().IsModified());
    Reopen();
    EXPECT_EQ(GrandTotal(), 700_yuan);
}

TEST_F(BillsProject, SaveAsMovesTheSectionOnlyOnceTheFileIsWritten)
{
    const QString oldName = Project().BaseData().FileName();
    const QString newName = HomePath(u"别处.zvp"_s);
    const int id = Project().BaseData().GetManagerRecordID();
    AddBill({.amount = "700"});
    {
        const auto failing = FailingDiskFor(newName);
        ExpectWarning(u"保存文件出错！"_s);
        EXPECT_FALSE(GetWorkspace().SaveAs(Project(), newName));
    }
    // After the failed attempt the project still belongs to its old file, so the plain Save goes
    // there and the new file does not come into being.
    EXPECT_EQ(Project().BaseData().FileName(), oldName);
    Save();
    EXPECT_FALSE(QFile::exists(newName));

    // The name is given without its extension and the file still arrives as 别处.zvp. The catalogue
    // keeps its record: the ID read at the start now answers to the new name.
    EXPECT_TRUE(GetWorkspace().SaveAs(Project(), HomePath(u"别处"_s)));
    EXPECT_EQ(GetWorkspace().Catalogue().GetProjectID(newName), id);
    Reopen();
    EXPECT_EQ(GrandTotal(), 700_yuan);
}

// An indicator prices its bill as it is typed; a design quantity typed after it waits for a calculation.
TEST_F(BudgetProject, SavingCalculatesWhatRealTimeCalculationHasNot)
{
    const int id = AddBill({.unitPrice = "100"}).ID();
    // The bill is looked up by its ID each time, since reopening builds the project anew. Typing 3
    // leaves the total at 0; saving calculates first and stores 3 × 100 = 300.
    Type(Bill(id), u"DesignQuantity", u"3"_s);
    EXPECT_EQ(Bill(id).GetRecord()->TotalPrice(), 0_yuan);
    SaveAndReopen();
    EXPECT_EQ(Bill(id).GetRecord()->TotalPrice(), 300_yuan);
}

TEST_F(BillsProject, WhatCannotBeOpenedIsReportedAndLeavesNoEntry)
{
    const QByteArray whole = ReadFile(Project().BaseData().FileName());

    ExpectError(u"不存在"_s);
    EXPECT_FALSE(GetWorkspace().OpenProject(HomePath(u"无.zvp"_s)));
    ExpectError(u"无法识别文件格式"_s);
    EXPECT_FALSE(GetWorkspace().OpenProject(WriteHomeFile(u"文本.zvp"_s, "text")));
    ExpectWarning({});
    ExpectWarning(u"打开文件错误！"_s);
    // The first half of a real file keeps its beginning, so it gets past the format check that
    // stops the plain text above and fails only when it is opened.
    EXPECT_FALSE(GetWorkspace().OpenProject(WriteHomeFile(u"半个.zvp"_s, whole.first(whole.size() / 2))));
    // Only the fixture's own project is left in the list; none of the three failures added an
    // entry.
    EXPECT_EQ(GetWorkspace().Projects().Count(), 1);

    // The linked files belong to the other construction project.
    ExpectHint(u"找不到费率文件[A标]"_s);
    const TKvProject* copy = GetWorkspace().OpenProject(WriteHomeFile(u"副本.zvp"_s, whole));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetBuildProjectName(), u"未分类概预算项目"_s);
}

} // namespace
} // namespace kovalt
