// The amounts that the project manager shows for a section that is open in front of it.

#include "views/manager/manager_fixture.h"

namespace kovalt {
namespace {

using ManagerTotals = ManagerFixture;

// The manager shows what the section holds now, whether an edit, its undo or its redo brought it there.
TEST_F(ManagerTotals, FollowTheOpenSectionThroughUndoAndRedo)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    AddBill(u"998"_s, 500_yuan);
    AddBill(u"999"_s, 300_yuan);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"800"_s);

    const auto shownAfter = [&](QStringView command) {
        MainWindow().ShowProject(section);
        Run(command);
        return std::pair(Shown(u"示范路\\A标"_s, u"BudgetCost"), Shown(u"示范路"_s, u"BudgetCost"));
    };
    EXPECT_EQ(shownAfter(u"actnUndo"), std::pair(u"500"_s, u"500"_s));
    EXPECT_EQ(shownAfter(u"actnRedo"), std::pair(u"800"_s, u"800"_s));
}

} // namespace
} // namespace kovalt
