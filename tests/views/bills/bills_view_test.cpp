/*
 * Works the bills page as a user would, by typing, clicking, menus, the clipboard and files, and
 * checks the grid, the total line and the undo captions. The fixture's helpers start a project
 * with one bill in row 2, usually priced at 138,208, and most expected totals follow from that
 * figure. Answers to dialogs and prompts must be set up before the action that raises them, and
 * prompts must come in the order expected. Many tests undo once at the end to show that an action
 * was a single step.
 */
#include "views/bills/bills_view.h"

#include "controls/adapters/tree_adapter.h"
#include "controls/grid/editors/cell_editor.h"
#include "data/archive/database_archivers.h"
#include "data/history/operation_manager.h"
#include "interchange/clipboard/clipboard_formats.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "shell/app_fixture.h"
#include "views/bills/dialogs/check_bills_form.h"
#include "views/bills/library/bills_lib_view.h"
#include "views/bills/panes/bills_glj_view.h"
#include "views/bills/panes/price_elements_view.h"
#include "views/rations/sub_item_view.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace kovalt {
namespace {

// Rows of a new bills project.
constexpr int kFirstChapter = 1;
// Rows count from the first one below the grid's fixed rows. A child inserted under the chapter
// lands directly beneath it.
constexpr int kFirstBill = 2;

/// A copy of an Excel block with every quantity below the heading replaced.
void WriteBlockWithQuantity(const QString& block, const QString& copy, const QString& quantity)
{
    // Counted from 0, so the eighth column of the sheet.
    constexpr int kQuantityColumn = 7;
    const LoadedWorkbook loaded = LoadWorkbook(block);
    // Refers into the loaded workbook, which therefore has to stay alive until the copy is
    // complete. Only the first sheet is copied.
    const SheetGrid& grid = loaded.sheets.front();
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(grid.Name());
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Every cell goes over as text. Row 0 is the heading and keeps its own; a row too short to
        // reach the quantity column gets no quantity.
        for (int column = 0; column < grid.CellCount(row); ++column)
            sheet.SetCell(row, column, row > 0 && column == kQuantityColumn ? quantity : grid.Text(row, column));
    }
    SaveWorkbook(workbook, copy, WorkbookKind::Xlsx);
}

class BillsPage : public AppFixture
{
protected:
    TWQGrid& Grid() const { return View<TKvBillsView>().Grid(); }
    QString Text(int row, QStringView field) const { return CellText(Grid(), row, field); }
    void Enter(int row, QStringView field, const QString& text) { TypeInCell(Grid(), row, field, text); }
    QColor Colour(int row, QStringView field) const { return Grid().GetCellAt(CellOf(Grid(), row, field)).GetColor(); }
    int BillCount() const { return Project().BillsTree().Count(); }

    /// A new bills project with bill 101 in its first chapter.
    void StartWithBill()
    {
        NewProject();
        ClickCell(Grid(), kFirstChapter, u"Name");
        Run(u"actnInsertBillChild");
        Enter(kFirstBill, u"Code", u"101"_s);
        Enter(kFirstBill, u"Name", u"挖土方"_s);
    }

    // 3.5*3200 gives a quantity of 11,200, which at 12.34 makes the total of 138,208 that the
    // tests build on.
    void StartWithPricedBill()
    {
        StartWithBill();
        Enter(kFirstBill, u"Quantity", u"3.5*3200"_s);
        Enter(kFirstBill, u"UnitPrice", u"12.34"_s);
    }

    // Answers the dialog that asks where the new bills go, so it has to be called before the paste
    // or import. The choice is captured by value because the handler runs later, when the caller's
    // temporary string is gone.
    void PasteAs(const QString& choice)
    {
        OnDialog([choice](QDialog& dialog) {
            ClickButton(dialog, choice);
            ClickButton(dialog, u"确定"_s);
        });
    }

    /// As a click on its number in the first column does.
    void SelectWholeRow(int row)
    {
        ClickCell(Grid(), row, u"Name");
        // The click before this made the row current, and the current row, unlike the parameter,
        // includes the fixed rows. Column 0 holds the row's number.
        const QRect number = Grid().GetCellsRect(CellRect::Of({0, Grid().GetCurrentRow()}));
        // Sent to the native window, not to the viewport, so that the click takes the way of a
        // real one; its position is therefore mapped to window coordinates.
        QTest::mouseClick(Grid().window()->windowHandle(), Qt::LeftButton, {},
                          Grid().viewport()->mapTo(Grid().window(), number.center()));
        Settle();
    }

    TBillsLibView& ShowLibrary()
    {
        Frame().ShowToolPane(ToolPage::BillsLib);
        Settle();
        return View<TBillsLibView>();
    }

    /// By typing into the find box, which also opens the branches above it.
    int FindInLibrary(const QString& code)
    {
        auto& box = Child<QLineEdit>(View<TBillsLibView>(), u"edtFindByCode"_s);
        Focus(box);
        // Typing then replaces an earlier code instead of adding to it.
        box.selectAll();
        Type(code);
        const TWQGrid& grid = View<TBillsLibView>().Grid();
        // Takes off the fixed rows, so that the result fits the row parameter of ClickCell and
        // DoubleClickCell.
        return grid.GetCurrentRow() - grid.FixedRowCount();
    }

