/*
 * Gathers the sections of two sides and compares them, then checks the rows that the comparison
 * leaves. Both fixtures create their sections in one build project and pick those of a side from
 * AllSections, one by project type and the other by section name. The resulting
 * ComparedBuildProject values go to RunBuildProjectComparison or RunApprovedBudgetComparison,
 * which return whether the run succeeded and put their rows in the sheets of
 * Module().CompareModule(). The tests read these sheets by column name, so a run has to succeed
 * before its rows mean anything.
 */
#include "gather/compare/build_project_comparison.h"

#include "foundation/settings/config_info.h"
#include "gather/compare/project_compare.h"
#include "gather/gather_fixture.h"
#include "gather/resource_gather.h"
#include "model/bills/bills_item.h"
#include "model/project/project_base_data.h"
#include "projects/catalogue/manage_projects.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace kovalt {
namespace {

/// A budget and an estimate of one road, each with one bill, as two design stages.
class StageComparison : public GatherFixture
{
protected:
    void SetUp() override
    {
        // AddFigured takes no project: the bill goes to the section created just before it, so
        // each NewProject must directly precede its own bills. The budget comes last and is
        // therefore what Project() refers to in the tests.
        NewProject(ProjectType::BudgetEstimate, u"概算"_s);
        AddFigured(u"10201"_s, {.total = 52000, .quantity = 100});
        NewProject(ProjectType::Budget, u"预算"_s);
        AddFigured(u"10201"_s, {.total = 50000, .quantity = 100});
        m_resources = std::make_unique<TKvProjGLJGather>(GetWorkspace().Catalogue());
    }

    ComparedBuildProject Stage(ProjectType type)
    {
        // Both stages carry the same build project ID and name, so the section list is all that
        // tells them apart.
        ComparedBuildProject stage{.id = BuildProjectID(), .name = u"示范路"_s};
        for (const TProjChapterSum& section : AllSections()) {
            if (section.projectType == type)
                stage.sections.push_back(section);
        }
        return stage;
    }

    // Reads the first row of the names sheet, so it needs a comparison that has succeeded.
    QString Name(const QString& column)
    {
        return Module().CompareModule().ProjNames().Text(Module().CompareModule().ProjNames().Row(0), column);
    }

