/*
 * Exercises the ration assistant, the search pane, batch replacement and the project's library
 * manager against a real project. Setup leaves a library attached, the assistant showing and a new
 * bill current, and the tests build on that state. Rations are added by locating a code and
 * double-clicking the grid, and results are read back as a string of codes in bill order. Prompts
 * are registered before the click or command that raises them.
 */
#include "controls/grid/grid.h"
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "support/printers.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/libraries/rations/ration_lib_selector.h"
#include "views/libraries/rations/ration_search.h"
#include "views/rations/ration_code_edit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace kovalt {
namespace {

class RationTools : public AppFixture
{
protected:
    // A library is added only if the new project has no active one. The bill comes last and stays
    // current, because adding rations and reading codes both work on the current bill.
    void SetUp() override
    {
        NewProject();
        if (!Libs().ActiveLib()) {
            Libs().AddLib(LibraryPath(u"示例预算定额"_s));
            Libs().OpenAll();
        }
        Frame().ShowToolPane(ToolPage::RationAssistant);
        AddBill();
    }

    static QString LibraryPath(const QString& name) { return GetAppPath() + u"定额库/"_s + name + u".zvr"_s; }
    TKvProjectRationLibs& Libs() const { return Project().RationLibs(); }
    TfrmRationAssistant& Assistant() const { return View<TfrmRationAssistant>(); }

    // The undo step lives until the method returns, so creating the bill and making it current
    // both fall within it. The bill goes under the first child of the building works node, which
    // must exist.
    TKvBillsItem& AddBill() const
    {
        TKvBillsTree& tree = Project().BillsTree();
        const int chapterId = tree.FindNode(FixedBill::BuildingWorks)->FirstChild()->ID();
        const UndoStep step(Project().OpManager(), u"插入清单"_s);
        TKvBillsItem& bill = *tree.AddItemWithID(Project().BillsData().NewBillID(), chapterId);
        bill.MakeCurrent();
        return bill;
    }

    // The click is sent to the top-level window, so the cell's centre is mapped from viewport to
    // window coordinates. Settling first lets a pending scroll or layout finish before the cell's
    // place is read.
    static void DoubleClickCurrent(TWQGrid& grid)
    {
        Settle();
        const QPoint place = grid.GetCellsRect(CellRect::Of(grid.Selection().Current())).center();
        QTest::mouseDClick(grid.window()->windowHandle(), Qt::LeftButton, {},
                           grid.viewport()->mapTo(grid.window(), place));
        Settle();
    }

    // A failed ASSERT_TRUE leaves only this helper; the calling test carries on without the
    // ration.
    void Add(const QString& code) const
    {
        ASSERT_TRUE(Assistant().LocateRation(code));
        DoubleClickCurrent(Assistant().RationGrid());
    }

    QString Codes(const TKvBillsItem& bill) const
    {
        QStringList codes;
        for (const TKvRationRecord& row : Project().RationData().ListBillRations(bill.ID()))
            codes << row.Code();
        return codes.join(u' ');
    }

    // Needs a current bill, as the pointer is dereferenced unchecked.
    QString Codes() const { return Codes(*Project().BillsData().GetCurrentBill()); }

    /// The material page has one too.
    QWidget& Selector() const
    {
        // Picks the selector on the visible page. The result is dereferenced without a check, so a
        // pane holding one must be showing.
        const auto selectors = Frame().Widget().findChildren<TKvRationLibManageFrm*>();
        return **std::ranges::find_if(selectors, &QWidget::isVisible);
    }

    void Manage(const std::function<void(QDialog&)>& work)
    {
        OnDialog(work);
        ClickButton(Selector(), u"定额库"_s);
    }
};

TEST_F(RationTools, AssistantAddsInsertsAndReplaces)
{
    Add(u"1-1-6-1"_s);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"套定额"_s);
    Assistant().LocateRation(u"2-1-1-1"_s);
    // Inserting at the cursor puts the new ration ahead of 1-1-6-1 and makes it current, so the
    // replacement that follows hits the first row and leaves the second alone.
    Assistant().actnInsertFromCurPos()->trigger();
    EXPECT_EQ(Codes(), u"2-1-1-1 1-1-6-1"_s);
    Assistant().LocateRation(u"1-1-9-2"_s);
    Run(u"actnReplaceRation");
    EXPECT_EQ(Codes(), u"1-1-9-2 1-1-6-1"_s);