    /// The bills menu as it opens on the row: its shown items, with those of a sub-menu after it and indented.
    QStringList MenuOn(int row)
    {
        ClickCell(Grid(), row, u"Name");
        QStringList items;
        // Set up before the menu opens, because an open menu may hold up the call that showed it
        // until it is closed. The timer then reads the items and closes it.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The list stays empty if no menu came up, and the caller's checks for expected items
            // fail.
            if (!menu)
                return;
            items = ShownItems(*menu, {});
            menu->close();
        });
        emit Grid().customContextMenuRequested({});
        Settle();
        return items;
    }

    // Goes down into sub-menus by calling itself with two more spaces of indent, so a leading
    // space in the result tells a nested item from a top-level one. Separators and hidden items
    // are left out.
    static QStringList ShownItems(const QMenu& menu, const QString& indent)
    {
        QStringList items;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            items << indent + action->text();
            if (action->menu())
                items << ShownItems(*action->menu(), indent + u"  "_s);
        }
        return items;
    }
};

TEST_F(BillsPage, TypedBillIsPricedAndUndoRetracesIt)
{
    StartWithPricedBill();
    EXPECT_EQ(Text(kFirstBill, u"Quantity"), u"11200.000"_s);
    EXPECT_EQ(Text(kFirstBill, u"TotalPrice"), u"138,208"_s);
    EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[修改清单\"清单单价\"为12.34]"_s);

    // The formula breaks off after its bracket, so it is refused and the earlier quantity stays.
    ExpectError(u"输入的计算式不正确！"_s);
    Enter(kFirstBill, u"Quantity", u"2*("_s);
    EXPECT_EQ(Text(kFirstBill, u"TotalPrice"), u"138,208"_s);

    // Takes back the unit price, not the quantity, which also shows that the refused formula left
    // no step behind.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);

    // A chapter's total comes from the bills below it, so a figure typed there changes nothing.
    Enter(kFirstChapter, u"TotalPrice", u"5"_s);
    EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);

    // Full-width brackets, as a Chinese input method gives them, count like plain ones: 2*(3+4) is
    // 14.
    Enter(kFirstBill, u"Quantity", u"2*（3+4）"_s);
    EXPECT_EQ(Text(kFirstBill, u"Quantity"), u"14.000"_s);
}

TEST_F(BillsPage, ExpressionBarShowsAndEditsWhatWasTyped)
{
    StartWithPricedBill();
    auto& bar = Child<QLineEdit>(View<TKvBillsView>(), u"edtBillsExprs"_s);
    ClickCell(Grid(), kFirstBill, u"Quantity");
    // The bar shows the formula as typed, while the cell shows its result, 11200.000.
    EXPECT_EQ(bar.text(), u"3.5*3200"_s);

    // The End key puts the cursor behind the existing text, so that typing extends the formula.
    const auto append = [&](const QString& text) {
        Focus(bar);
        Key(Qt::Key_End);
        Type(text);
    };
    append(u"*9"_s);
    Key(Qt::Key_Escape);
    EXPECT_EQ(bar.text(), u"3.5*3200"_s);

    append(u"/2"_s);
    Key(Qt::Key_Return);
    // 11,200 / 2 is 5,600, and 5,600 at 12.34 is 69,104.
    EXPECT_EQ(TotalText(), u"总造价：69,104 元"_s);
    EXPECT_TRUE(Grid().HasFocusWithin());

    // Leaving for another row, and saving, store the text in the cell that it came from.
    append(u"/56"_s);
    // No Return this time: the click alone has to store the text in the bill's quantity and not in
    // the chapter's cell that was clicked. 5,600 / 56 leaves 100, hence 1,234.
    ClickCell(Grid(), kFirstChapter, u"Quantity");
    EXPECT_EQ(TotalText(), u"总造价：1,234 元"_s);
    EXPECT_FALSE(bar.isEnabled());
    ClickCell(Grid(), kFirstBill, u"Quantity");
    append(u"*2"_s);
    // The bar still has the focus, so the save must first take in the pending *2, which doubles
    // the quantity to 200.
    Run(u"actnSave");
    EXPECT_EQ(TotalText(), u"总造价：2,468 元"_s);

    Focus(Grid());
    Run(u"actnUndo");
    // Only the last edit is gone; the /56 before it was stored as a step of its own.
    EXPECT_EQ(bar.text(), u"3.5*3200/2/56"_s);
}

