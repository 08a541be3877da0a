#include "gather/compare/build_project_comparison.h"

#include "foundation/settings/config_info.h"
#include "gather/gather_fixture.h"
#include "gather/resource_gather.h"
#include "model/project/project_base_data.h"
#include "projects/catalogue/manage_projects.h"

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

} // namespace
} // namespace kovalt
