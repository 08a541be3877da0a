/*
 * Checks how an apportionment bill gets its price, hands it to a receiving bill and takes it back.
 * An item on the receiver carries the source's ID, a detail row records the share, and the source
 * keeps the receiver and a flag. Cancelling, deleting, undoing and restoring have to keep these
 * records in step with the grand total, which sees an apportioned amount only through the
 * receiver.
 */
#include "data/history/operation_manager.h"
#include "model/apportionment/apportionment_fixture.h"
#include "model/bills/bills_data.h"
#include "model/recycle/recycle_bin.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class Apportionment : public ApportionmentProject
{
protected:
    // Writes the end state of an apportionment record by record, with the whole amount going to
    // one receiver. The source is made current first, and the accepter text names the receiver by
    // ID, not by code.
    TKvFTBillsRecord& ApportionTo(TKvBillsItem& receiver, Currency amount) const
    {
        TKvFTBillsRecord& source = *FT().lmvFTBills().AppendRecord();
        FT().lmvFTBills().GotoRecord(&source);
        AddItem(receiver.ID(), amount, source.ID());
        FT().AddDetailRow(source.ID(), receiver.ID(), amount.ToDouble(), 1, u"拌和站"_s, {});
        source.SetAccepter(u"%1:100%"_s.arg(receiver.ID()));
        source.SetAlreadyFT(true);
        return source;
    }
};

TEST_F(Apportionment, BillIsPricedFromItsOwnRows)
{
    // Ordinary and apportionment bills draw their IDs from one sequence, so neither kind can reuse
    // an ID of the other.
    const int lastBillId = AddBill({.code = u"101-1"_s}).ID();
    TKvFTBillsRecord& source = *FT().lmvFTBills().AppendRecord();
    const int id = source.ID();
    EXPECT_EQ(id, lastBillId + 1);
    EXPECT_GT(AddBill({}).ID(), id);

    // Equal IDs flag the item as the bill's own row, and its building fee becomes the bill's
    // price.
    AddItem(id, {}, id).SetBuildingFee(1234.5_yuan);
    // Nothing but its name can be typed until it has one.
    Type(FT().lmvFTBills(), source, u"Units", u"处"_s);
    EXPECT_TRUE(source.Units().isEmpty());
    Type(FT().lmvFTBills(), source, u"Name", u" "_s);
    Type(FT().lmvFTBills(), source, u"Name", u"拌和站"_s);
    EXPECT_EQ(source.Name(), u"拌和站"_s);
    FT().CalcFTBill(source);
    EXPECT_EQ(source.UnitPrice(), 1234.5);
    EXPECT_EQ(source.Quantity(), 1);

    // The quantity is rounded to 3 and the unchanged fee is spread over it: 1234.5 / 3 = 411.5.
    // The grand total stays 0 because no bill has received a share.
    Type(FT().lmvFTBills(), source, u"Quantity", u"3.00001"_s);
    FT().CalculateAll();
    EXPECT_EQ(source.Quantity(), 3);
    EXPECT_EQ(source.UnitPrice(), 411.5);
    EXPECT_EQ(GrandTotal(), 0_yuan);

    SaveAndReopen();
    EXPECT_EQ(FT().FindFTBill(id)->Quantity(), 3);
    EXPECT_TRUE(FT().lmvFTBills().DeleteAt(0));
    EXPECT_EQ(Rations().lmsRations().RecordCount(), 0);
}

TEST_F(Apportionment, SharesAreSummedAndCanBeCancelled)
{
    TKvBillsItem& receiver = AddBill({.code = u"203-1"_s, .quantity = u"1"_s});
    AddItem(receiver.ID(), 123456000_yuan);
    TKvFTBillsRecord& source = ApportionTo(receiver, 789_yuan);
    FT().RefreshDetailSums();

    // The old sum is the receiver without the share: 123456000 + 789 = 123456789.
    const TKvFTDetailRecord& share = *FT().lmvFTDetail().GetRecord(0);
    EXPECT_EQ(share.OldSum(), 123456000);
    EXPECT_EQ(share.NewSum(), 123456789);
    EXPECT_EQ(share.TotalSum(), 123456789);
    EXPECT_EQ(FT().lmvFTBills().GetCellDisplayText(0, TKvFTBillsRecord::Col::Accepter), u"203-1:100%"_s);

    ExpectWarning(u"当前项已执行分摊，请先取消分摊再删除。"_s);
    EXPECT_FALSE(source.Delete());

    {
        // The inner scope ends the undo step before Undo() is called.
        const UndoStep step(Project().OpManager(), u"取消分摊"_s);
        FT().CancelFT(source.ID());
    }
    EXPECT_EQ(GrandTotal(), 123456000_yuan);
    EXPECT_EQ(FT().lmvFTDetail().RecordCount(), 0);
    Undo();
    EXPECT_EQ(GrandTotal(), 123456789_yuan);
    EXPECT_EQ(FT().lmvFTDetail().RecordCount(), 1);

    FT().CancelAllFT();
    EXPECT_EQ(GrandTotal(), 123456000_yuan);
    EXPECT_TRUE(source.Delete());
}

TEST_F(Apportionment, RestoredReceiverStillHoldsItsShare)
{
    TKvBillsItem& receiver = AddBill({.code = u"203-1"_s, .quantity = u"1"_s});
    const TKvFTBillsRecord& source = ApportionTo(receiver, 500_yuan);
    TKvBillsItem& neighbour = AddBill({.code = u"203-2"_s});
    Project().BillsData().DeleteNodeByID(receiver.ID());
    EXPECT_EQ(FT().lmvFTDetail().RecordCount(), 0);

    ASSERT_TRUE(Project().RecycleBin().Restore(Project().RecycleBin().ListFiles().value(0), neighbour));
    EXPECT_EQ(GrandTotal(), 500_yuan);
    // The accepter must name the restored bill by the ID it has now, or the cancellation below
    // could not find the share.
    EXPECT_EQ(source.Accepter(), u"%1:100%"_s.arg(neighbour.NextSiblingID()));
    FT().CancelFT(source.ID());
    EXPECT_EQ(GrandTotal(), 0_yuan);
}

TEST_F(Apportionment, RationsNeedAnApportionmentBill)
{
    Rations().SetApportionMode(true);
    FT().SetRationGuard(true);
    ExpectWarning(u"请先添加分摊清单，然后再添加定额！"_s);
    EXPECT_EQ(FT().AppendRationWithCode(u"1-1-6-1"_s), nullptr);

    const TKvFTBillsRecord& source = *FT().lmvFTBills().AppendRecord();
    TKvRationRecord* row = FT().AppendRationWithKind(u"1-1-6-1"_s, 2);
    ASSERT_NE(row, nullptr);
    Type(Rations().lmvRations(), *row, u"Quantity", u"1"_s);
    EXPECT_EQ(row->BillsItemID(), source.ID());
    EXPECT_GT(source.TotalPrice(), 0);
    EXPECT_EQ(source.TotalPrice(), row->BuildingFee().ToDouble());

    // The ration view follows the current apportionment bill, and the new one has no rations.
    FT().lmvFTBills().GotoRecord(FT().lmvFTBills().AppendRecord());
    EXPECT_EQ(Rations().lmvRations().RecordCount(), 0);
}

} // namespace
} // namespace kovalt