TEST_F(BillsPage, ExpressionBarFollowsACellMadeCurrentWhileTheGridWasUpdating)
{
    // Rebuilding the rows, as an undo or a calculation does, can move the current cell while the grid is updating.
    StartWithPricedBill();
    auto& bar = Child<QLineEdit>(View<TKvBillsView>(), u"edtBillsExprs"_s);
    ClickCell(Grid(), kFirstChapter, u"Name");
    {
        // The current cell changes while this object lives. The block ends the update before the
        // bar is checked.
        const TWQGrid::Update update(Grid());
        Grid().Selection().SetCurrent(CellOf(Grid(), kFirstBill, u"Quantity"));
    }
    Settle();
    EXPECT_EQ(bar.text(), u"3.5*3200"_s);
    EXPECT_TRUE(bar.isEnabled());
}

TEST_F(BillsPage, FormulaIsBuiltFromABaseAndTheKeypad)
{
    StartWithPricedBill();
    // The formula goes into the row of the provisional sum, whose amount counts towards the total.
    const int row = Project().BillsTree().FindItem(FixedBill::ProvisionalSum)->FlatIndex();
    ClickCell(Grid(), row, u"Name");
    OnDialog([](QDialog& dialog) {
        auto& bases = Child<QTreeWidget>(dialog);
        EXPECT_EQ(bases.topLevelItemCount(), 6);
        EXPECT_EQ(bases.topLevelItem(1)->text(1), u"-"_s);
        const QTreeWidgetItem* chapters = bases.topLevelItem(4);
        EXPECT_EQ(chapters->text(1), u"138,208"_s);
        const QPoint place = bases.visualItemRect(chapters).center();
        // The click selects the base and the double-click puts it into the formula.
        QTest::mouseClick(bases.viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(bases.viewport(), Qt::LeftButton, {}, place);
        // BackSpace takes the 7 away again, so only the slash is left when the bracket is typed.
        for (const QString& key : {u"/"_s, u"7"_s, u"BackSpace"_s})
            ClickButton(dialog, key);
        Type(u"（1+1）"_s);
        Key(Qt::Key_Return);
    });
    Run(u"actnShowExprsDlg");
    // The full-width brackets typed in the dialog arrive as plain ones, and the base is kept by
    // name in braces.
    EXPECT_EQ(Child<QLineEdit>(View<TKvBillsView>(), u"edtBillsExprs"_s).text(), u"={各章清单合计}/(1+1)"_s);
    // Half of 138,208 is 69,104, and the two together make 207,312.
    EXPECT_EQ(TotalText(), u"总造价：207,312 元"_s);
}

TEST_F(BillsPage, InterimTypeTicksItsBoxInTheSameStep)
{
    StartWithPricedBill();
    ClickCell(Grid(), kFirstBill, u"InterimType");
    Key(Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(Grid().Editor().Control());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(2);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(kFirstBill, u"InterimType"), u"专业工程"_s);
    // The type also set the bill's special interim mark, so the fixed row that sums such bills now
    // carries its price.
    EXPECT_EQ(Project().BillsTree().FindItem(FixedBill::SpecialInterim)->GetTotalPriceValue(), 138208_yuan);
    // One undo must take back the type and the mark together.
    Run(u"actnUndo");
    EXPECT_FALSE(Project().BillsTree().GetItem(kFirstBill)->Record().IsSpecialInterim());
}

TEST_F(BillsPage, InterimSumDoesNotCountItself)
{
    StartWithPricedBill();
    const TKvBillsItem& sum = *Project().BillsTree().FindItem(FixedBill::SpecialInterim);
    // Marks the bill and also the row that adds up the marked bills. If that row counted itself,
    // its sum would exceed the bill's 138,208 after the calculation.
    for (const int row : {kFirstBill, sum.FlatIndex()}) {
        Focus(Grid());
        Grid().Selection().SetCurrent(CellOf(Grid(), row, u"IsSpecialInterim"));
        Type(u" "_s);
    }
    Run(u"actnCalculate");
    EXPECT_EQ(sum.GetTotalPriceValue(), 138208_yuan);
}

TEST_F(BillsPage, RowsAreAddedDeletedAndClearedAsSingleSteps)
{
    StartWithPricedBill();
    const int count = BillCount();
    // The first node is row 0, so the number of its descendants is also the row of the last one.
    const int last = Project().BillsTree().FirstNode()->DescendantCount();
    ClickCell(Grid(), last, u"Name");
    Key(Qt::Key_Return);
    EXPECT_EQ(BillCount(), count + 1);
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), last + 1, u"Name"));

    ClickCell(Grid(), kFirstBill, u"Name");
    // Extends the selection over several cells of the one row. Delete then clears cells and keeps
    // the bill, and a single undo brings name and price back.
    ClickCell(Grid(), kFirstBill, u"UnitPrice", Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(kFirstBill, u"Name"), QString());
    Run(u"actnUndo");
    EXPECT_EQ(Text(kFirstBill, u"Name"), u"挖土方"_s);
    EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);

    ClickCell(Grid(), kFirstBill, u"Code");
    ExpectQuestion(u"确认要删除该清单项吗？"_s, Answer::Ok);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[删除清单\"挖土方\"]"_s);
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);
}

