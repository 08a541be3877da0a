/*
 * Deletes bills, follows the files these deletions leave in the recycle bin, and restores them at
 * different places in the tree. The fixture finds the file of a deletion by comparing the bin's
 * list before and after it, and the tests hand that path back to the bin to restore. Success is
 * judged by the grand total, by the row counts of the tables behind the bills and by the stored
 * links of the tree. Undo, redo, save and reopen are mixed in, because the list of entries follows
 * the state of the project while files are removed from disk by a save.
 */
#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/model_fixture.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "model/recycle/recycle_browser.h"
#include "model/recycle/recycled_rows.h"
#include "model/recycle/restore_place.h"
#include "model/resources/project_glj.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/printers.h"

#include <QFile>

namespace kovalt {
namespace {

class RecycleBin : public BillsProject
{
protected:
    TPersistentData& Bin() const { return Project().RecycleBin(); }
    TKvRationData& Rations() const { return Project().RationData(); }

    /// Gives the new entry's file.
    QString Delete(const TKvBillsItem& bill) const
    {
        const QStringList before = Bin().ListFiles();
        // Groups all that the deletion changes, so that a single Undo brings the bill back.
        const UndoStep step(Project().OpManager(), u"删除清单"_s);
        Project().BillsData().DeleteNodeByID(bill.ID());
        QStringList added = Bin().ListFiles();
        added.removeIf([&](const QString& path) { return before.contains(path); });
        // An empty path if the deletion added no entry, since value gives a default where the list
        // has no such index.
        return added.value(0);
    }

    // Counts the rows of the tables that hang on bills and rations, in a fixed order, so that two
    // snapshots can be compared as a whole. This shows rows lost or left over that would not
    // change a total.
    std::vector<int> RowCounts() const
    {
        std::vector<int> counts;
        for (const TlmDataSet* table : Project().AdjustData().DataSets())
            counts.push_back(table->RecordCount());
        counts.push_back(Project().GLJData().LineCount());
        counts.push_back(Rations().lmsRations().RecordCount());
        counts.push_back(Project().ExprsData().lmsExprs().RecordCount());
        counts.push_back(Project().BillsData().DrawingQuantities().lmsDrawingQuantity().RecordCount());
        return counts;
    }

    TKvBillsItem& AddBillWithRations()
    {
        // The quantities here and below are typed as expressions, so the bill and its rations
        // leave rows in the expression table too, which a restore has to bring back.
        TKvBillsItem& bill = AddBill({.code = u"203-1"_s, .units = u"m3"_s, .quantity = u"500*2"_s});
        for (const QString& code : {u"1-1-11-3"_s, u"2-1-4-1"_s, u"2-2-11-1"_s}) {
            // No bill is named, so the ration goes under the current one. This relies on the bill
            // just added being current.
            TKvRationRecord* row = Rations().AddRation(code);
            Type(Rations().lmvRations(), *row, u"Quantity", u"1+2"_s);
        }
        // One drawing quantity line, so that this table takes part in the comparison of row counts
        // as well.
        Project().BillsData().DrawingQuantities().AddLine({.billsId = bill.ID(), .name = u"K1"_s, .quantity1 = 7}, 1);
        return bill;
    }

