/*
 * Checks the tender view from both ends: what typing into it stores in the bill records, and what
 * its cells show. Enter and Shown address a cell by bill and field name. The last test checks that
 * the view's tree stays in step with the tree of the bills through adding, undoing and
 * reattaching.
 */
#include "model/bills/bills_data.h"
#include "model/model_fixture.h"
#include "model/project/digit_manager.h"
#include "model/project/project_properties.h"
#include "model/tender/tender_data.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

class TenderView : public BillsProject
{
protected:
    BillsView& View() const { return Project().Tender().lmvTender(); }
    void Enter(const TKvBillsItem& bill, QStringView field, const QString& text)
    {
        Type(View(), bill.Record(), field, text);
    }
    // Gives the text after the view has formatted or blanked it, which may differ from the stored
    // value.
    QString Shown(const TKvBillsItem& bill, QStringView field) const
    {
        return View().GetCellDisplayText(View().IndexOf(bill.GetRecord()), View().FindColumn(field)->Index());
    }
};

TEST_F(TenderView, CoefficientsAndSwitchesFlowDown)
{
    const TKvBillsItem& group = AddBill({.code = u"101"_s});
    const TKvBillsItem& leaf = AddBill({.parentId = group.ID()});
    const TKvBillsItem& outside = AddBill({.code = u"102"_s});
    Enter(group, u"XS_Labour", u"1.05"_s);
    // Entered one level higher than the coefficient, so it has to pass through the group to the
    // leaf.
    Enter(*group.Parent(), u"IsTender_Machine", u"False"_s);

    EXPECT_EQ(leaf.Record().XS_Labour(), 1.05);
    // A sibling of the group takes no part in the group's coefficient.
    EXPECT_EQ(Shown(outside, u"XS_Labour"), QString());
    EXPECT_FALSE(leaf.Record().IsTender_Machine());
    Project().Tender().ClearCoefficients();
    EXPECT_TRUE(leaf.Record().IsNull(Col::XS_Labour));
}

TEST_F(TenderView, TargetsStayConsistent)
{
    Project().Digits().SetIsAlone(true);
    Project().Digits().SetDigit(Digit::UnitPrice, 2);
    Project().Digits().SetDigit(Digit::TotalPrice, 2);
    const TKvBillsItem& leaf = AddBill({.quantity = u"10"_s, .unitPrice = u"20"_s});
    const TKvBillsRecord& bill = leaf.Record();

    Enter(leaf, u"TenderTargetUnitPrice", u"12.3456"_s);
    // Rounded to two digits first, then multiplied: 12.35 × 10 = 123.5, not 123.456.
    EXPECT_EQ(bill.TenderTargetUnitPrice(), 12.35);
    EXPECT_EQ(bill.TenderTargetPrice(), 123.5);
    // Text that is no number, and zero, are ignored, and the earlier target stays.
    Enter(leaf, u"TenderTargetPrice", u"abc"_s);
    Enter(leaf, u"TenderTargetPrice", u"0"_s);
    EXPECT_EQ(bill.TenderTargetPrice(), 123.5);
    Enter(leaf, u"TenderTargetPrice", u"150"_s);
    // A typed total drops the unit-price target, so the two cannot disagree.
    EXPECT_TRUE(bill.IsNull(Col::TenderTargetUnitPrice));

    Enter(*leaf.Parent(), u"TenderTargetPrice", u"200"_s);
    ExpectWarning(u"父项已设置反向调价目标金额为调价前总金额"_s);
    // An ancestor with a target locks the bills under it: the entry warns and 150 stays.
    Enter(leaf, u"TenderTargetPrice", u"160"_s);
    EXPECT_EQ(bill.TenderTargetPrice(), 150);
}

TEST_F(TenderView, ShowsLimitsAndHidesWhatMeansNothing)
{
    const TKvBillsItem& leaf = AddBill({.quantity = u"10"_s});
    leaf.Record().SetStandardPrice(200);
    leaf.Parent()->Record().SetQuantity(5);
    Project().Property().SetLimitCaps(10);
    Project().Property().SetLimitLower(15);

    // 200 plus 10 percent, and below it 200 less 15 percent.
    EXPECT_EQ(Shown(leaf, u"CapsPrice"), u"220"_s);
    EXPECT_EQ(Shown(leaf, u"LowerPrice"), u"170"_s);
    EXPECT_EQ(Shown(leaf, u"UnitPrice"), QString());
    // The parent has a quantity of 5 in its record, but the view leaves it blank.
    EXPECT_EQ(Shown(*leaf.Parent(), u"Quantity"), QString());
}

TEST_F(TenderView, TreeFollowsTheBills)
{
    // Both trees share the same records at the same positions, while a record's link back must
    // lead to the bills' item, not to the tender's node.
    const auto expectSameTrees = [this] {
        const TlmIDTree& tender = Project().Tender().Tree();
        ASSERT_EQ(tender.Count(), Project().BillsTree().Count());
        for (const TKvBillsItem* item : Project().BillsTree().Nodes()) {
            EXPECT_EQ(tender.GetNode(item->FlatIndex())->GetRecord(), item->GetRecord());
            EXPECT_EQ(item->Record().GetBillsItem(), item);
        }
    };
    AddBill({});
    AddBill({});
    Undo();
    expectSameTrees();
    Project().BillsData().DetachTree();
    Project().BillsData().AttachTree();
    // Added after the reattachment, to show that the tender tree still follows new bills.
    AddBill({});
    expectSameTrees();
}

} // namespace
} // namespace kovalt
