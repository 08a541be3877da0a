/*
 * Exercises the fee-rate file that projects link to: sharing between open projects, saving, failed
 * writes, a lost file, export and old data. Edits go through the current project, so tests with
 * several projects switch it before typing or checking. Open projects on one path share one
 * reference-counted library, whereas a closed project meets the changes in the file when it is
 * opened. A project also holds the rates itself, which lets it go on working once the file is
 * gone.
 */
#include "model/fees/fees_fixture.h"

#include "data/archive/file_probes.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>

namespace kovalt {
namespace {

class FeeRateFile : public FeesProject
{
protected:
    TKvProjectFeeRateLib& Link() const { return Project().FeeRateLib(); }
    QString LinkedPath() const { return Link().FeeRateFile()->FileName(); }

    // Leaves the new project current, so Project(), Link() and Rates() refer to it from then on;
    // take a reference to the former project first if it is needed again. With an empty
    // feeRateFile the project gets a file of its own, titled after it.
    TKvProject& NewProjectOn(const QString& feeRateFile, const QString& title)
    {
        SetCurrentProject(*GetWorkspace().NewProject(
            {.title = title, .buildProjectId = BuildProjectID(), .files = {feeRateFile, kNewLinkedFile}}));
        return Project();
    }
};

TEST_F(FeeRateFile, OpenProjectsShareEditsAtOnceAndAThirdAfterTheSave)
{
    TKvProject& first = Project();
    const QString shared = LinkedPath();
    // The third project is closed before the edits begin, so it can learn of them from the saved
    // file alone.
    const QString third = NewProjectOn(shared, u"C标"_s).BaseData().FileName();
    GetWorkspace().Close(Project());
    TKvProject& second = NewProjectOn(shared, u"B标"_s);
    AddExcavation();
    const Currency before = GrandTotal();
    EXPECT_EQ(Link().FeeRateFile()->RefCount(), 2);

    SetCurrentProject(first);
    TypeRate(1, u"Value301", u"10"_s);
    std::vector<CrossBlock> blocks = Calculator().CrossBlocks();
    blocks[1].length = 5;
    Calculator().ApplyCrossBlocks(blocks);
    Rates().SetCompositeRate(1.4);

    SetCurrentProject(second);
    EXPECT_DOUBLE_EQ(Kind(1).Sum4(), 10);
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 0.8);
    EXPECT_EQ(Caption(FeeItemID::Winter), u"跨区加权计算"_s);
    // The weighted rate and its caption reach the other open project, but the zone lengths behind
    // them do not. The third project, opened after the save, does get the lengths.
    EXPECT_FALSE(Calculator().HasCrossBlocks(FeeItemID::Winter));
    EXPECT_DOUBLE_EQ(Rates().GetCompositeRate(), 1.4);
    // Value301 was typed over the standard, while Value101 follows from the zones and so does not
    // count as a deviation.
    EXPECT_TRUE(Rates().DiffersFromStandard(Kind(1), FeeRecord::Col::Value301));
    EXPECT_FALSE(Rates().DiffersFromStandard(Kind(1), FeeRecord::Col::Value101));
    // Shared rates leave the totals of the other project as they were until it is calculated.
    EXPECT_EQ(GrandTotal(), before);
    Calculate();
    EXPECT_GT(GrandTotal(), before);

    SetCurrentProject(first);
    Save();
    GetWorkspace().Close(first);
    GetWorkspace().Close(second);
    EXPECT_EQ(GetFeeRateLibs().Count(), 0);

    OpenProject(third);
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Management, 1), 0.1);
    EXPECT_TRUE(Calculator().HasCrossBlocks(FeeItemID::Winter));
    // Taking over the newer rates of the file counts as a change of the project.
    EXPECT_TRUE(Project().IsModified());
}

// A save writes the file only when something of it changed; a property is as much a change as a rate.
TEST_F(FeeRateFile, ACompositeRateChangedAloneReachesAProjectOpenedLater)
{
    TKvProject& first = Project();
    const QString shared = LinkedPath();
    const QString third = NewProjectOn(shared, u"C标"_s).BaseData().FileName();
    GetWorkspace().Close(Project());

    SetCurrentProject(first);
    Rates().SetCompositeRate(1.4);
    Save();
    GetWorkspace().Close(first);

    OpenProject(third);
    EXPECT_DOUBLE_EQ(Rates().GetCompositeRate(), 1.4);
}

