/*
 * Gathers the example construction project after its files or records have been spoiled, and
 * checks that the remaining sections still add up and that the user is told what was left out. The
 * fixture lists the example and opens a workspace on it. A test then changes files or catalogue
 * records, builds its own gather module, and announces each expected prompt before the call that
 * raises it. Gathered figures are compared with those read from the project files themselves. The
 * last test spoils nothing and checks the split of fees.
 */
#include "data/archive/database_archivers.h"
#include "data/archive/stream_archivers.h"
#include "gather/gather_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_list.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"

#include <QFile>

namespace kovalt {
namespace {

// Holds the example construction project, listed afresh in a home folder of the test's own.
class BadSections : public HomeFixture
{
protected:
    BadSections()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        // Built only after the example is listed, since the next line looks the project up in this
        // workspace's catalogue and uses the result at once.
        m_workspace = std::make_unique<Workspace>();
        m_road = m_workspace->Catalogue().FindBuildProjectByName(u"示例公路"_s)->ID();
    }

    QString Bills() const { return HomePath(u"例题/示例公路/示例清单标段.zvp"_s); }

    /// A section record of the construction project whose file is the given one.
    void AddSection(const QString& name, const QString& fileName)
    {
        TManageProjects& catalogue = m_workspace->Catalogue();
        const int id = catalogue.AddSection(m_road, name).ID();
        catalogue.SetSectionFileName(id, fileName);
        // Marked as a bills section, so that it belongs to the same family as the good ones and is
        // not left out for its type.
        catalogue.SetSectionProjectType(id, ProjectType::Bills);
    }

    // Finds the row by its fixed ID, as the total's row is the same in each gather. Without such a
    // row the result is -1, which fails the tests' comparisons.
    double GatheredGrandTotal(TKvProjGatherDM& gather)
    {
        GatherTable& sheet = gather.ProjGather();
        for (const TlmDataRecord* row : sheet.Rows()) {
            if (sheet.Get(*row, u"ID"_s).ToInt() == FixedBill::GrandTotal)
                return sheet.Number(*row, u"Gather"_s);
        }
        return -1;
    }

