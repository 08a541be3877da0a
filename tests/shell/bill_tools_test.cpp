/*
 * Tests the commands that work on several bills or rations at once, and the recycle bin, through
 * their real dialogs on the shipped example. The fixture opens the bills section and collects the
 * rations that share one code, which the tests then address by position. A typical test queues the
 * answer to a dialog, runs the command that opens it, and afterwards checks the records and the
 * caption of the undo step. The answers run while Run() is still busy, which is why they can
 * capture local variables by reference. Tests that switch to the budget section leave the
 * collected rations pointing into the bills project.
 */
#include "controls/grid/grid.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "shell/app_fixture.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/adjust/line_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace kovalt {
namespace {

/// The 序号 of the rows a tree shows, from the top: the rows under a collapsed row are not shown.
QStringList ShownSerials(const QTreeWidget& tree)
{
    QStringList serials;
    for (QTreeWidgetItem* item = tree.topLevelItem(0); item; item = tree.itemBelow(item))
        serials << item->text(0);
    return serials;
}

// CountTo(3) gives "1", "2", "3", the serials expected of a tree that shows three rows; 0 gives an
// empty list.
QStringList CountTo(qsizetype count)
{
    QStringList numbers;
    for (qsizetype n = 1; n <= count; ++n)
        numbers << QString::number(n);
    return numbers;
}

/// The example bid, whose ration 2-1-1-1 prices the bills 103-1, 205-1-c and 302-2-a.
class BillTools : public AppFixture
{
protected:
    static inline const QString kShared = u"2-1-1-1"_s;

    BillTools()
    {
        OpenExample();
        for (TKvRationRecord& ration : Project().RationData().lmsRations().Records()) {
            // The list also holds records that are not rations, so the code alone does not decide.
            if (ration.IsRation() && ration.Code() == kShared)
                m_rations.push_back(&ration);
        }
    }

    // The first bill with exactly this code. It throws if there is none, which inside a dialog
    // answer is reported as a test failure.
    TKvBillsItem& BillCoded(const QString& code) const
    {
        for (TKvBillsItem* item : Project().BillsTree().Nodes()) {
            if (item->GetCode() == code)
                return *item;
        }
        throw std::logic_error("no such bill");
    }

    void DeleteBill(const QString& code)
    {
        // Each deletion is an undo step of its own, so one undo brings back one bill.
        const UndoStep step(Project().OpManager(), u"删除"_s);
        Project().BillsData().DeleteNodeByID(BillCoded(code).ID());
    }

    /// The names of the entries that the recycle bin window lists.
    QStringList ListedEntries()
    {
        QStringList names;
        OnDialog([&](QDialog& dialog) {
            // The grids of this window are told apart by their place among its children: 3 lists
            // the entries, 2 the saved bills and 1 the saved rations. A grid added to the window
            // can shift these numbers.
            const TWQGrid& entries = *dialog.findChildren<TWQGrid*>().at(3);
            for (int row = 0; row < entries.RowCount() - entries.FixedRowCount(); ++row) {
                // Rows without a name are passed over, so a blank row does not count as an entry.
                if (const QString name = CellText(entries, row, u"Name"); !name.isEmpty())
                    names << name;
            }
            ClickButton(dialog, u"关闭"_s);
        });
        Run(u"actnNodeRecycleBin");
        return names;
    }

    /// Into the bin window's bills tree, after that bill.
    void RestoreAfter(const QString& entry, const QString& code)
    {
        OnDialog([&](QDialog& dialog) {
            TWQGrid& entries = *dialog.findChildren<TWQGrid*>().at(3);
            ClickCell(entries, FindRow(entries, u"Name", entry), u"Name");
            auto& tree = Child<QTreeWidget>(dialog);
            // Column 1 holds the code. The search is recursive because the bill may lie below
            // other bills, and value(0) gives null, so no current item, if nothing matches.
            tree.setCurrentItem(tree.findItems(code, Qt::MatchExactly | Qt::MatchRecursive, 1).value(0));
            // Queued from within the running answer and before the click, because 还原节点 opens a
            // second dialog that asks for the position.
            OnDialog([](QDialog& position) { ClickButton(position, u"确定"_s); });
            ClickButton(dialog, u"还原节点"_s);
            ClickButton(dialog, u"关闭"_s);
        });
        Run(u"actnNodeRecycleBin");
    }

    // Copies the texts in the order of m_rations, so a list taken before a command can be compared
    // with one taken after it, index by index.
    std::vector<QString> States() const
    {
        std::vector<QString> states;
        for (const TKvRationRecord* ration : m_rations)
            states.push_back(ration->AdjustState());
        return states;
    }