TEST_F(FeeRateFile, NewProjectTakesAnExistingFileAsItIs)
{
    TKvProject& first = Project();
    SetParam(FeeItemID::Standard, u"示例全国通用费率标准"_s);
    TypeRate(1, u"Value301", u"10"_s);
    Save();

    // LinkedPath() is read while the first project is still current; NewProjectOn then switches to
    // the new one. Both must show the typed 10 % and the chosen standard, not the defaults of a
    // new project.
    for (TKvProject* project : {&NewProjectOn(LinkedPath(), u"B标"_s), &first}) {
        project->FeeRates().ReloadRates();
        EXPECT_DOUBLE_EQ(project->FeeRates().GetRate(RateType::Management, 1), 0.1);
        EXPECT_EQ(project->FeeCalc().StdID(), 300);
    }
}

TEST_F(FeeRateFile, AFullDiskIsToldOnceWithTheTitlesOfTheFiles)
{
    TypeRate(1, u"Value101", u"2"_s);
    AddBill({.amount = "700"});
    {
        const ReplaceObserver full([](ReplaceStep step, const QString&, const QString&) {
            if (step == ReplaceStep::Sync)
                throw FileError(u"磁盘已满"_s);
        });
        // The unit-price file holds nothing new, and is not written.
        ExpectError(u"保存失败！项目[A标]的以下文件无法写入：\n费率文件[A标]：磁盘已满\n项目文件[A标]：磁盘已满\n"
                    u"请选择其它目录另存文件。"_s);
        // Another place is offered after the error. The empty answer declines it, so Save fails
        // and the project stays modified.
        ExpectFileDialog({});
        EXPECT_FALSE(GetWorkspace().Save(Project()));
    }
    EXPECT_TRUE(Project().IsModified());
}

// The second project is open while the lengths are applied and so does not hold them. Its own
// saves must not write that gap over the lengths in the file, which the last check reads through
// the first project.
TEST_F(FeeRateFile, ZoneLengthsSurviveTheSavesOfAProjectThatMissedThem)
{
    TKvProject& first = Project();
    const QString firstFile = first.BaseData().FileName();
    TKvProject& second = NewProjectOn(LinkedPath(), u"B标"_s);
    SetCurrentProject(first);
    std::vector<CrossBlock> blocks = Calculator().CrossBlocks();
    blocks[1].length = 5;
    Calculator().ApplyCrossBlocks(blocks);
    Save();
    GetWorkspace().Close(first);

    SetCurrentProject(second);
    SaveAndReopen();
    EXPECT_TRUE(Calculator().HasCrossBlocks(FeeItemID::Winter));
    Save();
    OpenProject(firstFile);
    EXPECT_TRUE(Calculator().HasCrossBlocks(FeeItemID::Winter));
}

TEST_F(FeeRateFile, DefaultFileIsNeverWritten)
{
    const QString defaultFile = TKvProjectFeeRateLib::GetDefaultFeeRateFile();
    const QByteArray shipped = ReadFile(defaultFile);
    const QString ownFile = LinkedPath();
    // Without an argument the link goes to the default file, and the former file is no longer
    // among the open libraries.
    ASSERT_TRUE(Link().OpenFeeRateFile());
    EXPECT_FALSE(GetFeeRateLibs().FindByFileName(ownFile));

    TypeRate(2, u"Value110", u"1.5"_s);
    SaveAndReopen();
    EXPECT_EQ(ReadFile(defaultFile), shipped);
    // The edit went to a new file at the save. The project's former file already bears the title
    // A标, hence the (2).
    EXPECT_EQ(Link().GetFeeFileTitle(), u"A标(2)"_s);
    EXPECT_DOUBLE_EQ(Kind(2).Sum2(), 1.5);

    NewProjectOn({}, u"B标"_s);
    Save();
    EXPECT_EQ(ReadFile(defaultFile), shipped);
    EXPECT_EQ(Link().GetFeeFileTitle(), u"B标"_s);
}