// On cells the key clears them (above); on a whole bill it is the question and the deletion of 编辑 → 删除.
TEST_F(BillsPage, DeleteOnAWholeRowAsksAndDeletesTheBillAsTheMenuDoes)
{
    StartWithPricedBill();
    SelectWholeRow(kFirstBill);
    // Makes sure that the click on the number selected every column that is not fixed; with fewer,
    // the key would clear cells instead of asking.
    ASSERT_EQ(Grid().Selection().Range().Width(), Grid().ColCount() - Grid().FixedColCount());

    // First the refusal, which must leave bill and total as they were, then the same key with
    // consent.
    ExpectQuestion(u"确认要删除该清单项吗？"_s, Answer::Cancel);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(kFirstBill, u"Name"), u"挖土方"_s);
    EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);

    ExpectQuestion(u"确认要删除该清单项吗？"_s, Answer::Ok);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[删除清单\"挖土方\"]"_s);
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);
}

TEST_F(BillsPage, CopiedRowsAndImportedFilesBecomeBills)
{
    StartWithPricedBill();
    ClickCell(Grid(), kFirstBill, u"Name");
    Run(u"actnCopyBills");
    ClickCell(Grid(), kFirstBill, u"UnitPrice");
    // Only the bills command copied the row; the current cell is now a price, and the paste still
    // inserts a whole bill after it. Twice 138,208 makes 276,416.
    PasteAs(u"后项"_s);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(kFirstBill + 1, u"Name"), u"挖土方"_s);
    EXPECT_EQ(TotalText(), u"总造价：276,416 元"_s);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[粘贴]"_s);
    Run(u"actnUndo");

    QApplication::clipboard()->setText(u"x"_s);
    ClickCell(Grid(), 0, u"Code");
    // Row 0 is a predefined item, so the text must not overwrite its code.
    ExpectError(u"不能覆盖预定义项"_s);
    Run(u"actnGridPaste");

    const QString path = GetAppPath() + u"清单.csv"_s;
    // The quoted name keeps its comma and does not split into two columns. The bill adds 2 at 1000
    // to 138,208.
    ReplaceFile(path, u"102,\"便道,便桥\",km,2,1000\n"_s.toUtf8());
    ClickCell(Grid(), kFirstBill, u"Name");
    ExpectFileDialog(path);
    // The new bill goes in front, so it takes over the row of the bill that was clicked.
    PasteAs(u"前项"_s);
    Run(u"actnImportCSV");
    EXPECT_EQ(Text(kFirstBill, u"Name"), u"便道,便桥"_s);
    EXPECT_EQ(TotalText(), u"总造价：140,208 元"_s);
}

// A name holds 255 characters: what is longer keeps its beginning, and the user hears of it once for each edit.
TEST_F(BillsPage, NamesTooLongForTheirFieldAreToldWhenTheyAreCut)
{
    StartWithBill();
    const QString typed(300, u'长');
    ExpectWarning(
        u"以下文字超出了所能保存的长度，超出的部分没有保存：\n“长长长长长长长长长长长长长长长长长长长长……”（300字，保存了前255字）"_s);
    Enter(kFirstBill, u"Name", typed);
    EXPECT_EQ(Project().BillsTree().GetItem(kFirstBill)->GetName(), typed.left(255));

    const QString path = GetAppPath() + u"清单.csv"_s;
    // 256 characters is the shortest length that no longer fits. The third name fits and must
    // neither be cut nor appear in the warning.
    ReplaceFile(path, (u"102,"_s + QString(260, u'甲') + u",km,2,1000\n103,"_s + QString(256, u'乙') +
                       u",km,1,10\n104,便道,km,1,10\n"_s)
                          .toUtf8());
    ClickCell(Grid(), kFirstBill, u"Name");
    ExpectFileDialog(path);
    PasteAs(u"后项"_s);
    // One import gives one warning that lists both cut names, not a warning for each.
    ExpectWarning(u"以下文字超出了所能保存的长度，超出的部分没有保存：\n"
                  u"“甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲甲……”（260字，保存了前255字）\n"
                  u"“乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙乙……”（256字，保存了前255字）"_s);
    Run(u"actnImportCSV");
    EXPECT_EQ(Text(kFirstBill + 1, u"Name"), QString(255, u'甲'));
    EXPECT_EQ(Text(kFirstBill + 3, u"Name"), u"便道"_s);
}

TEST_F(BillsPage, ABillsDocumentWithoutBillsIsRefusedWithAWord)
{
    StartWithPricedBill();
    const QString before = TotalText();
    const QString lastStep = Caption(u"actnUndo");
    auto data = std::make_unique<QMimeData>();
    // The clipboard document has its headers but an empty list of bills.
    PutClipDocument(*data, ClipFormat::Bills,
                    u"<Kovalt><块信息 版本号=\"3\"/><HeadInfo XMLVer=\"10.0.0.2\"/><清单列表/></Kovalt>"_s.toUtf8());
    // The clipboard takes ownership of the data, hence the release.
    QApplication::clipboard()->setMimeData(data.release());
    ClickCell(Grid(), kFirstBill, u"Name");
    ExpectHint(u"剪贴板中没有可以粘贴的清单。"_s);
    Key(Qt::Key_V, Qt::ControlModifier);
    // Checked here, so that a missing hint is reported before the comparisons below.
    VerifyPrompts();
    EXPECT_EQ(TotalText(), before);
    // The undo caption is still that of the last real edit, so the refused paste left no empty
    // step.
    EXPECT_EQ(Caption(u"actnUndo"), lastStep);
}