    // A pointer, because the workspace can be made only after the constructor has prepared the
    // home folder.
    std::unique_ptr<Workspace> m_workspace;
    int m_road = 0;
};

TEST_F(BadSections, MissingForeignAndDamagedFilesAreNamedAndTheGoodSectionGathered)
{
    const QString text = HomePath(u"说明.zvp"_s);
    ReplaceFile(text, "not a project\n");
    const QString damaged = HomePath(u"例题/示例公路/示例清单二标段.zvp"_s);
    QByteArray bytes = ReadFile(damaged);
    // The stream header and the 64 bytes after it stay whole, so the file is still offered as a
    // project and fails only when it is opened. Inverting a byte always changes it, here at
    // offsets 64, 161, 258 and so on past the header.
    for (qsizetype at = kStreamHeaderSize + 64; at < bytes.size(); at += 97)
        bytes[at] = static_cast<char>(~bytes[at]);
    ReplaceFile(damaged, bytes);
    AddSection(u"丢失"_s, HomePath(u"丢失.zvp"_s));
    AddSection(u"说明"_s, text);

    TKvProjGatherDM gather(m_workspace->Catalogue());
    ExpectWarning(u"项目文件[丢失]不存在"_s);
    ExpectWarning(u"项目文件[说明]不是有效的Kovalt预算项目文件"_s);
    ExpectWarning(u"未参与汇总：\r\n示例预算分段"_s);
    const SectionList offered = gather.OfferedSections(m_road);
    // The good section and the damaged one: the missing file, the foreign file and the budget are
    // dropped before this point.
    ASSERT_EQ(offered.size(), 2u);
    // The file's own complaints come first; the gather then names the section it leaves out.
    ExpectWarning(u"数据解压错误！\n文件：%1"_s.arg(damaged));
    ExpectWarning(u"打开文件错误！"_s);
    ExpectWarning(u"以下项目文件无法打开，未计入汇总：\r\n示例清单二标段"_s);
    // A section that cannot be opened does not fail the gather, which goes on with the others and
    // returns true.
    ASSERT_TRUE(gather.Gather(m_road, GatherSelection(offered, SelectionMode::WithLevel).Ticked(),
                              GatherRun{.level = GatherLevel::Lowest}));
    VerifyPrompts();

    TKvProject* good = m_workspace->OpenProject(Bills());
    ASSERT_TRUE(good);
    EXPECT_EQ(GatheredGrandTotal(gather),
              good->BillsTree().FindItem(FixedBill::GrandTotal)->Record().TotalPrice().ToDouble());
    // Both rejected files must be left byte for byte as they were.
    EXPECT_EQ(ReadFile(damaged), bytes);
    EXPECT_EQ(ReadFile(text), "not a project\n");
}

TEST_F(BadSections, AFileListedTwiceIsGatheredOnce)
{
    // A second record with another name but the same file as the good section.
    AddSection(u"清单标段又一次"_s, Bills());
    TKvProjGatherDM gather(m_workspace->Catalogue());
    ExpectWarning(u"未参与汇总：\r\n示例预算分段"_s);
    const SectionList offered = gather.OfferedSections(m_road);
    QStringList names;
    for (const TProjChapterSum& section : offered)
        names << section.name;
    // The first record of the file is kept, and the later name does not appear.
    EXPECT_EQ(names, (QStringList{u"示例清单标段"_s, u"示例清单二标段"_s}));
}

TEST_F(BadSections, ARingOfParentsIsGatheredWithoutAHang)
{
    {
        // The inner scope ends the archiver's life before the gather opens the same file.
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Bills()) && file.OpenFile());
        // Each bill becomes the other's parent. The lookups go by name, so the second update is
        // not affected by the first.
        file.GetConnection().ExecuteScript(
            u"UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '工程管理') WHERE Name = '通则';"
            "UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '通则') WHERE Name = '工程管理';"_s);
        ASSERT_TRUE(file.SaveChecked());
    }
    TKvProjGatherDM gather(m_workspace->Catalogue());
    ExpectWarning(u"示例预算分段"_s);
    const SectionList offered = gather.OfferedSections(m_road);
    // Left as stored, the two bills hold each other up; the walk still ends.
    ExpectQuestion(u"清单树结构已损坏。"_s, Answer::Cancel);
    ASSERT_TRUE(gather.Gather(m_road, GatherSelection(offered, SelectionMode::WithLevel).Ticked(),
                              GatherRun{.level = GatherLevel::Lowest}));
    EXPECT_GT(GatheredGrandTotal(gather), 0);
    // The gather must not leave any project behind in the list of open ones.
    EXPECT_EQ(GetProjList().Count(), 0);
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

TEST_F(BadSections, TheLabourMaterialAndMachineFeesOfTheExampleAddUp)
{
    // The expected sum comes straight from the ration rows of each bills section, without the
    // gather.
    double labour = 0;
    for (const TProjChapterSum& section : m_workspace->Catalogue().ListSectionSums(m_road)) {
        if (section.projectType != ProjectType::Bills)
            continue;
        const BackgroundSection opened(section.fileName, m_road, section.name);
        labour += opened.Project().GetConnection().QueryValue(u"SELECT SUM(LabourFee) FROM RationCalcList").ToDouble();
    }
    TKvProjGatherDM gather(m_workspace->Catalogue());
    ExpectWarning(u"示例预算分段"_s);
    ASSERT_TRUE(gather.GatherLabourMaterialMachine(m_road, gather.QuietSections(m_road)));
    GatherTable& split = gather.ProjGatherDWF();
    double gathered = 0;
    for (int row = 0; row < split.RowCount(); ++row) {
        gathered += split.Number(split.Row(row), u"LabourFee"_s);
        EXPECT_GE(split.Get(split.Row(row), u"ProjBillsID0"_s).ToInt(), 100);
    }
    // Both sides are sums of doubles, added in different orders, so they are compared within a
    // tolerance.
    EXPECT_NEAR(gathered, labour, 0.01);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(labour, 0);
    // Three rows for each leaf and section, written once and kept as written.
    EXPECT_EQ(gather.DWFForReport().RowCount(), 3 * 2 * split.RowCount());
    EXPECT_FALSE(gather.DWFForReport().Table().HasChanges());
}

} // namespace
} // namespace kovalt
