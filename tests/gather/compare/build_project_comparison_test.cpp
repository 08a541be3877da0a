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
        NewProject(ProjectType::BudgetEstimate, u"概算"_s);
        AddFigured(u"10201"_s, {.total = 52000, .quantity = 100});
        NewProject(ProjectType::Budget, u"预算"_s);
        AddFigured(u"10201"_s, {.total = 50000, .quantity = 100});
        m_resources = std::make_unique<TKvProjGLJGather>(GetWorkspace().Catalogue());
    }

    ComparedBuildProject Stage(ProjectType type)
    {
        ComparedBuildProject stage{.id = BuildProjectID(), .name = u"示范路"_s};
        for (const TProjChapterSum& section : AllSections()) {
            if (section.projectType == type)
                stage.sections.push_back(section);
        }
        return stage;
    }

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
    EXPECT_EQ(Name(u"CompareName"_s), u"本阶段施工图预算"_s);
    EXPECT_EQ(Name(u"SourceName"_s), u"上阶段设计概算"_s);
}

TEST_F(StageComparison, AFailedGatherLeavesNoSheetOfAnEarlierComparison)
{
    ASSERT_TRUE(RunBuildProjectComparison(Module(), *m_resources, CompareReportKind::BuildProjectBills,
                                          GatherKind::Whole, Stage(ProjectType::Budget), Stage(ProjectType::Budget)));
    EXPECT_GT(Module().CompareModule().Compare().RowCount(), 0);
    ComparedBuildProject missing = Stage(ProjectType::Budget);
    missing.id = -1;
    EXPECT_FALSE(RunBuildProjectComparison(Module(), *m_resources, CompareReportKind::BuildProjectBills,
                                           GatherKind::Whole, missing, Stage(ProjectType::Budget)));
    EXPECT_EQ(Module().CompareModule().Compare().RowCount(), 0);
    EXPECT_EQ(Module().CompareModule().ProjNames().RowCount(), 0);
}

TEST_F(StageComparison, TheApprovedEstimateIsGatheredToTheProjectSectionsButTheLevelStays)
{
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    const int section = GetWorkspace().Catalogue().FindProjectByFileName(Project().BaseData().FileName())->ID();
    EXPECT_TRUE(
        RunApprovedBudgetComparison(Module(), Stage(ProjectType::BudgetEstimate), Stage(ProjectType::Budget), section));
    EXPECT_EQ(GetConfigInfo().GetGatherLevel(), static_cast<int>(GatherLevel::Lowest));
    EXPECT_GT(Module().CompareModule().MultiCompare().RowCount(), 0);
}

// Two sections of one road set against each other as two build projects would be: a sub-item's code is relative to
// its item, and the submitted section writes 203-1-a in full.
TEST_F(GatherFixture, AGatheredComparisonPairsSubItemsByTheirFullCodes)
{
    constexpr int kChapter200 = 52;
    const auto addSubItem = [&](const QString& item, const QString& code, const QString& name, Figures figures) {
        const int parent = AddBill({.code = item, .name = u"清单"_s + item, .parentId = kChapter200}).ID();
        SetFigures(AddBill({.code = code, .name = name, .units = u"m3"_s, .parentId = parent}), figures);
    };
    NewProject(ProjectType::Bills, u"审核"_s);
    addSubItem(u"203-1"_s, u"-a"_s, u"挖土方"_s, {150000, 12000});
    addSubItem(u"204-1"_s, u"-a"_s, u"利用土方"_s, {98000, 10000});
    Project().BaseData().FlushData();
    NewProject(ProjectType::Bills, u"原报"_s);
    addSubItem(u"203-1"_s, u"203-1-a"_s, u"挖土方"_s, {156250, 12500});
    addSubItem(u"204-1"_s, u"-a"_s, u"利用土方"_s, {105840, 10800});
    Project().BaseData().FlushData();
    const SectionList sections = AllSections();
    const auto side = [&](const QString& name) {
        ComparedBuildProject project{.id = BuildProjectID(), .name = name};
        std::ranges::copy_if(sections, std::back_inserter(project.sections),
                             [&](const TProjChapterSum& section) { return section.name == name; });
        return project;
    };

    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    TKvProjGLJGather resources(GetWorkspace().Catalogue());
    ASSERT_TRUE(RunBuildProjectComparison(Module(), resources, CompareReportKind::BuildProjectBills, GatherKind::Whole,
                                          side(u"审核"_s), side(u"原报"_s)));
    GatherTable& sheet = Module().CompareModule().Compare();
    std::multimap<QString, TlmDataRecord*> byName;
    for (TlmDataRecord* row : sheet.Rows())
        byName.emplace(sheet.Text(*row, u"Name"_s), row);
    ASSERT_EQ(byName.count(u"挖土方"_s), 1u);
    const TlmDataRecord& excavation = *byName.find(u"挖土方"_s)->second;
    EXPECT_EQ(sheet.Number(excavation, u"SourcePrice"_s), 156250);
    EXPECT_EQ(sheet.Number(excavation, u"ComparePrice"_s), 150000);
    EXPECT_EQ(sheet.Number(excavation, u"DifferPrice"_s), -6250);
    ASSERT_EQ(byName.count(u"利用土方"_s), 1u);
    EXPECT_EQ(sheet.Text(*byName.find(u"利用土方"_s)->second, u"FullCode"_s), u"204-1-a"_s);
}

} // namespace
} // namespace kovalt
