/*
 * Checks which sections are offered as ticked for a gather and that a confirmed choice lasts.
 * Confirm() keeps the ticks, the level and the base; a fresh list of sections and the settings
 * then show what was kept.
 */
#include "foundation/settings/config_info.h"
#include "gather_fixture.h"

namespace kovalt {
namespace {

class Selection : public GatherFixture
{
protected:
    void SetUp() override
    {
        for (const QString& title : {u"A标"_s, u"B标"_s, u"C标"_s})
            NewProject(ProjectType::Bills, title);
    }
};

TEST_F(Selection, WithNothingTickedEverySectionIsOffered)
{
    const GatherSelection selection(AllSections(), SelectionMode::WithLevel);
    EXPECT_EQ(selection.Ticked().size(), 3u);
}

TEST_F(Selection, TheTicksAndTheLevelAreKeptForTheNextTime)
{
    GatherSelection selection(AllSections(), SelectionMode::WithBasePrice);
    selection.SetTicked(0, false);
    EXPECT_EQ(selection.TickedNames(), (QStringList{u"B标"_s, u"C标"_s}));
    // The base counts among the ticked sections: the second of them is C标.
    selection.Confirm(GetWorkspace().Catalogue(), GatherLevel::Jie, 1);
    EXPECT_EQ(selection.Base(), 1);
    EXPECT_EQ(GetConfigInfo().GetGatherLevel(), 2);

    // Fetched anew, so the ticks come from what Confirm() stored and not from the selection
    // object.
    const SectionList again = AllSections();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_FALSE(again[0].selected);
    EXPECT_TRUE(again[1].selected && again[2].selected);
    // The two sections left ticked are used here without a selection object.
    EXPECT_EQ(Module().QuietSections(BuildProjectID()).size(), 2u);
}

} // namespace
} // namespace kovalt
