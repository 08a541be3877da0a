/*
 * Adds rations to the current bill by their library codes and checks their number, order, fee kind
 * and undo step. The tests make a bill current and choose a page before the call, since the page
 * decides whether rations are taken at all. AddFairyRations returns how many it added.
 */
#include "data/history/operation_manager.h"
#include "model/bills/page/fairy_rations.h"
#include "model/ration_fixture.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"

namespace kovalt {
namespace {

using FairyRations = RationProject;

TEST_F(FairyRations, AreAddedInRowOrderInOneStep)
{
    Earthwork().MakeCurrent();
    Project().SetActiveView(ProjectPage::Bills);
    const int steps = Project().OpManager().UndoCount();
    // The repeated 10101002 is not merged: three codes give three rations, in the order given, and
    // one undo removes them together.
    EXPECT_EQ(AddFairyRations(Project(), {u"10101002"_s, u"10101001"_s, u"10101002"_s}, 3), 3);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps + 1);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"生成定额");
    QStringList codes;
    for (const TKvRationRecord& ration : Rations().ListBillRations(Earthwork().ID())) {
        codes << ration.Code();
        // The user's choice stands over the fee kind that the library names.
        EXPECT_EQ(ration.GetFeeKind(), 3) << ration.Code().toStdString();
    }
    EXPECT_EQ(codes, (QStringList{u"1-1-1-2"_s, u"1-1-1-1"_s, u"1-1-1-2"_s}));
    Undo();
    EXPECT_TRUE(Rations().ListBillRations(Earthwork().ID()).empty());
}

TEST_F(FairyRations, WithoutAChoiceTheyTakeFeeKind0)
{
    Earthwork().MakeCurrent();
    Project().SetActiveView(ProjectPage::Bills);
    EXPECT_EQ(AddFairyRations(Project(), {u"10101001"_s}, 0), 1);
    EXPECT_EQ(Rations().ListBillRations(Earthwork().ID()).begin()->GetFeeKind(), 0);
}

TEST_F(FairyRations, OnlyTheBillsAndApportionmentPagesTakeThem)
{
    Earthwork().MakeCurrent();
    Project().SetActiveView(ProjectPage::Resources);
    EXPECT_EQ(AddFairyRations(Project(), {u"10101001"_s}, 0), 0);
    EXPECT_TRUE(Rations().ListBillRations(Earthwork().ID()).empty());
}

} // namespace
} // namespace kovalt
