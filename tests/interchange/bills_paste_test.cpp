/*
 * Checks what pasting a copied block of bills does to a project: where the bills land, which IDs,
 * formulas, prices and quantities they get, and what undo takes back. Blocks come from CopyBills
 * on the current project or from XML built by hand, go through Read and then into PasteBills with
 * an anchor bill. PasteBills only tells whether it succeeded, so tests read NewBillID beforehand
 * to find the pasted bill afterwards. A message that a refusal should show is registered before
 * the paste.
 */
#include "clipboard_fixture.h"

#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/unit_price_files.h"
#include "model/bills/bill_price_libs.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/formulas/exprs_data.h"
#include "model/project/related_files.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

void WriteBytes(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), bytes.size());
}

using BillsPasting = ClipboardProject;

/// Blocks written by hand, as another program may write them.
class ForeignBlocks : public ClipboardProject
{
protected:
    /// A block of one bill with the given attributes and rows, whose rations name the project's library as 7.
    QByteArray Block(const QString& bill, const QString& rows = {}) const
    {
        // The path of the project's real library goes in as %1, so that library 7 of the block can
        // be found. All three values go in through one arg call, which does not search a value it
        // has put in for further place markers.
        const QString library = Project().RationLibs().ActiveLib()->GetFileName();
        return ToGbk(uR"(<?xml version="1.0" encoding="gb2312"?>
<Kovalt><块信息 版本号="3"/><HeadInfo XMLVer="10.0.0.2"/>
<定额库列表><定额库 ID="7" 文件名="%1" 名称="试验定额"/></定额库列表>
<清单列表 BillItemType="0"><项目 序号="1" 名称="挖方" 单位="m3" %2>%3<图纸工程量列表/></项目></清单列表></Kovalt>)"_s
                         .arg(library, bill, rows));
    }
    /// Pastes it after the earthwork and gives the new bill.
    TKvBillsItem& PasteAfterEarthwork(const QByteArray& block)
    {
        // The ID has to be read before the paste; afterwards NewBillID would name the bill after
        // it. The check below is an EXPECT because ASSERT macros cannot be used in a function that
        // returns a value.
        const int id = Project().BillsData().NewBillID();
        EXPECT_TRUE(PasteBills(Project(), Read(block), {.anchorId = Earthwork().ID()}));
        return Bill(id);
    }
};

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
    // IDs follow the order of the block: the top bill gets firstId, its first child the ID after
    // that, and its last child the one after the first child's.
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
    // Calculate is a history step of its own, on top of the paste, so only the second undo takes
    // the paste back.
    Undo();
    EXPECT_EQ(CountRows(), rows);
    EXPECT_EQ(Project().BillsTree().FindItem(firstId), nullptr);
    Calculate();
    EXPECT_EQ(GrandTotal(), before);
}

TEST_F(BillsPasting, AnotherProjectKeepsItsPricesAndTakesTheBlocksForWhatItLacks)
{
    // The pump gets a budget price of its own, 66 against a base price of 50, so that the test can
    // tell whether the block carries both.
    Project().ProjectGLJ().SetBudgetPrice(Resource(kPump).ID(), 66_yuan);
    const QByteArray block = CopyBills(P(), P());
    TKvProject& source = Project();

    NewProject(ProjectType::Bills, u"B标"_s);
    PrepareProject();
    // Cement is the opposite case to the pump: the target already has a price for it, and 450 has
    // to outlast the paste.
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
    // A is P's first child, so a paste before it makes the new bill the first child and A the
    // second.
    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = A().ID(), .position = PastePosition::Before}));
    EXPECT_EQ(P().FirstChild()->GetCode(), u"203-2-2");
    EXPECT_EQ(P().FirstChild()->NextSibling(), &A());
    EXPECT_EQ(Project().BillsTree().CurrentItem(), P().FirstChild());

    // Earthwork has no rations and may take a child; A has some, and is refused one.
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
    // Each block first lists a library that opens and that the project has not attached yet.
    const QString other = BuildRationLib(u"其他定额"_s, LibraryTables());
    QByteArray block = CopyBills(P(), P());
    block.replace(ToGbk(u"<定额库列表>"),
                  ToGbk(uR"(<定额库列表><定额库 ID="99" 文件名="%1" 名称="其他定额"/>)"_s.arg(other)));
    const int rows = CountRows();
    const int undoCount = Project().OpManager().UndoCount();
    const QString libraries = Project().RationLibs().GetFileNamesText();
    const size_t related = Project().RelaFiles().Files(RelatedFileType::RationLib).size();
    // The figures above are the state before the first paste. Each refused block is compared with
    // them, so a library left attached by one block would also show up in the checks of the next.
    const auto refused = [&](QByteArray bytes) {
        EXPECT_FALSE(PasteBills(Project(), Read(bytes), {.anchorId = Earthwork().ID(), .fileName = u"x.BLK"_s}));
        EXPECT_EQ(CountRows(), rows);
        EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
        EXPECT_EQ(Project().RationLibs().GetFileNamesText(), libraries);
        EXPECT_EQ(Project().RelaFiles().Files(RelatedFileType::RationLib).size(), related);
    };

    QByteArray missingLibrary = block;
    missingLibrary.replace(ToGbk(u"试验定额.zvr"), ToGbk(u"没有的定额.zvr"));
    // Index 1 is the project's own library, since the one with ID 99 was put in front of it. The
    // path is taken as Read gives it, because the hint quotes it in full.
    const QString missing = Read(missingLibrary).libraries[1].Text(u"文件名");
    ASSERT_TRUE(missing.endsWith(u"/没有的定额.zvr"));
    ExpectHint(u"无法找到定额库文件“"_s + missing + u"”。"_s);
    ExpectHint(u"无法找到定额库，操作已取消。"_s);
    refused(missingLibrary);

    QByteArray huge = block;
    // The leading space ties the match to the whole attribute name, so a longer name ending in the
    // same characters is left alone. The assertion that follows catches a pattern that matches
    // nothing, which would leave the block unchanged.
    huge.replace(ToGbk(uR"( 单价="0")"), ToGbk(uR"( 单价="1e30")"));
    ASSERT_NE(huge, block);
    ExpectError(u"无法粘贴：“1e30”不是有效的金额。"_s);
    refused(huge);

    QByteArray old = block;
    old.replace(ToGbk(uR"( 版本号="3")"), "");
    ExpectError(u"抱歉，您的块文件[x.BLK]是比较老的版本，已经不能使用！"_s);
    refused(old);
}

