/*
 * Checks the shipped example as a user first meets it, starting from a seeded user folder and a
 * newly opened workspace. The sections must open unmodified, with totals that a calculation
 * confirms, and a profit rate too large to work out must leave the budget unchanged. A second
 * start in the same folder must keep what the user has added.
 */
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "projects/management/project_settings.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class Example : public HomeFixture
{
protected:
    static std::unique_ptr<Workspace> Start()
    {
        SeedUserFolder();
        // Has to come before the workspace is made, which then finds the example in its catalogue.
        ListExampleAtFirstStart();
        return std::make_unique<Workspace>();
    }

    static std::vector<Currency> Totals(const TKvProject& project)
    {
        std::vector<Currency> totals;
        for (const TKvBillsItem* bill : project.BillsTree().Nodes())
            totals.push_back(bill->Record().TotalPrice());
        return totals;
    }
};

TEST_F(Example, BothSectionsOpenPricedAndCalculatingChangesNoTotal)
{
    const auto workspace = Start();
    const auto* road = workspace->Catalogue().FindBuildProjectByName(u"示例公路"_s);
    ASSERT_TRUE(road);
    const auto sections = workspace->Catalogue().ListSectionSums(road->ID());
    ASSERT_EQ(sections.size(), 3U);
    EXPECT_EQ(sections[0].fileName, HomePath(u"例题/示例公路/示例清单标段.zvp"_s));
    EXPECT_EQ(sections[1].projectType, ProjectType::Budget);

    for (const TProjChapterSum& section : sections) {
        SCOPED_TRACE(section.name.toStdString());
        TKvProject* project = workspace->OpenProject(section.fileName);
        ASSERT_TRUE(project);
        EXPECT_EQ(project->BaseData().BuildProjectID(), road->ID());
        EXPECT_FALSE(project->IsModified());
        const std::vector<Currency> shipped = Totals(*project);
        // Guards the comparison below, which would prove little if most totals were zero.
        EXPECT_GT(std::ranges::count_if(shipped, [](Currency total) { return total > 0_yuan; }), 60);

        workspace->Calculate(*project);
        // The shipped figures must equal what the program works out today, to the last digit.
        EXPECT_EQ(Totals(*project), shipped);
        EXPECT_TRUE(workspace->Save(*project));
    }
}

// The profit rate is a fee rate, which the history does not hold. At 9,999,999,999 % the profits of the sample budget
// pass what any amount holds, after the rations have been worked out: the rate goes back, and every figure with it.
TEST_F(Example, AProfitRateThatNoAmountHoldsLeavesTheBudgetAsItWas)
{
    const auto workspace = Start();
    const auto* road = workspace->Catalogue().FindBuildProjectByName(u"示例公路"_s);
    ASSERT_TRUE(road);
    const auto sections = workspace->Catalogue().ListSectionSums(road->ID());
    ASSERT_EQ(sections.size(), 3U);
    TKvProject* project = workspace->OpenProject(sections[1].fileName);
    ASSERT_TRUE(project);
    // Makes the new rate take effect at once, so that the failure arises inside ApplyTo and not at
    // a later calculation.
    project->SetRealTimeCalc(true);
    const std::vector<Currency> shipped = Totals(*project);
    const double rate = project->FeeRates().GetRate(RateType::Profit);

    // Starts from the project's own settings, so that the profit is the one figure that differs.
    ProjectSettings settings = ProjectSettings::Of(*project);
    settings.figures[Figure::Profit] = u"9999999999"_s;
    EXPECT_THROW(settings.ApplyTo(*project), ArithmeticError);

    EXPECT_DOUBLE_EQ(project->FeeRates().GetRate(RateType::Profit), rate);
    // Compares each bill, because a calculation that stopped halfway could leave some totals new
    // and others old.
    EXPECT_EQ(Totals(*project), shipped);
}

TEST_F(Example, ALaterStartKeepsTheUsersProjects)
{
    // The workspace is a temporary and is gone at the end of this statement, so the next line is a
    // real second start on the same folder.
    Start()->Catalogue().FindOrCreateBuildProject(u"示范路"_s);
    EXPECT_TRUE(Start()->Catalogue().FindBuildProjectByName(u"示范路"_s));
}

} // namespace
} // namespace kovalt