TEST_F(BillsPage, DraggingTheFillHandleIsOneStep)
{
    StartWithPricedBill();
    ClickCell(Grid(), kFirstBill, u"Name");
    // The two new rows have no price yet and give the drag something to fill.
    Run(u"actnGridInsert");
    Run(u"actnGridInsert");
    ClickCell(Grid(), kFirstBill, u"UnitPrice");
    const auto area = [this](int row) { return Grid().GetCellsRect(CellRect::Of(CellOf(Grid(), row, u"UnitPrice"))); };
    const QPoint end = area(kFirstBill + 2).center();
    // The fill handle sits at the bottom right corner of the current cell. The drag starts there
    // and ends two rows further down.
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, area(kFirstBill).bottomRight());
    QTest::mouseMove(Grid().viewport(), end);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, end);
    Settle();
    EXPECT_EQ(Text(kFirstBill + 2, u"UnitPrice"), u"12.34"_s);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[拖动填充]"_s);
    Run(u"actnUndo");
    // The nearer of the two filled rows is empty again as well, so one undo covers the whole drag.
    EXPECT_EQ(Text(kFirstBill + 1, u"UnitPrice"), QString());
}

TEST_F(BillsPage, ChecksAndBookmarksColourTheRows)
{
    StartWithBill();
    EXPECT_EQ(Colour(kFirstChapter, u"Name"), QColor(196, 202, 251));
    EXPECT_EQ(Colour(kFirstBill, u"Name"), Grid().Color());
    // The bill has no quantity yet and is marked, while row 0 keeps the plain background.
    Run(u"actnShowBillsZeroQuantity");
    EXPECT_EQ(Colour(kFirstBill, u"Name"), QColor(255, 255, 170));
    EXPECT_EQ(Colour(0, u"Name"), Grid().Color());

    // A click with Alt sets a bookmark, which replaces the chapter's own colour.
    ClickCell(Grid(), kFirstChapter, u"Name", Qt::AltModifier);
    EXPECT_TRUE(Project().BillsTree().GetItem(kFirstChapter)->Record().HaveBookmark());
    EXPECT_NE(Colour(kFirstChapter, u"Name"), QColor(196, 202, 251));
}

// In a budget the check marks every coded item without a design quantity, parents too, but an item of part one
// keeps its own colour: 105 隧道工程 has no quantity and is not marked, 11001 施工场地建设费 is.
TEST_F(BillsPage, TheZeroQuantityCheckOfABudgetMarksItemsBelowTheParts)
{
    OpenExample(ProjectType::Budget);
    const auto row = [this](const QString& code) { return FindRow(Grid(), u"Code", code); };
    Run(u"actnShowBillsZeroQuantity");
    EXPECT_EQ(Colour(row(u"105"_s), u"Name"), QColor(196, 202, 251));
    EXPECT_EQ(Colour(row(u"11001"_s), u"Name"), QColor(255, 255, 170));
    EXPECT_EQ(Colour(row(u"10101"_s), u"Name"), Grid().Color());
}

TEST_F(BillsPage, LibraryAddsByDoubleClickAndByTicks)
{
    NewProject();
    TBillsLibView& library = ShowLibrary();
    // Nothing is ticked yet, so the button only explains itself and adds no bill.
    ExpectHint(u"未在项目前打勾。"_s);
    ClickButton(library, u"添加"_s);

    const int count = BillCount();
    // One double-click brings three rows, and the row of the clicked code becomes the current one,
    // with the focus back in the bills grid.
    DoubleClickCell(library.Grid(), FindInLibrary(u"203-1-a"_s), u"Name");
    EXPECT_EQ(BillCount(), count + 3);
    EXPECT_EQ(Grid().GetCurrentRow(), CellOf(Grid(), FindRow(Grid(), u"Code", u"203-1-a"_s), u"Name").y());
    EXPECT_TRUE(Grid().HasFocusWithin());
    EXPECT_EQ(Child<QTreeWidget>(library).topLevelItemCount(), 3);

    ClickCell(library.Grid(), FindInLibrary(u"202"_s), u"Ticked");
    ClickButton(library, u"添加"_s);
    // The ticked branch brings seven more rows, 3 + 7 = 10, and the undo below removes all seven
    // at once.
    EXPECT_EQ(BillCount(), count + 10);
    Run(u"actnUndo");
    EXPECT_EQ(BillCount(), count + 3);
}