    std::unique_ptr<TKvProjGLJGather> m_resources;
};

TEST_F(StageComparison, TheSidesAreNamedByTheirStages)
{
    // In the picker this stage is on the left, where a comparison of files has the submitted one.
    ASSERT_TRUE(RunBuildProjectComparison(Module(), *m_resources, CompareReportKind::Stages, GatherKind::Whole,
                                          Stage(ProjectType::BudgetEstimate), Stage(ProjectType::Budget)));
    // The estimate is the first argument and still becomes the source, while for BuildProjectBills
    // the first argument fills the Compare columns. The labels come from the stages, not from the
    // name 示范路 that both sides were given.
    EXPECT_EQ(Name(u"CompareName"_s), u"本阶段施工图预算"_s);
    EXPECT_EQ(Name(u"SourceName"_s), u"上阶段设计概算"_s);
}

TEST_F(StageComparison, AFailedGatherLeavesNoSheetOfAnEarlierComparison)
{
    // The budget is compared with itself merely to fill the sheet; without rows here the zero
    // counts after the failure would show nothing.
    ASSERT_TRUE(RunBuildProjectComparison(Module(), *m_resources, CompareReportKind::BuildProjectBills,
                                          GatherKind::Whole, Stage(ProjectType::Budget), Stage(ProjectType::Budget)));
    EXPECT_GT(Module().CompareModule().Compare().RowCount(), 0);
    ComparedBuildProject missing = Stage(ProjectType::Budget);
    // The sections stay valid and only the ID matches no build project, which is enough to make
    // the run return false.
    missing.id = -1;
    EXPECT_FALSE(RunBuildProjectComparison(Module(), *m_resources, CompareReportKind::BuildProjectBills,
                                           GatherKind::Whole, missing, Stage(ProjectType::Budget)));
    EXPECT_EQ(Module().CompareModule().Compare().RowCount(), 0);
    EXPECT_EQ(Module().CompareModule().ProjNames().RowCount(), 0);
}

TEST_F(StageComparison, TheApprovedEstimateIsGatheredToTheProjectSectionsButTheLevelStays)
{
    // The level is set to a known value first, so that a run which gathers at another level and
    // does not put the setting back shows up below.
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    // The catalogue ID of the current section, the budget created last in SetUp, found through its
    // file name.
    const int section = GetWorkspace().Catalogue().FindProjectByFileName(Project().BaseData().FileName())->ID();
    EXPECT_TRUE(
        RunApprovedBudgetComparison(Module(), Stage(ProjectType::BudgetEstimate), Stage(ProjectType::Budget), section));
    EXPECT_EQ(GetConfigInfo().GetGatherLevel(), static_cast<int>(GatherLevel::Lowest));
    EXPECT_GT(Module().CompareModule().MultiCompare().RowCount(), 0);
}

/// Two sections of one road set against each other as two build projects would be: a sub-item's code is relative to
/// its item, and the submitted section writes 203-1-a in full. Both sub-items of a side are named 挖土方.
class TwoGatheredSides : public GatherFixture
{
protected:
    void SetUp() override
    {
        // Unit prices agree on both sides (150000 / 12000 = 156250 / 12500 = 12.5 and 98000 /
        // 10000 = 105840 / 10800 = 9.8), so the differences in total come from the quantities
        // alone.
        NewProject(ProjectType::Bills, u"审核"_s);
        AddSubItem(u"203-1"_s, u"-a"_s, {150000, 12000});
        AddSubItem(u"204-1"_s, u"-a"_s, {98000, 10000});
        // The next NewProject changes what Project() refers to, so each section is flushed while
        // it is still the current one.
        Project().BaseData().FlushData();
        NewProject(ProjectType::Bills, u"原报"_s);
        AddSubItem(u"203-1"_s, u"203-1-a"_s, {156250, 12500});
        AddSubItem(u"204-1"_s, u"-a"_s, {105840, 10800});
        Project().BaseData().FlushData();
        // The tests look for rows of the sub-items, the deepest bills added here, so the gather
        // has to go down to the lowest level.
        GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    }

    bool Compare(CompareReportKind kind)
    {
        TKvProjGLJGather resources(GetWorkspace().Catalogue());
        // The audited side goes first and fills the Compare columns; the submitted side fills the
        // Source columns.
        return RunBuildProjectComparison(Module(), resources, kind, GatherKind::Whole, Side(u"审核"_s),
                                         Side(u"原报"_s));
    }

private:
    void AddSubItem(const QString& item, const QString& code, Figures figures)
    {
        constexpr int kChapter200 = 52;
        // The item gets no figures of its own; they sit on the sub-item alone, which needs the
        // item's ID as its parent.
        const int parent = AddBill({.code = item, .name = u"清单"_s + item, .parentId = kChapter200}).ID();
        SetFigures(AddBill({.code = code, .name = u"挖土方"_s, .units = u"m3"_s, .parentId = parent}), figures);
    }