TEST_F(FeeRateFile, FailedWriteIsReportedAndMadeUpLater)
{
    const QString path = LinkedPath();
    const int revision = ReadDataFileHeader(path).Revision();
    TypeRate(1, u"Value101", u"2"_s);
    {
        // Failing on this one target leaves the replacement of other files undisturbed.
        const ReplaceObserver failing([&](ReplaceStep, const QString& target, const QString&) {
            if (SamePath(target, path))
                throw FileError(u"磁盘已满"_s);
        });
        ExpectWarning(u"保存文件出错"_s);
        EXPECT_FALSE(Project().BaseData().Save());
    }
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(ReadDataFileHeader(path).Revision(), revision);

    Save();
    EXPECT_FALSE(Project().IsModified());
    // The failed attempt used up no revision: two attempts raise it by one.
    EXPECT_EQ(ReadDataFileHeader(path).Revision(), revision + 1);
}

TEST_F(FeeRateFile, ProjectOutlivesItsFile)
{
    TypeRate(1, u"Value101", u"2"_s);
    Save();
    ASSERT_TRUE(QFile::remove(LinkedPath()));
    ExpectHint(u"找不到费率文件[A标]，请重新选择费率文件。"_s);
    Reopen();
    // The 2 % typed before the file was removed now comes from the project itself.
    EXPECT_DOUBLE_EQ(Rates().GetRate(RateType::Winter, 1), 0.02);
    Save();

    ExpectError(u"无法打开费率文件"_s);
    EXPECT_FALSE(Link().OpenFeeRateFile(Project().BaseData().FileName()));
    // Exporting writes the rates to a file without linking the project to it; the link is made by
    // the opening below.
    ASSERT_TRUE(Link().ExportFeeRateFile(HomePath(u"补.zvf"_s)));
    EXPECT_FALSE(Link().IsLinked());
    ASSERT_TRUE(Link().OpenFeeRateFile(HomePath(u"补.zvf"_s)));
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 2);
}

TEST_F(FeeRateFile, ExportedRatesArriveWithFourDecimals)
{
    const QString linked = LinkedPath();
    const QString exported = HomePath(u"山区.zvf"_s);
    Kind(1).SetValue101(0.123456);
    ASSERT_TRUE(Link().ExportFeeRateFile(exported));
    EXPECT_EQ(LinkedPath(), linked);
    EXPECT_TRUE(Link().ExportFeeRateFile(linked));
    EXPECT_EQ(GetTitleFromFile(linked), u"A标"_s);
    ExpectError(u"导出费率文件出现错误。"_s);
    // This path treats an existing file as a folder, so it cannot be written.
    EXPECT_FALSE(Link().ExportFeeRateFile(exported + u"/x.zvf"_s));

    NewProject(ProjectType::Final, u"B标"_s);
    ASSERT_TRUE(Link().OpenFeeRateFile(exported));
    EXPECT_EQ(Link().GetFeeFileTitle(), u"山区"_s);
    // 0.123456 was set directly on the record, past the rounding of typed input, and arrives as
    // 0.1235.
    EXPECT_DOUBLE_EQ(Kind(1).Value101(), 0.1235);
}

TEST_F(FeeRateFile, OldFileLosesItsSinglePrecisionNoise)
{
    const QString old = HomePath(u"旧.zvf"_s);
    // 1.23F widened to double is about 1.230000019, which EXPECT_DOUBLE_EQ tells apart from 1.23.
    // The check below reads the library's own record.
    Kind(1).SetValue101(1.23F);
    ASSERT_TRUE(Link().ExportFeeRateFile(old));
    UpdateDataFileHeader(old, [](TKvFileHeader& header) { header.SetFileVersion(u"10.0.1.2"_s); });
    ASSERT_TRUE(Link().OpenFeeRateFile(old));
    EXPECT_DOUBLE_EQ(Link().FeeRateFile()->lmsFees().GetRecord(0)->Value101(), 1.23);
}

} // namespace
} // namespace kovalt