TEST_F(BillsPage, BudgetTakesCodesFromTheOpenListAndNumbersChildren)
{
    NewProject(ProjectType::Budget);
    ClickCell(Grid(), kFirstChapter, u"Name");
    // A budget takes its new items from the list in the side pane. While that is closed, the
    // command gives a hint and inserts nothing.
    ExpectHint(u"请先点击右上角“项目表”"_s);
    Run(u"actnInsertBillChild");
    ShowLibrary();
    Run(u"actnInsertBillChild");
    // The first command adds a child and this one a sibling after it; the sibling comes with its
    // code and name from the list.
    Run(u"actnInsertBillAfter");
    EXPECT_EQ(Text(kFirstBill + 1, u"Name"), u"临时便桥、便涵"_s);
    Enter(kFirstBill, u"DesignQuantity", u"2"_s);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销[修改分项\"设计数量数量1\"为2]"_s);

    ClickCell(Grid(), kFirstChapter, u"Name");
    OnDialog([](QDialog& dialog) {
        Focus(Child<QLineEdit>(dialog, u"edtTail"_s));
        Key(Qt::Key_End);
        Key(Qt::Key_Backspace);
        // Replaces the last character of the tail. The 9 is the number to start from, and the
        // children count upwards with two digits: 10109, then 10110.
        Type(u"x9"_s);
        EXPECT_EQ(Child<QLineEdit>(dialog, u"edtPreview"_s).text(), u"10109、10110 ..."_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnRenumberCode");
    EXPECT_EQ(Text(kFirstBill + 1, u"Code"), u"10110"_s);
}

TEST_F(BillsPage, MenuGathersBlocksAndClonesIntoSubMenus)
{
    StartWithBill();
    const QStringList items = MenuOn(kFirstBill);
    const QStringList blocks = {u"块文件"_s,        u"  导入块"_s,         u"  导出块"_s,        u"  导出块到模板库"_s,
                                u"  导出Excel块"_s, u"  导入Excel块"_s,    u"  Excel块更新量"_s, u"模板克隆"_s,
                                u"  生成块模板"_s,  u"  从模板克隆定额"_s, u"  克隆到→"_s};
    const qsizetype at = items.indexOf(blocks.first());
    // Stops here if the sub-menu is missing, since the index of -1 would make the comparison below
    // meaningless. The message shows the menu as it was.
    ASSERT_GE(at, 0) << items.join(u'/').toStdString();
    // The items must follow one another in exactly this order. The indent shows which of them
    // belong to a sub-menu.
    EXPECT_EQ(items.mid(at, blocks.size()), blocks);
    // Without an indent this would be a top-level entry; the import has to be in the sub-menu
    // only.
    EXPECT_FALSE(items.contains(u"导入块"_s));
}

TEST_F(BillsPage, BudgetMenuOffersLoanInterestOnItsOwnBillAndNoBillNumbers)
{
    NewProject(ProjectType::Budget);
    const QString loan = u"建设期贷款利息设置..."_s;
    // The item depends on the row that the menu opens on: it is offered on the loan interest bill
    // and missing on the chapter.
    EXPECT_TRUE(MenuOn(FindRow(Grid(), u"Name", u"建设期贷款利息"_s)).contains(loan));
    const QStringList items = MenuOn(kFirstChapter);
    EXPECT_FALSE(items.contains(loan));
    EXPECT_FALSE(items.contains(u"批量替换清单数据"_s));
}

TEST_F(BillsPage, LowerPanesFollowTheBillAndItsPrices)
{
    StartWithBill();
    Enter(kFirstBill, u"Units", u"m3"_s);
    Enter(kFirstBill, u"Quantity", u"2000"_s);
    ClickCell(Grid(), kFirstBill, u"Name");
    ASSERT_TRUE(Project().RationData().AddRation(u"1-1-6-1"_s, {.quantity = 2})); // 112 days of labour each

    Frame().ShowBillsLowerPage(BillsLowerPage::Resources);
    TWQGrid& resources = View<TKvFrmBillsGLJView>().Grid();
    // 2 units of the ration at 112 days each.
    EXPECT_EQ(CellText(resources, 0, u"Amount"), u"224.000"_s);
    TypeInCell(resources, 0, u"BudgetPrice", u"100"_s);
    EXPECT_EQ(CellText(resources, 0, u"BudgetPrice"), u"100.000"_s);
    Run(u"actnUndo");
    EXPECT_EQ(CellText(resources, 0, u"BudgetPrice"), u"106.280"_s);
    // Sets the labour price to 100 again, which the last check of this test relies on.
    Run(u"actnRedo");
    ClickCell(Grid(), kFirstBill + 1, u"Name");
    // The pane follows the current bill and empties when a row without resources is clicked.
    EXPECT_EQ(CellText(resources, 0, u"Code"), QString());

    Frame().ShowBillsLowerPage(BillsLowerPage::PriceElements);
    ClickCell(Grid(), 0, u"Name");
    // The first row gathers the labour of the bills below it: 224 days at 100.
    EXPECT_EQ(CellText(View<TKvFrmBillsPrcElementView>().Grid(), 0, u"LabourFee").toDouble(), 22400);
}

TEST_F(BillsPage, ExcelBlockGoesOutAndComesBackUnderAnotherBill)
{
    StartWithBill();
    Enter(kFirstBill, u"Quantity", u"100"_s);
    TKvRationData& rations = Project().RationData();
    ClickCell(Grid(), kFirstBill, u"Name");
    TKvRationRecord* added = rations.AddRation(u"1-1-9-2"_s, {.quantity = 1});
    ASSERT_TRUE(added);
    TKvRationRecord& digging = *added;
    {
        // Groups the direct changes to the record into one step, which closes at the end of the
        // block. The adjustment is there to show later that a block carries it along.
        const UndoStep step(Project().OpManager(), u"调整"_s);
        const QString text = u"[人工×1.1]; "_s;
        TKvRAdjustData::SetAdjustState(
            digging,
            rations.AdjustData().ApplyCodeItems(TDrawingRationResolver().Resolve(text), digging,
                                                {.libId = digging.LibID(), .exactCoefText = true, .adjustText = text}));
    }
    rations.AutoCreateEquipment(*Project().BillsData().GetCurrentBill());
    TlmDataView& machines = rations.lmvMachineElectron();
    // Gives the equipment row a quantity and a price of its own, so that the block also holds an
    // amount that does not come from a ration library.
    for (const auto& [field, text] : {std::pair{u"Quantity", u"1"_s}, {u"UnitDirectFee", u"1234567.89"_s}}) {
        const UndoStep step(Project().OpManager(), u"修改"_s);
        // The cell is written at the view's current index, so the record has to be current first.
        ASSERT_TRUE(machines.GotoRecord(machines.GetRecord(0)));
        machines.SetCellText(machines.GetCurrentIndex(), machines.FindColumn(field)->Index(), text);
    }
    Run(u"actnCalculate");
    const TKvBillsItem& original = *Project().BillsData().GetCurrentBill();
    const Currency amount = original.GetTotalPriceValue();
    // The bill must cost more than the equipment alone, which shows that both the equipment and
    // the ration went into its total.
    ASSERT_GT(amount, Currency::FromFloat(1234567.89));

    const QString path = HomePath(u"块.xls"_s);
    ExpectFileDialog(path);
    Run(u"actnExpExcel");
    Run(u"actnInsertBillAfter");
    constexpr int kSecondBill = kFirstBill + 1;
    Enter(kSecondBill, u"Code", u"102"_s);
    Enter(kSecondBill, u"Name", u"填方"_s);
    ClickCell(Grid(), kSecondBill, u"Name");
    const TKvBillsItem& other = *Project().BillsData().GetCurrentBill();
    ASSERT_EQ(other.GetCode(), u"102");
    // Taken just before the import, to be compared with the state after the undo.
    const QString lastStep = Project().OpManager().GetUndoCaption();
    const QString total = TotalText();
    ExpectFileDialog(path);
    PasteAs(u"子项"_s);
    Run(u"actnImpExcel");

    // The block must arrive as one child of bill 102, with the same price as the original.
    ASSERT_EQ(std::ranges::distance(other.Children()), 1);
    const TKvBillsItem& copy = *other.FirstChild();
    EXPECT_EQ(copy.GetName(), u"挖土方");
    EXPECT_EQ(copy.GetTotalPriceValue(), amount);
    const auto rows = rations.ListBillRations(copy.ID());
    const auto equipment = std::ranges::find_if(rows, &TKvRationRecord::IsMECalc);
    ASSERT_NE(equipment, rows.end());
    EXPECT_EQ((*equipment).UnitDirectFee(), Currency::FromFloat(1234567.89));
    // Without this check, two empty adjustments would pass as equal in the next line.
    EXPECT_FALSE(digging.AdjustState().isEmpty());
    EXPECT_EQ((*rows.begin()).AdjustState(), digging.AdjustState());
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"导入Excel块");
    // The rations pane shows the rations of the imported bill, which is now the current one.
    ASSERT_EQ(Project().BillsData().GetCurrentBill(), &copy);
    EXPECT_EQ(CellText(View<TKvBillsSubItemView>().zgRations(), 0, u"Code"), u"1-1-9-2"_s);

    // One step takes it back.
    Run(u"actnUndo");
    // The imported bill is out of the tree from here on, so the test no longer uses its reference.
    EXPECT_TRUE(other.IsLeaf());
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), lastStep);
    EXPECT_EQ(TotalText(), total);

    // The block's quantity comes back through 更新Excel块.
    Enter(kFirstBill, u"Quantity", u"50"_s);
    ClickCell(Grid(), kFirstBill, u"Name");
    ExpectFileDialog(path);
    Run(u"actnUpdateExcel");
    // The block was written at a quantity of 100, so the update replaces the 50 typed since.
    EXPECT_EQ(original.Record().Quantity(), 100);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"更新Excel块");

    // A quantity that overflows the totals changes nothing.
    const QString large = HomePath(u"大块.xlsx"_s);
    // Reads the .xls block and writes it out as .xlsx with the excessive quantity.
    WriteBlockWithQuantity(path, large, u"1e14"_s);
    const int undoCount = Project().OpManager().UndoCount();
    const QString updated = TotalText();
    ExpectFileDialog(large);
    ExpectWarning(u"文件中的数量过大，计算结果超出范围，没有更新任何内容。"_s);
    Run(u"actnUpdateExcel");
    EXPECT_EQ(original.Record().Quantity(), 100);
    // Counting the steps shows that the refused update neither added one nor left a partial change
    // to be undone.
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
    EXPECT_EQ(TotalText(), updated);
}