    /// The candidate bill of that ration in the dialog's tree.
    QTreeWidgetItem* BillItem(QDialog& dialog, const TKvRationRecord& ration) const
    {
        // Goes from the ration to its bill, and from the bill's code to the tree item with that
        // code in column 1. The result is null if the bill is not among the candidates, so callers
        // that use its members should assert it first.
        auto& tree = Child<QTreeWidget>(dialog);
        const QString code = Project().BillsTree().FindItem(ration.BillsItemID())->GetCode();
        const QList<QTreeWidgetItem*> found = tree.findItems(code, Qt::MatchExactly | Qt::MatchRecursive, 1);
        return found.value(0);
    }

    /// As the line grid of the window stores a typed consumption.
    void TypeFirstLineQuantity(QDialog& dialog, const QString& quantity)
    {
        // The result is not needed: the lookup throws if the window has no line grid.
        Child<LineGrid>(Child<TKvRAdjustView>(dialog));
        TlmDataView& lines = Project().AdjustData().lmvGLJAdjust();
        // A failed ASSERT leaves only this helper; the dialog answer that called it goes on.
        ASSERT_GT(lines.RecordCount(), 0);
        // Written through the data view, without key events, into the first line of the ration
        // that is being adjusted.
        lines.SetCellText(0, lines.FindColumn(u"CustomQuantity")->Index(), quantity);
    }

