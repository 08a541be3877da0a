// The amounts that the project manager shows for a section that is open in front of it.

#include "views/manager/manager_fixture.h"

namespace kovalt {
namespace {

using ManagerTotals = ManagerFixture;

// The manager shows what the section holds now, whether an edit, its undo or its redo brought it there: the total, the
// base of the progressive fees (定额建安费, which a bills section takes from its chapters) and the construction
// project's total.
TEST_F(ManagerTotals, FollowTheOpenSectionThroughUndoAndRedo)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    AddBill(u"998"_s, 500_yuan);
    AddBill(u"999"_s, 300_yuan);
    const auto shownAfter = [&](QStringView command) {
        MainWindow().ShowProject(section);
        Run(command);
        return QStringList{Shown(u"示范路\\A标"_s, u"BudgetCost"), Shown(u"示范路\\A标"_s, u"RationBuildingFee"),
                           Shown(u"示范路"_s, u"BudgetCost")};
    };
    const QStringList withOne{u"500"_s, u"500"_s, u"500"_s};
    const QStringList withBoth{u"800"_s, u"800"_s, u"800"_s};
    EXPECT_EQ(shownAfter(u"actnUndo"), withOne);
    EXPECT_EQ(shownAfter(u"actnRedo"), withBoth);
    EXPECT_EQ(shownAfter(u"actnUndo"), withOne);
}

} // namespace
} // namespace kovalt