TEST_F(BillsPage, ResourcePaneRefusesAPriceThatIsCalculated)
{
    StartWithBill();
    ClickCell(Grid(), kFirstBill, u"Name");
    ASSERT_TRUE(Project().RationData().AddRation(u"1-1-9-2"_s, {.quantity = 1}));
    Frame().ShowBillsLowerPage(BillsLowerPage::Resources);
    TWQGrid& resources = View<TKvFrmBillsGLJView>().Grid();
    const int excavator = FindRow(resources, u"Code", u"8001027"_s);
    ExpectHint(u"当前机械有费用组成"_s);
    TypeInCell(resources, excavator, u"BudgetPrice", u"1"_s);
    // The machine's price is worked out from its parts, so the typed 1 is refused and the
    // calculated price stays.
    EXPECT_EQ(CellText(resources, excavator, u"BudgetPrice").toDouble(), 1175.68);
}

TEST_F(BillsPage, OwnersFixedBillsTakeOnlyPrices)
{
    StartWithPricedBill();
    // Sets the kind in the file's header directly. The project is then saved and opened again, so
    // that the page meets it as it would meet an owner's file.
    Project().BaseData().Archiver().Header().SetFileKind(DataFileKind::FixedBills);
    Run(u"actnSave");
    // Kept as a copy, because the project is gone after the restart.
    const QString fileName = Project().BaseData().FileName();
    Restart();
    OpenProject(fileName);

    QApplication::clipboard()->setText(u"10"_s);
    // This entry must have no effect; the total at the end proves it.
    Enter(kFirstBill, u"Quantity", u"1"_s);
    ClickCell(Grid(), kFirstBill, u"Name");
    for (const QStringView id :
         {u"actnGridPaste", u"actnGridCut", u"actnGridInsert", u"actnGridUpLevel", u"actnInsertBillAfter"})
        EXPECT_FALSE(IsEnabled(id)) << id.toString().toStdString();
    ClickCell(Grid(), kFirstBill, u"UnitPrice");
    Run(u"actnGridPaste");
    // The pasted price of 10 applies to the old quantity: 11,200 at 10 is 112,000. Had the typed 1
    // been accepted, the total would be 10.
    EXPECT_EQ(TotalText(), u"总造价：112,000 元"_s);
}