    // The first undo takes back the replacement and the second the insertion, leaving the ration
    // added at the start.
    Run(u"actnUndo");
    Run(u"actnUndo");
    EXPECT_EQ(Codes(), u"1-1-6-1"_s);
}

TEST_F(RationTools, LockedBillRefusesEveryWayIn)
{
    Add(u"1-1-6-1"_s);
    Project().BillsData().GetCurrentBill()->Record().SetLocked(true);
    Assistant().LocateRation(u"1-1-9-2"_s);
    // Each of the three actions must show the hint once, and the code list must stay as it was
    // before the lock.
    for (QAction* action :
         {Assistant().actnInsertRation(), Assistant().actnInsertFromCurPos(), Assistant().actnReplaceRation()}) {
        ExpectHint(u"锁定项不允许添加定额！"_s);
        action->trigger();
    }
    EXPECT_EQ(Codes(), u"1-1-6-1"_s);
}

TEST_F(RationTools, SearchFindsByWordsAndResources)
{
    Frame().ShowToolPane(ToolPage::RationSearch);
    auto& search = View<TfrmRationSearch>();
    // Focus leaves the search box and returns before each search, since typing alone has no step
    // that clears the previous text.
    const auto find = [&](const QString& text) {
        Focus(search.RationGrid());
        Focus(*search.focusProxy());
        Type(text);
        Key(Qt::Key_Return);
        return search.RationCount();
    };
    // An empty search lists every ration, 135 here. With a plus sign all words must match, so one
    // unknown word brings the count to 0.
    EXPECT_EQ(find({}), 135);
    EXPECT_EQ(find(u"挖掘机+没有这个词"_s), 0);
    ClickButton(search, u"按工料机名称"_s);
    // Underscore, percent and quote have a special meaning in SQL patterns. They must be taken
    // literally: as a wildcard, the underscore would match any character after 水.
    EXPECT_EQ(find(u"水_"_s), 0);
    EXPECT_EQ(find(u"'%"_s), 0);
    ClickButton(search, u"按工料机代号"_s);
    ASSERT_GT(find(u"8001027"_s), 0);
    // The code is read before the double-click adds the ration, so the check does not depend on
    // what the search selects afterwards.
    const QString code = search.SelectedCode();
    DoubleClickCurrent(search.RationGrid());
    EXPECT_EQ(Codes(), code);
}

