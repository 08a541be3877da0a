/*
 * Exercises a bill that is priced by a ration and checks that figures flow from ration and
 * resources to bill and grand total. ApplyRation supplies the 236690 yuan that the tests start
 * from; they then edit the bill, a resource or a drawing line. An expected message is announced
 * before the call that raises it.
 */
#include "bills_fixture.h"
#include "model/bills/drawing_quantities.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

using PricedBid = BillsFixture<RationProject>;

TEST_F(PricedBid, RationsOutrankWhatIsTyped)
{
    Type(Earthwork(), u"UnitPrice", u"5"_s);
    ApplyRation();
    EXPECT_EQ(Earthwork().Record().UnitPrice(), 236.69_yuan);

    ExpectError(u"该项目有子计算项，不能直接修改单价！"_s);
    Type(Earthwork(), u"UnitPrice", u"5"_s);
    ExpectError(u"该清单有子计算项，不能直接修改金额"_s);
    Type(Earthwork(), u"TotalPrice", u"5"_s);
    ExpectWarning(u" 父项下面套有定额"_s);
    EXPECT_FALSE(Tree().InsertBill(BillPlace::Child));
    EXPECT_EQ(GrandTotal(), 236690_yuan);

    // Deleting the bill takes its resource lines along, and Undo must bring back enough for
    // Calculate to reach the same total.
    Command([&] { Tree().DeleteNode(&Earthwork()); });
    EXPECT_EQ(Project().GLJData().LineCount(), 0);
    Undo();
    Calculate();
    EXPECT_EQ(GrandTotal(), 236690_yuan);

    Earthwork().Parent()->MakeCurrent();
    Bills().ClearSubtreeRationQuantities();
    EXPECT_EQ(GrandTotal(), 0_yuan);
}

TEST_F(PricedBid, ProvisionalResourcesCountUnlessTheirBillDoes)
{
    ApplyRation();
    Project().ProjectGLJ().SetIsEvaluate(Resource(kCement).ID(), true);
    Calculate();
    EXPECT_EQ(Total(FixedBill::SpecialInterim), 120000_yuan); // 100 × 3 × 400
    EXPECT_EQ(Total(FixedBill::ChaptersLessInterim), 116690_yuan);

    Type(Earthwork(), u"IsSpecialInterim", u"True"_s);
    // The marked bill counts in full, 120000 + 116690, and its cement is not added a second time.
    EXPECT_EQ(Total(FixedBill::SpecialInterim), 236690_yuan);
}

TEST_F(PricedBid, ADrawingFillsTheCurrentRation)
{
    const TKvRationRecord& ration = ApplyRation();
    TDrawingQuantityDM& drawings = Bills().DrawingQuantities();
    drawings.AddLine({.id = 1, .billsId = Earthwork().ID(), .name = u"左幅"_s, .units = u"m3"_s, .quantity1 = 500}, 1);
    ASSERT_TRUE(drawings.LocateLine(Earthwork().ID(), 1));

    drawings.FillRationQuantity(TDrawingQuantityDM::Fill::SetAndSelectNext);
    EXPECT_EQ(ration.Quantity(), 50);
    // The 500 m3 count as 50 in the ration, so adding them again gives 100 and restores the full
    // total.
    drawings.FillRationQuantity(TDrawingQuantityDM::Fill::Add);
    drawings.CopyNameToCurrentRation();
    EXPECT_EQ(GrandTotal(), 236690_yuan);
    EXPECT_EQ(ration.Name(), u"左幅"_s);
}

} // namespace
} // namespace kovalt