TEST_F(BillsPage, EscapeClosesTheConcreteTotals)
{
    NewProject();
    Run(u"actnShowConcrete");
    // Becomes null when the window is destroyed, so the last check tells closing for good from
    // mere hiding.
    const QPointer totals(QApplication::activeWindow());
    ASSERT_TRUE(totals && totals->windowTitle() == u"混凝土合计"_s);
    // The key is pressed in the grid, so it has to get from there to the window.
    Focus(Child<TWQGrid>(*totals));
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(totals.isNull());
}

TEST_F(BillsPage, LostBillsAreListedOnOpening)
{
    StartWithBill();
    // Gives the bill a parent that is not in the project, which cuts it off from the tree.
    Project().BillsTree().GetItem(kFirstBill)->Record().SetParentID(4711);
    Run(u"actnSave");
    const QString fileName = Project().BaseData().FileName();
    Restart();

    bool listed = false;
    // Registered before the project is opened, because the list appears while it opens. If no
    // dialog comes, the flag stays false and the test fails.
    OnDialog<TKvCheckBillsForm>(
        [&](TKvCheckBillsForm& form) { listed = Child<TWQGrid>(form).GetAllText().contains(u"挖土方"); });
    OpenProject(fileName);
    Settle();
    EXPECT_TRUE(listed);
}

// The empty rows below the last bill belong to no bill, and neither do the rations that a bill above them has.
TEST_F(BillsPage, AnEmptyRowShowsNoRations)
{
    OpenExample();
    const TWQGrid& rations = View<TKvBillsSubItemView>().zgRations();
    ClickCell(Grid(), FindRow(Grid(), u"Code", u"103-2"_s), u"Name");
    ASSERT_EQ(AdapterOf(rations)->RecordCount(), 1);

    // Moves to the last row of the grid, which lies below the last bill, so that no bill is
    // current.
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(Project().BillsData().GetCurrentBill(), nullptr);
    EXPECT_EQ(AdapterOf(rations)->RecordCount(), 0);

    // Going back shows that the pane was only emptied for the empty row and the bill still has its
    // ration.
    ClickCell(Grid(), FindRow(Grid(), u"Code", u"103-2"_s), u"Name");
    EXPECT_EQ(AdapterOf(rations)->RecordCount(), 1);
}

} // namespace
} // namespace kovalt