    // Not owned: pointers to records of the bills project, in the order in which its ration list
    // holds them.
    std::vector<TKvRationRecord*> m_rations;
};

// Opens the window twice with the same typed quantity. The first time it is closed by its title
// bar, and all states must return to the old ones; the second time it is confirmed with the third
// bill unticked, and only the first two rations may change.
TEST_F(BillTools, BatchAdjustmentSkipsAnUntickedBillAndATitleBarCloseTakesAllBack)
{
    ASSERT_EQ(m_rations.size(), 3);
    Frame().LocateRation(m_rations[0]->ID());
    ASSERT_EQ(Project().RationData().CurrentRation(), m_rations[0]);
    const std::vector<QString> before = States();

    OnDialog([&](QDialog& dialog) {
        TypeFirstLineQuantity(dialog, u"99"_s);
        // The typed quantity takes effect while the window is still open, so closing it really has
        // something to take back.
        EXPECT_NE(m_rations[0]->AdjustState(), before[0]);
        dialog.close();
    });
    Run(u"actnBatchRAdjust");
    EXPECT_EQ(States(), before);

    OnDialog([&](QDialog& dialog) {
        TypeFirstLineQuantity(dialog, u"99"_s);
        QTreeWidgetItem* own = BillItem(dialog, *m_rations[0]);
        ASSERT_TRUE(own);
        // The bill of the ration being adjusted cannot be unticked by the user, as it is always
        // part of the adjustment.
        EXPECT_FALSE(own->flags() & Qt::ItemIsUserCheckable);
        QTreeWidgetItem* unticked = BillItem(dialog, *m_rations[2]);
        ASSERT_TRUE(unticked);
        EXPECT_EQ(unticked->checkState(0), Qt::Checked);
        unticked->setCheckState(0, Qt::Unchecked);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchRAdjust");
    const std::vector<QString> after = States();
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    // The quantity was typed for the first ration only; finding 99 in the state of the second
    // shows that it was carried over.
    EXPECT_TRUE(after[1].contains(u"1001001量99"_s)) << after[1].toStdString();
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量定额调整"_s);
    // A single undo must restore both changed rations, which shows that the batch is one step.
    Run(u"actnUndo");
    EXPECT_EQ(States(), before);
}

TEST_F(BillTools, TheBatchWindowsStepBetweenCandidatesAndClearAllButTheRationsOwnBill)
{
    ASSERT_EQ(m_rations.size(), 3);
    Frame().LocateRation(m_rations[0]->ID());
    for (const QStringView command : {u"actnBatchReplaceRation", u"actnBatchRAdjust"}) {
        // 清除 treats the ration's own bill differently: it stays ticked in the adjustment window
        // and is cleared in the replacement window.
        const bool fixedOwn = command == u"actnBatchRAdjust";
        OnDialog([&](QDialog& dialog) {
            auto& tree = Child<QTreeWidget>(dialog);
            QTreeWidgetItem* own = BillItem(dialog, *m_rations[0]);
            ASSERT_EQ(tree.currentItem(), own);
            ClickButton(dialog, u"下一条"_s);
            ClickButton(dialog, u"下一条"_s);
            EXPECT_EQ(tree.currentItem(), BillItem(dialog, *m_rations[2]));
            // The current candidate moves from 0 to 1 to 2. A further 下一条 stays on 2, the last
            // one, and 上一条 then leads to 1.
            ClickButton(dialog, u"下一条"_s);
            EXPECT_EQ(tree.currentItem(), BillItem(dialog, *m_rations[2]));
            ClickButton(dialog, u"上一条"_s);
            EXPECT_EQ(tree.currentItem(), BillItem(dialog, *m_rations[1]));
            ClickButton(dialog, u"清除"_s);
            EXPECT_EQ(own->checkState(0), fixedOwn ? Qt::Checked : Qt::Unchecked);
            EXPECT_EQ(BillItem(dialog, *m_rations[1])->checkState(0), Qt::Unchecked);
            ClickButton(dialog, u"全选"_s);
            EXPECT_EQ(BillItem(dialog, *m_rations[2])->checkState(0), Qt::Checked);
            // Cancelled, so that the second command starts from the same rations as the first.
            ClickButton(dialog, u"取消"_s);
        });
        Run(command);
        VerifyPrompts();
    }
}

TEST_F(BillTools, FeeKindReachesEveryRationOfTheCodeInOneStep)
{
    Frame().LocateRation(m_rations[0]->ID());
    // The last kind of the list, matched below by choosing the last entry of the box; this needs
    // the box to list the kinds in the same order.
    const int kind = Project().FeeRates().GetFeeKindList().back().code;
    OnDialog([&](QDialog& dialog) {
        auto& kinds = Child<QComboBox>(dialog);
        kinds.setCurrentIndex(kinds.count() - 1);
        ClickButton(dialog, u"本分段所有相同定额同步修改取费类别"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchEditFeeKind");
    for (const TKvRationRecord* ration : m_rations)
        EXPECT_EQ(ration->GetFeeKind(), kind);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量修改定额取费类别"_s);
}

TEST_F(BillTools, RecycleBinNamesADamagedFileAndRestoresTheOthers)
{
    TKvBillsItem* bill = Project().BillsTree().FindItem(m_rations[0]->BillsItemID());
    // Copied before the deletion, since the bill is not to be used after it.
    const QString name = bill->GetName();
    const QString code = bill->Record().Code();
    {
        const UndoStep step(Project().OpManager(), u"删除"_s);
        Project().BillsData().DeleteNodeByID(bill->ID());
    }
    OnDialog([&](QDialog& dialog) { ClickButton(dialog, u"关闭"_s); });
    Run(u"actnClearZeroBills");

    TKvBillsItem* damagedBill = Project().BillsTree().FindItem(m_rations[1]->BillsItemID());
    // Listed before the second deletion, so that the difference afterwards is exactly the file
    // which that deletion wrote.
    const QStringList files = Project().RecycleBin().ListFiles();
    {
        const UndoStep step(Project().OpManager(), u"删除"_s);
        Project().BillsData().DeleteNodeByID(damagedBill->ID());
    }
    QStringList added = Project().RecycleBin().ListFiles();
    added.removeIf([&](const QString& path) { return files.contains(path); });
    ASSERT_EQ(added.size(), 1);
    // Keeping only the first 100 bytes leaves a file that is still listed but incomplete.
    ReplaceFile(added[0], ReadFile(added[0]).left(100));
    // The warning must name this file, while the entry of the first deletion stays usable.
    ExpectWarning(QFileInfo(added[0]).fileName());

    const QString feeKind = Project().FeeRates().GetFeeKindText(m_rations[0]->GetFeeKind());
    OnDialog([&](QDialog& dialog) {
        // An entry is the bill that was deleted; 序号 counts the rows, whatever IDs the file keeps.
        const TWQGrid& entries = *dialog.findChildren<TWQGrid*>().at(3);
        EXPECT_EQ(CellText(entries, 0, u"Name"), (code + u' ' + name).trimmed());
        EXPECT_EQ(CellText(entries, 0, u"ID"), u"1"_s);
        const TWQGrid& savedBills = *dialog.findChildren<TWQGrid*>().at(2);
        EXPECT_EQ(CellText(savedBills, 0, u"ID"), u"1"_s);
        // The saved rations show their fee kind as the ration grid does.
        const TWQGrid& rations = *dialog.findChildren<TWQGrid*>().at(1);
        EXPECT_GE(FindRow(rations, u"GetFeeKind", feeKind), 0);
        // The bills tree beside them numbers the rows it shows, as they are expanded and collapsed.
        auto& tree = Child<QTreeWidget>(dialog);
        EXPECT_EQ(ShownSerials(tree), CountTo(tree.topLevelItemCount()));
        // The next item is looked up after the current one was expanded, so rows that have just
        // appeared are visited too and the whole tree opens. With A above B and a1 inside A, the
        // order is A, a1, B.
        for (QTreeWidgetItem* item = tree.topLevelItem(0); item; item = tree.itemBelow(item))
            item->setExpanded(true); // as a user opens each row in turn
        const QStringList expanded = ShownSerials(tree);
        EXPECT_EQ(expanded, CountTo(expanded.size()));
        EXPECT_GT(expanded.size(), tree.topLevelItemCount());
        // Collapsing hides rows and the rest must be numbered anew: A, a1, B with 1, 2, 3 becomes
        // A, B with 1, 2.
        tree.collapseItem(tree.topLevelItem(0));
        const QStringList collapsed = ShownSerials(tree);
        EXPECT_EQ(collapsed, CountTo(collapsed.size()));
        tree.setCurrentItem(tree.topLevelItem(0));
        OnDialog([](QDialog& position) { ClickButton(position, u"确定"_s); });
        // The window stays open after this click; the dialog script rejects it once the answer
        // ends.
        ClickButton(dialog, u"还原节点"_s);
    });
    Run(u"actnNodeRecycleBin");
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"还原节点"_s);
    // Searched by name through the whole tree, without the pointer from before the deletion.
    bool found = false;
    for (const TKvBillsItem* item : Project().BillsTree().Nodes())
        found = found || item->GetName() == name;
    EXPECT_TRUE(found);
}

TEST_F(BillTools, RecycleBinFollowsUndoOfADeletion)
{
    const Currency total = Project().BillsData().GetProjectTotal();
    DeleteBill(u"102-2"_s);
    ASSERT_EQ(ListedEntries(), QStringList{u"102-2 施工环保费"_s});
    Run(u"actnUndo");
    // Undoing the deletion must also empty the bin, and redoing it must bring the entry back, so
    // the bin never offers a bill that is still in the tree.
    EXPECT_EQ(ListedEntries(), QStringList());
    EXPECT_EQ(Project().BillsData().GetProjectTotal(), total);
    Run(u"actnRedo");
    EXPECT_EQ(ListedEntries(), QStringList{u"102-2 施工环保费"_s});
}

TEST_F(BillTools, RedoOfARestoreNamesNoFault)
{
    const Currency total = Project().BillsData().GetProjectTotal();
    DeleteBill(u"103"_s);
    DeleteBill(u"102-2"_s);
    // Each bill goes back to its old place: 103 after 102, and 102-2 after its sibling 102-1. The
    // unchanged total and the three children of 103 show that the contents came back as well.
    RestoreAfter(u"103 临时工程与设施"_s, u"102"_s);
    RestoreAfter(u"102-2 施工环保费"_s, u"102-1"_s);
    ASSERT_EQ(Project().BillsData().GetProjectTotal(), total);
    ASSERT_EQ(BillCoded(u"103"_s).ChildCount(), 3);

    // The history holds two deletions and then two restores. Two undos take back just the
    // restores, so the bin lists both entries again; two redos repeat them.
    for (int step = 0; step < 2; ++step)
        Run(u"actnUndo");
    EXPECT_EQ(ListedEntries().size(), 2);
    for (int step = 0; step < 2; ++step)
        Run(u"actnRedo"); // an error box would fail the test
    EXPECT_EQ(Project().BillsData().GetProjectTotal(), total);
    EXPECT_EQ(BillCoded(u"103"_s).ChildCount(), 3);
    // The redo must restore the position too, not only the bill.
    EXPECT_EQ(BillCoded(u"102-2"_s).PrevSibling()->GetCode(), u"102-1"_s);
}

TEST_F(BillTools, RelatedRowsAreLinkedFromTheDialog)
{
    TKvBillsItem& current = *Project().BillsTree().FindItem(m_rations[0]->BillsItemID());
    TKvBillsItem& other = *Project().BillsTree().FindItem(m_rations[1]->BillsItemID());
    current.MakeCurrent();
    OnDialog([&](QDialog& dialog) {
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            // The read-only boxes just display something; the row number goes into the one that
            // can be edited.
            if (!box->isReadOnly())
                box->setText(QString::number(other.FlatIndex() + 1));
        }
        ClickButton(dialog, u"确定"_s);
        ClickButton(dialog, u"关联"_s);
    });
    Run(u"actnRelateBill");
    // The link is stored on both bills, each holding the ID of the other.
    EXPECT_EQ(current.Record().RelateBillID(), other.ID());
    EXPECT_EQ(other.Record().RelateBillID(), current.ID());
}

TEST_F(BillTools, BatchReplaceShowsTheBillAndItsReplacement)
{
    Project().BillsTree().FindItem(m_rations[1]->BillsItemID())->MakeCurrent();
    ASSERT_TRUE(IsEnabled(u"actnBatchReplaceBillsInfo"));
    // The caption has two spaces in the middle. ClickButton() trims only the ends, so they have to
    // be given here.
    OnDialog([&](QDialog& dialog) { ClickButton(dialog, u"取  消"_s); });
    Run(u"actnBatchReplaceBillsInfo");
}

TEST_F(BillTools, XXSummaryListsTheBranchesOfAnXXParent)
{
    OpenExample(ProjectType::Budget);
    TKvBillsItem* parent = nullptr;
    for (TKvBillsItem* item : Project().BillsTree().Nodes()) {
        // Needs a bill with at least two children whose first child has children of its own, and
        // which is not predefined, since its code is changed below.
        if (item->ChildCount() >= 2 && item->GetChild(0)->ChildCount() > 0 && !item->IsPreDefine()) {
            parent = item;
            break;
        }
    }
    ASSERT_TRUE(parent);
    {
        const UndoStep step(Project().OpManager(), u"编号"_s);
        parent->Record().SetCode(u"10501"_s);
    }
    parent->MakeCurrent();
    // Meant for the first of the two runs, where a child is current and the command only shows
    // this hint. In the second run the parent is current and the dialog opens.
    ExpectHint(u"当前选中项不是XX结点的父结点，请重新选择！"_s);
    parent->GetChild(0)->MakeCurrent();
    Run(u"actnXXCur");
    parent->MakeCurrent();
    OnDialog([&](QDialog& dialog) {
        // Checked while the dialog is open, when its view must have rows; the grid shows them
        // under two title rows.
        EXPECT_GT(Project().BillsModule().lmvXX().RecordCount(), 0);
        EXPECT_EQ(Child<TWQGrid>(dialog).FixedRowCount(), 2);
    });
    Run(u"actnXXCur");
}

TEST_F(BillTools, CountPricesAreEditedPerResource)
{
    OpenExample(ProjectType::Budget);
    OnDialog([&](QDialog& dialog) {
        auto& table = Child<QTableWidget>(dialog);
        ASSERT_GT(table.rowCount(), 0);
        // Setting the text makes the table emit the same change signal as an edit by hand.
        table.item(0, 5)->setText(u"123.45"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchCountPrice");
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量调整数量单价"_s);
}

TEST_F(BillTools, TemplateWindowAddsTheTickedRationsToTheCurrentBill)
{
    const QDir folder(GetConfigInfo().GetBillsTemplatePath());
    folder.mkpath(u"."_s);
    // A template is a GBK text file with one ration per line, where a comma may be followed by a
    // text. These two lines become the two rows that are checked below.
    ReplaceFile(folder.filePath(u"垫层.txt"_s), ToGbk(u"2-1-1-1\r\n1-1-18-2,碾压\r\n"_s));
    TKvBillsItem& bill = *Project().BillsTree().FindItem(m_rations[2]->BillsItemID());
    bill.MakeCurrent();
    const size_t before = Project().RationData().ListBillRations(bill.ID()).size();

    Run(u"actnShowBillsTemplate");
    // The window stays open after the command returns and is not modal, so it needs no queued
    // answer and is looked up among the children of the project window.
    auto& window = Child<QDialog>(Frame().Widget(), {});
    ASSERT_EQ(window.windowTitle(), u"分项模板"_s);
    auto& files = Child<QListWidget>(window);
    ASSERT_EQ(files.count(), 1);
    files.setCurrentRow(0);
    auto& rations = Child<QTreeWidget>(window);
    ASSERT_EQ(rations.topLevelItemCount(), 2);
    rations.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    ClickButton(window, u"添加"_s);
    // One of the two rows was unticked, so one ration is added, although the bill already has a
    // ration with that code.
    EXPECT_EQ(Project().RationData().ListBillRations(bill.ID()).size(), before + 1);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"添加分项模板"_s);
    ClickButton(window, u"关闭"_s);
}

} // namespace
} // namespace kovalt