    ComparedBuildProject Side(const QString& name)
    {
        // The two sides share the ID here too, so the section names must differ for the filter to
        // separate them.
        ComparedBuildProject project{.id = BuildProjectID(), .name = name};
        std::ranges::copy_if(AllSections(), std::back_inserter(project.sections),
                             [&](const TProjChapterSum& section) { return section.name == name; });
        return project;
    }
};

TEST_F(TwoGatheredSides, TheBillsComparisonPairsSubItemsByTheirFullCodes)
{
    ASSERT_TRUE(Compare(CompareReportKind::BuildProjectBills));
    GatherTable& sheet = Module().CompareModule().Compare();
    std::map<QString, TlmDataRecord*> byCode;
    for (TlmDataRecord* row : sheet.Rows()) {
        // The items are named 清单 plus their code, so this keeps the sub-items only. Their shared
        // name cannot tell them apart, which leaves the full code as the key.
        if (sheet.Text(*row, u"Name"_s) == u"挖土方"_s)
            byCode.emplace(sheet.Text(*row, u"FullCode"_s), row);
    }
    // Two keys mean that -a under 203-1 and the written-out 203-1-a ended up as the same code; a
    // code joined differently on one side would add a third.
    ASSERT_EQ(byCode.size(), 2u);
    ASSERT_TRUE(byCode.contains(u"203-1-a"_s));
    const TlmDataRecord& excavation = *byCode[u"203-1-a"_s];
    EXPECT_EQ(sheet.Number(excavation, u"SourcePrice"_s), 156250);
    EXPECT_EQ(sheet.Number(excavation, u"ComparePrice"_s), 150000);
    // Differences are audited minus submitted: 150000 - 156250 = -6250.
    EXPECT_EQ(sheet.Number(excavation, u"DifferPrice"_s), -6250);
    ASSERT_TRUE(byCode.contains(u"204-1-a"_s));
    EXPECT_EQ(sheet.Number(*byCode[u"204-1-a"_s], u"SourcePrice"_s), 105840);
}

// The quantity sheet of two gathers lists each sub-item under its full code with the quantities of its own code on
// both sides, not the two 挖土方 of a side added together.
TEST_F(TwoGatheredSides, TheQuantitySheetPairsSubItemsByTheirFullCodes)
{
    ASSERT_TRUE(Compare(CompareReportKind::BuildProjectBillsQuantity));
    GatherTable& sheet = Module().CompareModule().BillsQuantity();
    // A multimap keeps several rows of one code, so sides that failed to pair are counted instead
    // of being dropped.
    std::multimap<QString, TlmDataRecord*> byCode;
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Text(*row, u"Name"_s) == u"挖土方"_s)
            byCode.emplace(sheet.Text(*row, u"B_Code"_s), row);
    }
    struct Expected
    {
        QString code;
        double compareQuantity, compareTotal, sourceQuantity, sourceTotal, quantityDifference, totalDifference;
    };
    // The audited figures come first, then the submitted ones. For 203-1-a the differences are
    // 12000 - 12500 = -500 and 150000 - 156250 = -6250; one row for both 挖土方 would show the sum of
    // 12000 and 10000 instead.
    const Expected expected[] = {{u"203-1-a"_s, 12000, 150000, 12500, 156250, -500, -6250},
                                 {u"204-1-a"_s, 10000, 98000, 10800, 105840, -800, -7840}};
    EXPECT_EQ(byCode.size(), std::size(expected));
    for (const Expected& bill : expected) {
        SCOPED_TRACE(bill.code.toStdString());
        // This has to stop the test on a mismatch, because the next statement dereferences the
        // result of find.
        ASSERT_EQ(byCode.count(bill.code), 1u);
        const TlmDataRecord& row = *byCode.find(bill.code)->second;
        EXPECT_EQ(sheet.Number(row, u"CompareQuantity"_s), bill.compareQuantity);
        EXPECT_EQ(sheet.Number(row, u"CompareTotalPrice"_s), bill.compareTotal);
        EXPECT_EQ(sheet.Number(row, u"SourceQuantity"_s), bill.sourceQuantity);
        EXPECT_EQ(sheet.Number(row, u"SourceTotalPrice"_s), bill.sourceTotal);
        EXPECT_EQ(sheet.Number(row, u"DifferentQuantity"_s), bill.quantityDifference);
        EXPECT_EQ(sheet.Number(row, u"DifferentTotalPrice"_s), bill.totalDifference);
    }
}

} // namespace
} // namespace kovalt