TEST_F(RationTools, BatchReplaceTakesTheTickedBillsInOneStep)
{
    std::vector<TKvBillsItem*> bills;
    for (int count = 0; count < 3; ++count) {
        bills.push_back(&AddBill());
        Add(u"1-1-6-1"_s);
    }
    Assistant().LocateRation(u"1-1-9-2"_s);
    // The dialog opens on the current bill, the third. One step back reaches the second, whose
    // tick is removed, so only the first and third are replaced.
    OnDialog([](QDialog& dialog) {
        ClickButton(dialog, u"上一条"_s);
        Child<QTreeWidget>(dialog).currentItem()->setCheckState(0, Qt::Unchecked);
        ClickButton(dialog, u"确定"_s);
    });
    Assistant().actnBatchReplaceRation()->trigger();
    const auto codes = [&] { return Codes(*bills[0]) + u' ' + Codes(*bills[1]) + u' ' + Codes(*bills[2]); };
    EXPECT_EQ(codes(), u"1-1-9-2 1-1-6-1 1-1-9-2"_s);
    // A single undo restores both replaced bills, so the batch is one step in the history.
    Run(u"actnUndo");
    EXPECT_EQ(codes(), u"1-1-6-1 1-1-6-1 1-1-6-1"_s);

    OnDialog([this](QDialog& dialog) {
        Focus(Child<TWQGrid>(dialog));
        Type(u"9-9-9-9"_s);
        // An unknown code is reported twice, once for the code itself and once for the
        // replacement, and no bill changes.
        ExpectHint(u"定额[9-9-9-9]不存在，请检查定额号。"_s);
        ExpectHint(u"定额[9-9-9-9]不存在，无法替换定额。"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Assistant().actnBatchReplaceRation()->trigger();
    EXPECT_EQ(codes(), u"1-1-6-1 1-1-6-1 1-1-6-1"_s);
}

TEST_F(RationTools, BatchReplaceOffersTheLibrarysCodes)
{
    Add(u"1-1-6-1"_s);
    OnDialog([](QDialog& dialog) {
        Focus(Child<TWQGrid>(dialog));
        Type(u"1-1-9-"_s);
        // The list of codes is already showing after the partial code 1-1-9-, before the last
        // digit completes it.
        EXPECT_TRUE(Child<TKvRCodeWqCellEdit>(dialog).IsListShown());
        Type(u"2"_s);
        Key(Qt::Key_Return);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchReplaceRation");
    EXPECT_EQ(Codes(), u"1-1-9-2"_s);
}

TEST_F(RationTools, LibraryAddedAndThenReplacedIsAttached)
{
    Add(u"1-1-6-1"_s);
    Manage([this](QDialog& dialog) {
        // The ration added above uses this library, so it cannot be deleted.
        ExpectHint(u"当前定额库已被使用，不能被删除。"_s);
        ClickButton(dialog, u"删除定额库"_s);
        // Of the three files the first is new, the second is already attached and is passed over
        // without a message, and the third is missing and raises the warning.
        ExpectFilesDialog({LibraryPath(u"示例概算定额"_s), LibraryPath(u"示例预算定额"_s), LibraryPath(u"无"_s)});
        ExpectWarning(u"无.zvr]不存在。"_s);
        ClickButton(dialog, u"增加定额库"_s);
        // Row 0 is the header and row 1 the original library, so row 2 is the one just added.
        Child<TWQGrid>(dialog).SetCurrentRow(2);
        ExpectFileDialog(LibraryPath(u"示例估算指标"_s));
        ClickButton(dialog, u"替换当前定额库"_s);
        ClickButton(dialog, u"确定"_s);
    });
    auto& list = Child<QComboBox>(Selector());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), u"示例估算指标"_s);
    Focus(list);
    // Moving down the list switches the active library; the code located next is looked up in the
    // newly attached one.
    Key(Qt::Key_Down);
    EXPECT_TRUE(Assistant().LocateRation(u"2-2-1"_s));

    // Replaced and then removed, it goes; the other library takes over.
    Manage([this](QDialog& dialog) {
        Child<TWQGrid>(dialog).SetCurrentRow(2);
        ExpectFileDialog(LibraryPath(u"示例概算定额"_s));
        ClickButton(dialog, u"替换当前定额库"_s);
        ClickButton(dialog, u"删除定额库"_s);
        ClickButton(dialog, u"确定"_s);
    });
    EXPECT_EQ(Libs().Count(), 1);
    EXPECT_EQ(list.currentText(), u"示例预算定额"_s);
    EXPECT_TRUE(Assistant().LocateRation(u"1-1-9-2"_s));
    // The search pane and the fee display are used once more now that a library is gone.
    Frame().ShowToolPane(ToolPage::RationSearch);
    Run(u"actnShowFees");
}

TEST_F(RationTools, TwentyFirstLibraryIsRefusedAndCancelChangesNothing)
{
    QStringList paths;
    // Makes 21 copies named 0 to 20. The path is appended and used as the copy's target in one
    // expression, so the list holds just the files created.
    for (int number = 0; number < 21; ++number)
        CopyFileSafely(LibraryPath(u"示例估算指标"_s), paths.emplace_back(LibraryPath(QString::number(number))));
    Manage([&](QDialog& dialog) {
        ExpectFilesDialog(paths);
        ExpectHint(u"最多只能添加20个定额库。"_s);
        ClickButton(dialog, u"增加定额库"_s);
        // One header row plus 20 libraries: the project's own and the first 19 copies. Cancel then
        // drops all 19.
        EXPECT_EQ(Child<TWQGrid>(dialog).RowCount(), 1 + 20);
        ClickButton(dialog, u"取消"_s);
    });
    EXPECT_EQ(Libs().Count(), 1);
}

} // namespace
} // namespace kovalt