TEST_F(BillsPasting, ABillWithRationsKeepsItsFormulasButTheAmountOne)
{
    struct Case
    {
        ExprKind kind;
        bool kept;
    };
    const int aId = A().ID();
    for (const Case entry : {Case{ExprKind::Quantity, true}, Case{ExprKind::DesignQuantity, true},
                             Case{ExprKind::UnitPrice, true}, Case{ExprKind::Amount, false}}) {
        TKvExprsData& exprs = Project().ExprsData();
        // Formulas left from the pass before would be copied as well, so each pass starts with
        // none and sets just one kind.
        exprs.DeleteRecordExprs(ExprOwner::Bill, aId);
        exprs.SetExprTexts({ExprOwner::Bill, entry.kind, aId}, u"2*50"_s, u"两段"_s);
        const QByteArray block = CopyBills(A(), A());
        const int id = Project().BillsData().NewBillID();
        ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = Earthwork().ID()}));
        const ExprKey copied{ExprOwner::Bill, entry.kind, id};
        EXPECT_EQ(exprs.HasExpr(copied), entry.kept) << static_cast<int>(entry.kind);
        if (entry.kept) {
            EXPECT_EQ(exprs.GetExpr(copied), u"2*50");
            EXPECT_EQ(exprs.GetExpr(copied, ExprText::Exprs1), u"两段");
        }
        EXPECT_EQ(Bill(id).Record().Quantity(), 100);
    }
}

TEST_F(ForeignBlocks, ABudgetFitsTheRationsToTheQuantityOfABillWithoutDesignQuantities)
{
    NewProject(ProjectType::Budget, u"预算"_s);
    PrepareProject();
    TKvBillsItem& leaf = AddBill({.code = u"1"_s, .name = u"路基"_s, .units = u"m3"_s});
    const int id = Project().BillsData().NewBillID();
    // 1-1-1-3 is priced by the tonne: no leading number, so the ratio of units is 1.
    const QByteArray block = Block(uR"(数量="12" 包含定额="True" 叶子结点="True")"_s,
                                   uR"(<定额计算类><定额 ID="5" 编号="1-1-1-3" 名称="水泥" 单位="t" 数量="7"
                                       工程量系数="0" 类型="0" 工程量计算公式="QDL" 定额库ID="7"/></定额计算类>)"_s);
    ASSERT_TRUE(PasteBills(Project(), Read(block), {.anchorId = leaf.ID(), .position = PastePosition::Child}));
    // The block gives only a quantity, 12, and the budget takes it as the design quantity. The
    // ration then gets 12 × 1 = 12 instead of the 7 written in its row, and its factor becomes 1
    // instead of 0.
    EXPECT_EQ(Bill(id).Record().DesignQuantity(), 12);
    const TKvRationRecord& ration = *Rations().ListBillRations(id).begin();
    EXPECT_EQ(ration.Quantity(), 12);
    EXPECT_EQ(ration.QuantityXS(), 1);
}

TEST_F(ForeignBlocks, AnEmptyRationsFlagMeansNone)
{
    // Without rations the bill keeps the unit price it was given: 100 × 12.35.
    TKvBillsItem& bill =
        PasteAfterEarthwork(Block(uR"(数量="100" 单价="12.35" 包含定额="" 计算标识="2" 叶子结点="True")"_s));
    EXPECT_EQ(bill.Record().Pricing(), BillPricing::UnitPrice);
    Calculate();
    EXPECT_EQ(bill.GetTotalPriceValue(), 1235_yuan);
}

TEST_F(ForeignBlocks, OnlyAUnitPriceFileOfTheUserFolderIsTaken)
{
    const QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(u"单价.zvu"_s);
    // This file does exist, so when its path is refused, it is for where it lies and not because
    // it is missing.
    WriteBytes(outside, "not a unit-price file");
    for (const QString& named : {u"../../别处/单价.zvu"_s, outside}) {
        TKvBillsItem& bill = PasteAfterEarthwork(Block(uR"(数量="1" 叶子结点="True" 分项单价文件="%1")"_s.arg(named)));
        EXPECT_EQ(bill.Record().GLJPriceLib(), QString()) << named.toStdString();
        EXPECT_EQ(Project().BillsData().PriceLibs().Find(bill.ID()), nullptr);
    }

    // A file of the unit-price folder is found by its name, wherever the document said it was.
    const QString own = GetConfigInfo().GetUnitPricePath() + u"单价.zvu"_s;
    // Both names in the loop end in this file name, so the file may be written only now: had it
    // been there before, they could have been found by name, as the next check shows.
    WriteBytes(own, "");
    EXPECT_EQ(ResolveUnitPriceFile(u"D:/别处/单价.zvu"_s), own);
    EXPECT_EQ(ResolveUnitPriceFile(own), own);
    EXPECT_EQ(ResolveUnitPriceFile(u"../别处/没有.zvu"_s), std::nullopt);
}

} // namespace
} // namespace kovalt
