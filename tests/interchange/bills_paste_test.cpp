#include "clipboard_fixture.h"

#include "data/history/operation_manager.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_writer.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/resources/project_glj.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using BillsPasting = ClipboardProject;

TEST_F(BillsPasting, BillWithEverythingBelowItComesBackAfterALeaf)
{
    const QByteArray block = CopyBills(P(), P());
    const QStringList source = Describe(P());
    const Currency before = GrandTotal();
    const Currency pTotal = P().GetTotalPriceValue();
    ASSERT_GT(pTotal, Currency{});
    const int firstId = Project().BillsData().NewBillID();
    const int rows = CountRows();

    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = Earthwork().ID()}));

    TKvBillsItem& copy = Bill(firstId);
    EXPECT_EQ(Earthwork().NextSibling(), &copy);
    EXPECT_EQ(copy.FirstChild()->ID(), TKvBillsData::BillIDAfter(firstId));
    EXPECT_EQ(copy.LastChild()->ID(), TKvBillsData::BillIDAfter(copy.FirstChild()->ID()));
    EXPECT_EQ(Describe(copy), source);
    // The pasted bill is current and folded, so that the bills after it stay in view.
    EXPECT_EQ(Project().BillsTree().CurrentItem(), &copy);
    EXPECT_FALSE(copy.ExpandedFlag());
    // The paste has calculated, and a full calculation agrees.
    EXPECT_EQ(GrandTotal(), before + pTotal);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"粘贴");
    Calculate();
    EXPECT_EQ(GrandTotal(), before + pTotal);

    Undo(); // the calculation
    Undo();
    EXPECT_EQ(CountRows(), rows);
    EXPECT_EQ(Project().BillsTree().FindItem(firstId), nullptr);
    Calculate();
    EXPECT_EQ(GrandTotal(), before);
}

TEST_F(BillsPasting, AnotherProjectKeepsItsPricesAndTakesTheBlocksForWhatItLacks)
{
    Project().ProjectGLJ().SetBudgetPrice(Resource(kPump).ID(), 66_yuan);
    const QByteArray block = CopyBills(P(), P());
    TKvProject& source = Project();

    NewProject(ProjectType::Bills, u"B标"_s);
    PrepareProject();
    Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 450_yuan);
    ASSERT_EQ(Project().ProjectGLJ().FindByCode(kPump), nullptr);
    TKvBillsItem& anchor = AddBill({.code = u"203-9"_s, .units = u"m3"_s, .quantity = u"10"_s});
    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = anchor.ID()}));

    const TKvBillsItem& copy = *anchor.NextSibling();
    const TKvBillsItem& a = *copy.FirstChild();
    const TKvProjectGLJRecord* pump = Project().ProjectGLJ().FindByCode(kPump);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->BudgetPrice(), 66_yuan);
    EXPECT_EQ(pump->BasePrice(), 50_yuan);
    const TKvRationRecord& ration = *Rations().ListBillRations(a.ID()).begin();
    EXPECT_EQ(Line(ration, kCement).BudgetPrice(), 450_yuan);
    EXPECT_EQ(Rations().ListBillRations(a.ID()).size(), 3);
    EXPECT_NE(&source, &Project());
}

TEST_F(BillsPasting, BeforeAndAsChildrenOfALeaf)
{
    const QByteArray block = CopyBills(B(), B());
    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = A().ID(), .position = PastePosition::Before}));
    EXPECT_EQ(P().FirstChild()->GetCode(), u"203-2-2");
    EXPECT_EQ(P().FirstChild()->NextSibling(), &A());
    EXPECT_EQ(Project().BillsTree().CurrentItem(), P().FirstChild());

    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = Earthwork().ID(), .position = PastePosition::Child}));
    ExpectHint(u"该清单下套有定额，不允许插入子项。"_s);
    EXPECT_FALSE(PasteBills(Project(), Read(block), {.anchorId = A().ID(), .position = PastePosition::Child}));
}

TEST_F(BillsPasting, ZeroedQuantitiesGiveBillsOneAndRationsNothing)
{
    const QByteArray block = CopyBills(B(), B());
    const int id = Project().BillsData().NewBillID();
    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = Earthwork().ID(), .zeroQuantities = true}));
    EXPECT_EQ(Bill(id).Record().Quantity(), 1);
    for (const TKvRationRecord& row : Rations().ListBillRations(id))
        EXPECT_EQ(row.Quantity(), 0);
}

TEST_F(BillsPasting, RefusedBlocksChangeNothing)
{
    const QByteArray block = CopyBills(P(), P());
    const int rows = CountRows();
    const int undoCount = Project().OpManager().UndoCount();
    const auto refused = [&](QByteArray bytes) {
        EXPECT_FALSE(PasteBills(Project(), Read(bytes), {.anchorId = Earthwork().ID(), .fileName = u"x.BLK"_s}));
        EXPECT_EQ(CountRows(), rows);
        EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
    };

    QByteArray missingLibrary = block;
    missingLibrary.replace(ToGbk(u"试验定额.zvr"), ToGbk(u"没有的定额.zvr"));
    const QString missing = Read(missingLibrary).libraries.front().Text(u"文件名");
    ASSERT_TRUE(missing.endsWith(u"/没有的定额.zvr"));
    ExpectHint(u"无法找到定额库文件“"_s + missing + u"”。"_s);
    ExpectHint(u"无法找到定额库，操作已取消。"_s);
    refused(missingLibrary);

    QByteArray huge = block;
    huge.replace(ToGbk(uR"( 单价="0")"), ToGbk(uR"( 单价="1e30")"));
    ASSERT_NE(huge, block);
    ExpectError(u"无法粘贴：“1e30”不是有效的金额。"_s);
    refused(huge);

    QByteArray old = block;
    old.replace(ToGbk(uR"( 版本号="3")"), "");
    ExpectError(u"抱歉，您的块文件[x.BLK]是比较老的版本，已经不能使用！"_s);
    refused(old);
}

} // namespace
} // namespace kovalt
