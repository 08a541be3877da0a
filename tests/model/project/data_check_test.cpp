/*
 * Damages a project on purpose and follows the check through finding, clearing and undoing.
 * Check() fills three lists: rations without a bill, lines without a ration, and resources that
 * nothing uses. Clear() asks before it deletes what they hold, and the lists are compared again
 * after another Check().
 */
#include "model/project/data_check.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "model/rations/glj_data.h"
#include "model/resources/resource_fixture.h"

namespace kovalt {
namespace {

using DataCheck = ResourceProject;

QStringList Codes(const RecordView<TKvProjectGLJRecord>& view)
{
    QStringList codes;
    for (const TKvProjectGLJRecord& resource : view.Records())
        codes.append(resource.Code());
    return codes;
}

TEST_F(DataCheck, ListsWhatNothingUsesAndClearsItAsOneStep)
{
    TKvRationRecord& kept = ApplyRation(u"1-1-1-1"_s);
    TKvRationRecord& orphan = ApplyRation(u"1-1-1-2"_s);
    ComposeElectricity(); // the generator set serves only the price of power
    Resource(kMixer);
    Resource(kDiesel);
    {
        // The block ends this step before the check, so the later Undo() takes back the clearing
        // and not the damage.
        const UndoStep step(Project().OpManager(), u"损坏"_s);
        const RecordEdit rationEdit(orphan);
        orphan.SetBillsItemID(99999);
        TKvGLJRecord& line = Line(kept, kBulldozer);
        const RecordEdit lineEdit(line);
        line.SetRationID(88888);
    }

    ProjectDataCheck check(Project());
    // Nothing has been checked yet, so there is nothing to delete and no question is scripted.
    EXPECT_FALSE(check.Clear());
    check.Check();
    ASSERT_EQ(check.OrphanRations().RecordCount(), 1);
    EXPECT_EQ(check.OrphanRations().GetRecord(0), &orphan);
    ASSERT_EQ(check.OrphanLines().RecordCount(), 1);
    EXPECT_EQ(check.OrphanLines().GetRecord(0)->RationID(), 88888);
    EXPECT_EQ(Codes(check.UnusedResources()), QStringList{kMixer});
    EXPECT_TRUE(IsReservedGLJKey(u"3005005;煤气;;m3"));
    EXPECT_TRUE(IsReservedGLJKey(u"3005005;液化气;;m3"));
    // The unit is compared with its case: m3 is reserved, M3 is not.
    EXPECT_FALSE(IsReservedGLJKey(u"3005005;液化气;;M3"));

    ExpectQuestion(u"将删除检查出的1条定额、1条工料机和1条项目工料机"_s, Answer::Cancel);
    EXPECT_FALSE(check.Clear());
    EXPECT_EQ(check.OrphanRations().RecordCount(), 1);

    // The same question as before, matched here by its beginning.
    ExpectQuestion(u"将删除检查出的1条定额"_s, Answer::Ok);
    EXPECT_TRUE(check.Clear());
    check.Check();
    EXPECT_EQ(check.OrphanRations().RecordCount(), 0);
    EXPECT_EQ(check.OrphanLines().RecordCount(), 0);
    // Its only line has gone with the damaged one.
    EXPECT_EQ(Codes(check.UnusedResources()), QStringList{kBulldozer});
    EXPECT_EQ(Resources().FindByCode(kMixer), nullptr);
    EXPECT_NE(Resources().FindByCode(kGenerator), nullptr);

    // One undo brings back the ration, the line and the mixer together.
    Undo();
    check.Check();
    EXPECT_EQ(check.OrphanRations().RecordCount(), 1);
    EXPECT_EQ(check.OrphanLines().RecordCount(), 1);
    EXPECT_EQ(Codes(check.UnusedResources()), QStringList{kMixer});
}

} // namespace
} // namespace kovalt