    /// Every bill in tree order, with its place as stored and its total.
    QStringList Outline() const
    {
        QStringList rows;
        for (const TKvBillsItem* item : Project().BillsTree().Nodes()) {
            const TKvBillsRecord& bill = item->Record();
            // IDs and stored links are included besides the codes, so two equal outlines mean the
            // same tree and not just the same order of bills.
            rows << u"%1 %2 under %3 before %4: %5"_s.arg(bill.Code())
                        .arg(item->ID())
                        .arg(bill.ParentID())
                        .arg(bill.NextSiblingID())
                        .arg(bill.TotalPrice().ToString());
        }
        return rows;
    }
};

TEST_F(RecycleBin, RestoredBranchIsWholeAndPricesTheSame)
{
    const TKvBillsItem& group = AddBill({.code = u"101"_s});
    const TKvBillsItem& priced =
        AddBill({.code = u"-a"_s, .quantity = u"12.5*8"_s, .unitPrice = u"12.35"_s, .parentId = group.ID()});
    priced.Record().SetB_Code(u"101-1"_s);
    AddBill({.code = u"-b"_s, .amount = u"=@%1*2"_s.arg(priced.ID()), .parentId = group.ID()});
    // IDs are kept for this bill and the next so that they can be looked up again after the
    // project is reopened.
    const int targetId = AddBill({.code = u"102"_s, .amount = u"100"_s}).ID();
    const int followerId = AddBill({.code = u"103"_s}).ID();
    // 12.5 × 8 = 100 at 12.35 makes 1235, the sibling's formula doubles it to 2470, and bill 102
    // adds 100.
    ASSERT_EQ(GrandTotal(), 3805_yuan);

    const QString file = Delete(group);
    EXPECT_EQ(GrandTotal(), 100_yuan);
    SaveAndReopen();
    ASSERT_TRUE(Bin().Restore(file, Bill(targetId)));
    EXPECT_EQ(GrandTotal(), 3805_yuan);
    SaveAndReopen();
    // The total was right just after the restore; working it out again from the reopened project
    // shows that the stored formulas and quantities are right too, not just the stored sums.
    Calculate();
    EXPECT_EQ(GrandTotal(), 3805_yuan);

    // The branch must come directly after the target, and its link must lead on to the bill that
    // followed the target before.
    const TKvBillsItem& restored = *Bill(targetId).NextSibling();
    EXPECT_EQ(restored.NextSiblingID(), followerId);
    TKvBillsItem& leaf = *restored.FirstChild();
    EXPECT_EQ(leaf.GetB_Code(), u"101-1"_s);
    // Looked up by the restored bill's own ID, so the expression has to be attached to that ID and
    // not merely be present in the table.
    EXPECT_EQ(Project().ExprsData().GetExpr({ExprOwner::Bill, ExprKind::Quantity, leaf.ID()}), u"12.5*8"_s);
    // The total can follow this change only if the sibling's formula refers to the restored bill.
    Type(leaf, u"Quantity", u"200"_s);
    EXPECT_EQ(GrandTotal(), 7510_yuan); // 2470 + 2 × 2470 + 100
}

TEST_F(RecycleBin, FeeOnADeletedBillFindsItAgain)
{
    const TKvBillsItem& works = AddBill({.code = u"101"_s, .amount = u"1000"_s});
    TKvBillsItem& fee = AddBill({.code = u"102"_s, .amount = u"=@%1*0.1"_s.arg(works.ID())});
    const QString file = Delete(works);
    // The fee bill was not deleted, but its formula has nothing left to refer to, so it falls to 0
    // along with the 1000.
    ASSERT_EQ(GrandTotal(), 0_yuan);

    ASSERT_TRUE(Bin().Restore(file, fee));
    // 1000 + 1000 × 0.1. The formula lies outside the entry, so restoring has to link a surviving
    // bill to the one that came back.
    EXPECT_EQ(GrandTotal(), 1100_yuan);
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(GrandTotal(), 1100_yuan);
}

TEST_F(RecycleBin, RationsComeBackWithLinesAndAdjustments)
{
    TKvBillsItem& target = AddBill({.code = u"202"_s});
    const TKvBillsItem& bill = AddBillWithRations();
    // The resource behind the second line of the second ration. The ID is taken now because the
    // lines go with the bill.
    const int materialId =
        Project().GLJData().GetLinesOfRation(Rations().ListBillRations(bill.ID())[1].ID())[1].GLJID();
    Calculate();
    const Currency total = GrandTotal();
    const std::vector<int> counts = RowCounts();
    ASSERT_GT(total, 0_yuan);

    const QString file = Delete(bill);
    const std::vector<int> countsWithout = RowCounts();
    EXPECT_EQ(Project().GLJData().LineCount(), 0);
    // With no lines left, the material can leave the project's resource list as well. The restore
    // then has to supply the resource again, not just the lines that use it.
    ASSERT_TRUE(Project().ProjectGLJ().FindByID(materialId)->Delete());

    ASSERT_TRUE(Bin().Restore(file, target));
    EXPECT_EQ(GrandTotal(), total);
    EXPECT_EQ(RowCounts(), counts);
    for (const TKvGLJRecord& line : Project().GLJData().lmsGLJ().Records()) {
        // Each line must lead to a resource with its own code; a stored ID alone could point to
        // nothing or to something else.
        ASSERT_NE(Project().GLJData().ResourceOf(line), nullptr);
        EXPECT_EQ(Project().GLJData().ResourceOf(line)->Code(), line.Code());
    }

    // Takes back the restore but not the deletion before it, so the counts must equal those taken
    // while the bill was gone, and the entry is on offer again.
    Undo();
    EXPECT_EQ(GrandTotal(), 0_yuan);
    EXPECT_EQ(RowCounts(), countsWithout);
    EXPECT_EQ(Bin().ListFiles(), QStringList{file});
    Redo();
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(GrandTotal(), total);
    // The restore was redone and then saved, so the entry's file is no longer kept.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RecycleBin, RestoresWithoutQuantities)
{
    TKvBillsItem& target = AddBill({.code = u"202"_s});
    ASSERT_TRUE(Bin().Restore(Delete(AddBillWithRations()), target, {.noQuantities = true}));
    // Without quantities the bill gets 1 in place of its 500 × 2. The three rations still come
    // back, but they add nothing to the total.
    EXPECT_EQ(target.NextSibling()->Record().Quantity(), 1);
    EXPECT_EQ(Rations().ListBillRations(target.NextSiblingID()).size(), 3);
    EXPECT_EQ(GrandTotal(), 0_yuan);
}

TEST_F(RecycleBin, ReplacedBillLeavesNothingBehind)
{
    const QString file = Delete(AddBill({.code = u"101"_s, .amount = u"70"_s}));
    const QString again = Delete(AddBill({.code = u"102"_s, .amount = u"70"_s}));
    TKvBillsItem& empty = AddBill({});
    const TKvBillsItem& chapter = *empty.Parent();
    ASSERT_TRUE(Bin().Restore(file, empty, {.replace = true}));
    // The restored bill takes the place of the empty one, so the chapter still has a single child.
    EXPECT_EQ(chapter.Children().size(), 1u);
    EXPECT_EQ(Bin().ListFiles(), QStringList{again});

    // This time the replaced bill has rations, a typed quantity and a drawing line, and its ration
    // rows must go with it.
    ASSERT_TRUE(Bin().Restore(again, AddBillWithRations(), {.replace = true}));
    // Both restored bills count 70 each.
    EXPECT_EQ(GrandTotal(), 140_yuan);
    EXPECT_EQ(Rations().lmsRations().RecordCount(), 0);
    // Both deleted bills are back in the tree, so the one entry left is that of the replaced bill
    // with its rations. Replacing the empty bill above added no entry.
    EXPECT_EQ(Bin().ListFiles().size(), 1);
}

TEST_F(RecycleBin, FilesFollowWhatWasSaved)
{
    const int targetId = AddBill({.code = u"101"_s}).ID();
    const QString saved = Delete(AddBill({.name = u"A*B"_s}));
    Save();
    const QString unsaved = Delete(AddBill({.name = u"A*B"_s}));
    // The * is written as × in the file name. A second entry with the same name gets _1 added, and
    // a bill without a name has a fixed name put in its place.
    EXPECT_EQ(ExtractFileName(saved), u"A×B.pdn"_s);
    EXPECT_EQ(ExtractFileName(unsaved), u"A×B_1.pdn"_s);
    EXPECT_EQ(ExtractFileName(Delete(AddBill({}))), u"未命名.pdn"_s);
    EXPECT_TRUE(ReadTextFile(Bin().GetFolder() + u"说明.txt"_s).contains(u"标段：A标"));

    // This restore is not saved, so the reopening below discards it and the entry of the saved
    // deletion is listed once more.
    ASSERT_TRUE(Bin().Restore(saved, Bill(targetId)));
    EXPECT_TRUE(Bin().IsRestored(saved));
    Reopen();
    EXPECT_EQ(Bin().ListFiles(), QStringList{saved});
    // The deletion behind this entry was never saved, so after reopening its bill is not gone and
    // the restore is refused.
    EXPECT_FALSE(Bin().Restore(unsaved, Bill(targetId)));
}

TEST_F(RecycleBin, EntryIsRestoredOnceAndUndoBringsItBack)
{
    TKvBillsItem& target = AddBill({.code = u"101"_s});
    const QString file = Delete(AddBill({.code = u"102"_s, .name = u"甲"_s}));
    ASSERT_TRUE(Bin().Restore(file, target));
    // A refusal gives false and changes nothing: the parent holds the target and one restored
    // bill, not two.
    EXPECT_FALSE(Bin().Restore(file, target));
    EXPECT_EQ(target.Parent()->ChildCount(), 2);

    Undo();
    EXPECT_EQ(Bin().ListFiles(), QStringList{file});
    ASSERT_TRUE(Bin().Restore(file, target));
    EXPECT_TRUE(Bin().ListFiles().isEmpty());
}

TEST_F(RecycleBin, EntryOfAnUndoneDeletionIsOfferedOnlyWhileItsBillIsGone)
{
    TKvBillsItem& target = AddBill({.code = u"102-1"_s, .amount = u"1000"_s});
    const int feeId = AddBill({.code = u"102-2"_s, .name = u"施工环保费"_s, .amount = u"80000"_s}).ID();
    const QString file = Delete(Bill(feeId));
    ASSERT_EQ(GrandTotal(), 1000_yuan);

    // With the deletion undone the bill is back in the tree. Restoring its entry now would count
    // the 80000 twice, so the entry is hidden and refused.
    Undo();
    EXPECT_EQ(GrandTotal(), 81000_yuan);
    EXPECT_TRUE(Bin().ListFiles().isEmpty());
    EXPECT_FALSE(Bin().Restore(file, target));
    EXPECT_EQ(target.Parent()->ChildCount(), 2);
    EXPECT_EQ(GrandTotal(), 81000_yuan);

    Redo();
    // The redo offers the same file again and does not write a second one under another name.
    EXPECT_EQ(Bin().ListFiles(), QStringList{file});

    // Undone after a save, the deletion hides its entry all the same; a save with the bill back ends the redo,
    // and with it the entry.
    Save();
    Undo();
    EXPECT_TRUE(Bin().ListFiles().isEmpty());
    Save();
    EXPECT_FALSE(QFile::exists(file));
    Reopen();
    EXPECT_TRUE(Bin().ListFiles().isEmpty());
    EXPECT_EQ(GrandTotal(), 81000_yuan);
}

TEST_F(RecycleBin, RestoredBillDeletedAgainIsListedOnce)
{
    TKvBillsItem& target = AddBill({.code = u"101"_s});
    const QString first = Delete(AddBill({.code = u"102"_s, .name = u"甲"_s}));
    ASSERT_TRUE(Bin().Restore(first, target));
    // Deleting the restored bill writes a new entry. The older one stands for the same bill, so it
    // is neither listed nor accepted.
    const QString second = Delete(*target.NextSibling());
    EXPECT_EQ(Bin().ListFiles(), QStringList{second});
    EXPECT_FALSE(Bin().Restore(first, target));

    // The two steps take back the second deletion and then the restore, so the bill is gone as
    // after the first deletion. What is offered is still the newer entry.
    Undo();
    Undo();
    EXPECT_EQ(target.Parent()->ChildCount(), 1);
    EXPECT_EQ(Bin().ListFiles(), QStringList{second});
    ASSERT_TRUE(Bin().Restore(second, target));
    EXPECT_EQ(target.NextSibling()->GetName(), u"甲"_s);
    // The bill is back in the saved project, so neither of its two files is needed.
    Save();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(RecycleBin, RedoneRestoresRebuildTheTreeWithoutAFault)
{
    TKvBillsItem& target = AddBill({.code = u"102"_s});
    const int groupId = AddBill({.code = u"103"_s}).ID();
    // Codes are made from the first digit of the amount: 103-1, 103-2 and 103-3.
    for (const QString& amount : {u"100"_s, u"200"_s, u"300"_s})
        AddBill({.code = u"103-"_s + amount.left(1), .amount = amount, .parentId = groupId});
    const int singleId = AddBill({.code = u"104"_s, .amount = u"50"_s}).ID();
    AddBill({.code = u"105"_s}); // so that the restored bills take new IDs
    const QString branch = Delete(Bill(groupId));
    const QString single = Delete(Bill(singleId));
    // The group goes after the target and the single bill beneath it, so both ways of linking have
    // to survive the redo. The total is 100 + 200 + 300 + 50.
    ASSERT_TRUE(RestoreRecycledBill(Project(), branch, target, PastePosition::After));
    ASSERT_TRUE(RestoreRecycledBill(Project(), single, target, PastePosition::Child));
    ASSERT_EQ(GrandTotal(), 650_yuan);
    const QStringList restored = Outline();

    Undo();
    Undo();
    EXPECT_EQ(GrandTotal(), 0_yuan);
    Redo(); // an error box here would fail the test
    Redo();
    // The outline holds the IDs, so the redo has to give the bills the same ones as the first
    // restore did.
    EXPECT_EQ(Outline(), restored);
    EXPECT_EQ(GrandTotal(), 650_yuan);
}

TEST_F(RecycleBin, RowsDeletedEarlierStayOutOfAnEntry)
{
    const TKvBillsItem& bill = AddBillWithRations();
    // The rations are removed in a step of their own, before the bill. The entry may hold only
    // what the bill still had when it was deleted.
    Rations().DeleteBillRations(bill.ID());
    RecycledRows rows;
    rows.Read(Delete(bill));
    EXPECT_EQ(rows.bills.RecordCount(), 1);
    EXPECT_EQ(rows.rations.RecordCount() + rows.lines.RecordCount(), 0);
}

TEST_F(RecycleBin, BrowserKeepsEntriesApartAndSkipsDamagedOnes)
{
    const QString first = Delete(AddBillWithRations());
    const QString second = Delete(AddBill({.code = u"101"_s, .name = u"10×20"_s}));
    const QString damaged = Bin().GetFolder() + u"坏.pdn"_s;
    // The first 3000 bytes of a good entry, so the file starts correctly and breaks off.
    ReplaceFile(damaged, ReadFile(first).left(3000));
    // A file that cannot be read throws, unlike an entry that is merely not on offer, for which
    // Restore gives false.
    EXPECT_THROW(Bin().Restore(damaged, AddBill({})), FileError);

    TNodeRecycleBinDM browser;
    // Browse loads the readable entries and gives back the paths of the others, so one bad file
    // does not hide the rest.
    EXPECT_EQ(Bin().Browse(browser), QStringList{damaged});
    EXPECT_EQ(browser.GetFullName(), first);
    EXPECT_EQ(browser.cdsBills().RecordCount(), 1);
    EXPECT_EQ(browser.cdsRations().RecordCount(), 3);

    // Takes the entry out of the browser and leaves its file alone. The next entry becomes the
    // current one, with no rations of the first showing through.
    browser.DeleteEntry(TNodeRecycleBinDM::DeleteFile::No);
    // The name was given with × and is shown with *.
    EXPECT_EQ(browser.cdsBills().GetRecord(0)->ValueByName(u"Name").GetAsString(), u"10*20"_s);
    EXPECT_EQ(browser.cdsRations().RecordCount(), 0);
    browser.DeleteEntry(TNodeRecycleBinDM::DeleteFile::Yes);
    EXPECT_EQ(browser.cdsBills().RecordCount(), 0);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
}

TEST_F(RecycleBin, RestoresAtTheChosenPlaceWhenAnotherEntryIsDamaged)
{
    const QString damaged = Delete(AddBill({.code = u"101"_s, .name = u"坏"_s}));
    const QString first = Delete(AddBill({.code = u"102"_s, .name = u"甲"_s}));
    const QString second = Delete(AddBill({.code = u"103"_s, .name = u"乙"_s}));
    // Cut to 100 bytes, so this entry is left out of the browser while the two after it stay.
    ReplaceFile(damaged, ReadFile(damaged).left(100));
    TNodeRecycleBinDM browser;
    EXPECT_EQ(Bin().Browse(browser), QStringList{damaged});

    TKvBillsItem& parent = AddBill({.code = u"104"_s, .name = u"父"_s});
    // The entry is chosen by its path and not by its position, so the one left out cannot shift
    // the choice.
    ASSERT_TRUE(RestoreRecycledBill(Project(), first, parent, PastePosition::Child));
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"还原节点"_s);
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(parent.GetChild(0)->GetName(), u"甲"_s);
    EXPECT_TRUE(Bin().IsRestored(first));

    // Placed relative to the bill restored a moment ago, which has to be a full member of the tree
    // for this to work.
    ASSERT_TRUE(RestoreRecycledBill(Project(), second, *parent.GetChild(0), PastePosition::Before));
    ASSERT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(parent.GetChild(0)->GetName(), u"乙"_s);
    EXPECT_EQ(parent.GetChild(1)->GetName(), u"甲"_s);

    // Each restore is a step of its own, so the first restored bill stays.
    Undo();
    EXPECT_EQ(parent.ChildCount(), 1);
    EXPECT_FALSE(Bin().IsRestored(second));
}

} // namespace
} // namespace kovalt
