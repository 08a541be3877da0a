/*
 * Drives the search-and-replace page of the example project through clicks, typed keys and named
 * commands, then checks the page's lists against the bills grid and the project's data. The
 * fixture opens the example and shows the page before each test body. Hints, questions and file
 * dialogs are scripted, so each expectation is queued ahead of the step that raises the prompt,
 * which is answered while that step runs. Rows given to the cell helpers start at 0 below the
 * heading rows.
 */
#include "controls/adapters/tree_adapter.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/data_module.h"
#include "model/rations/ration_data.h"
#include "shell/app_fixture.h"
#include "views/bills/bills_view.h"
#include "views/search/search_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace kovalt {
namespace {

class SearchPageTest : public AppFixture
{
protected:
    void SetUp() override
    {
        OpenExample();
        Run(u"actnShowSearchAndReplace");
    }

    TfrmSearchAndReplace& Page() const { return View<TfrmSearchAndReplace>(); }
    TWQGrid& List(const QString& name) const { return Child<TWQGrid>(Page(), name); }
    TWQGrid& BillsGrid() const { return View<TKvBillsView>().Grid(); }
    // RowCount() includes the fixed rows, so a list with one heading row and two hits has a count
    // of 3 and gives 2 here.
    static int Rows(const TWQGrid& grid) { return grid.RowCount() - grid.FixedRowCount(); }

    // The old text is selected and erased before typing, so the box ends up with the new text
    // alone. Return submits it. An empty text submits a blank box, which the percentage test
    // relies on.
    void Enter(const QString& box, const QString& text) const
    {
        auto& edit = Child<QLineEdit>(Page(), box);
        Focus(edit);
        edit.selectAll();
        Key(Qt::Key_Backspace);
        Type(text);
        Key(Qt::Key_Return);
    }

    // The tree must have a first node with a child, as the example does, because that child's ID
    // places the new bill. The reference is to the project's own bill, so take the ID if the bill
    // will be deleted.
    TKvBillsItem& AddBill(const QString& name) const
    {
        TKvBillsData& bills = Project().BillsData();
        TKvBillsTree& tree = Project().BillsTree();
        TKvBillsItem& bill = *tree.AddItemWithID(bills.NewBillID(), tree.FirstNode()->FirstChild()->ID());
        bill.Record().SetName(name);
        return bill;
    }
};

TEST_F(SearchPageTest, FindsReplacesAndLocatesBills)
{
    const int pier = AddBill(u"甲墩"_s).ID();
    const int abutment = AddBill(u"甲台"_s).ID();
    ClickButton(Page(), u"清单名称"_s);
    // The blanks around the text must not count: neither name contains one, yet two rows are
    // expected, and the question below quotes 甲 without them.
    Enter(u"searchText"_s, u" 甲 "_s);
    TWQGrid& found = List(u"foundBills"_s);
    ASSERT_EQ(Rows(found), 2);
    // AddBill sets only a name, so both hits add nothing to the two totals.
    EXPECT_EQ(Child<QLabel>(Page(), u"totals"_s).text(), u"【金额合计】0 【数量合计】0"_s);

    Enter(u"replacement"_s, u"乙"_s);
    ExpectQuestion(u"确定要将查询结果中所有包含的 “甲” 替换成 “乙” 吗？"_s, Answer::Ok);
    ClickButton(Page(), u"替换"_s);
    EXPECT_EQ(CellText(found, 1, u"Name"), u"乙台"_s);
    EXPECT_GE(FindRow(BillsGrid(), u"Name", u"乙墩"_s), 0);

    // Cutting the tree back to level 0 first makes the Visible() check meaningful: locating must
    // also open the branch that holds the bill.
    Project().BillsTree().ExpandToLevel(0);
    DoubleClickCell(found, 1, u"Name");
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), abutment);
    EXPECT_TRUE(Project().BillsData().GetCurrentBill()->Visible());

    // The found row outlives its bill. Double-clicking it must then give the hint instead of
    // moving to a bill.
    Project().BillsData().DeleteNodeByID(pier);
    ExpectHint(u"无法定位，清单可能已被删除。"_s);
    DoubleClickCell(found, 0, u"Name");
}

// After a replace the list follows the new text, not the one first searched for. Undo turns both
// names back to 甲, so the hits for 乙 fall from 2 to 0, and redo brings the two rows back in the
// order the bills were added.
TEST_F(SearchPageTest, UndoAndRedoOfAReplaceSearchAgain)
{
    AddBill(u"甲墩"_s);
    AddBill(u"甲台"_s);
    ClickButton(Page(), u"清单名称"_s);
    Enter(u"searchText"_s, u"甲"_s);
    Enter(u"replacement"_s, u"乙"_s);
    ExpectQuestion(u"确定要将查询结果中所有包含的 “甲” 替换成 “乙” 吗？"_s, Answer::Ok);
    ClickButton(Page(), u"替换"_s);
    TWQGrid& found = List(u"foundBills"_s);
    ASSERT_EQ(Rows(found), 2);

    Run(u"actnUndo");
    EXPECT_GE(FindRow(BillsGrid(), u"Name", u"甲墩"_s), 0);
    EXPECT_EQ(Rows(found), 0); // nothing holds 乙 any more

    Run(u"actnRedo");
    ASSERT_EQ(Rows(found), 2);
    EXPECT_EQ(CellText(found, 0, u"Name"), u"乙墩"_s);
    EXPECT_EQ(CellText(found, 1, u"Name"), u"乙台"_s);
}

TEST_F(SearchPageTest, ARationIsLocatedFromItsListAndFromItsResource)
{
    // No search text is entered, yet row 3 is used below, so the button alone must list at least
    // four rations.
    ClickButton(Page(), u"定额编号"_s);
    TWQGrid& found = List(u"foundRations"_s);
    DoubleClickCell(found, 3, u"Code");
    ASSERT_TRUE(Project().RationData().CurrentRation());
    EXPECT_EQ(Project().RationData().CurrentRation()->Code(), CellText(found, 3, u"Code"));

    // Leaves the bills page first, so that the ActiveView() check shows that locating by resource
    // code switches back to it.
    Run(u"actnShowGLJs");
    Frame().LocateByGLJCode(u"5509001"_s);
    EXPECT_EQ(Project().ActiveView(), ProjectPage::Bills);
    EXPECT_TRUE(Project().GLJData().FindLineByCode(Project().RationData().CurrentRationID(), u"5509001"_s));
    TWQGrid& uses = List(u"resourceUses"_s);
    EXPECT_TRUE(uses.HasFocusWithin());
    EXPECT_EQ(uses.HiddenRowCount(), 0);

    // The count starts at 1 and rows at 0, so four uses give row 3. The list must not be empty, or
    // the row would be -1.
    const int last = Rows(uses) - 1;
    DoubleClickCell(uses, last, u"Name");
    EXPECT_EQ(Project().RationData().CurrentRation()->Name(), CellText(uses, last, u"Name"));
}

// One hint is queued for two entries: the blank one must use it up, and 5*5 must pass without a
// prompt. The formula is worked out to 25, which is read after a restart to show that it was
// stored.
TEST_F(SearchPageTest, ThePercentageIsCheckedAndKept)
{
    ClickButton(Page(), u"清单编号"_s);
    ExpectHint(u"百分比值必须指定，不能为空!"_s);
    Enter(u"percent"_s, {});
    Enter(u"percent"_s, u"5*5"_s);
    Restart();
    EXPECT_EQ(GetConfigInfo().GetAboveAveragePercent(), u"25"_s);
}

TEST_F(SearchPageTest, BookmarksKeepTheirNotesAndFollowUndo)
{
    // Alt and a click toggles a bookmark. Row 3 is marked before row 2, but the list follows the
    // order of the bills, so its row 0 is bill row 2.
    ClickCell(BillsGrid(), 3, u"Name", Qt::AltModifier);
    ClickCell(BillsGrid(), 2, u"Name", Qt::AltModifier);
    TWQGrid& list = List(u"bookmarks"_s);
    ASSERT_EQ(Rows(list), 2);
    EXPECT_EQ(CellText(list, 0, u"Name"), CellText(BillsGrid(), 2, u"Name"));

    auto& note = Child<QPlainTextEdit>(Page());
    Focus(note);
    Type(u"待核"_s);
    // Choosing the other bookmark stores the note typed for the first one and loads the second
    // one's, which is still empty.
    ClickCell(list, 1, u"Name");
    EXPECT_EQ(note.toPlainText(), QString());
    EXPECT_EQ(Project().BillsTree().GetItem(2)->Record().BookmarkStr(), u"待核"_s);

    // Saving takes a note that is still being typed.
    Focus(note);
    Type(u"已核"_s);
    Run(u"actnSave");
    EXPECT_EQ(Project().BillsTree().GetItem(3)->Record().BookmarkStr(), u"已核"_s);

    // The second Alt-click on this row removes its bookmark. The one left is bill row 2, so its
    // note 待核 comes back into the box.
    ClickCell(BillsGrid(), 3, u"Name", Qt::AltModifier);
    EXPECT_EQ(Rows(list), 1);
    EXPECT_EQ(note.toPlainText(), u"待核"_s);
    Run(u"actnUndo");
    EXPECT_EQ(Rows(list), 2);
}

TEST_F(SearchPageTest, ANoteNeedsABookmarkAndANewBookmarkTakesTheChosenColour)
{
    ClickButton(Page(), u"书签批注"_s);
    auto& note = Child<QPlainTextEdit>(Page());
    Focus(note);
    Type(u"待核"_s);
    // Queued after the typing because the hint is due only when the focus leaves the note. A
    // prompt during the typing would fail the test. The text is then dropped, as there is no
    // bookmark to hold it.
    ExpectHint(u"无法定位，您未设置清单书签，不能设置批注!"_s);
    Focus(BillsGrid());
    EXPECT_EQ(note.toPlainText(), QString());

    ClickButton(Page(), u"设置"_s);
    TWQGrid& colors = List(u"bookmarkColors"_s);
    // GetCell() counts the heading row, unlike the cell helpers, so grid row 3 is entry 2 of
    // BookmarkColors(), the one read back below.
    QTest::mouseDClick(colors.viewport(), Qt::LeftButton, {}, colors.GetCell(0, 3).GetPixelRect().center());
    Focus(colors);
    colors.Selection().SetCurrent({1, 3});
    Type(u"疑问"_s);
    Key(Qt::Key_Return);
    Run(u"actnSetBookmark");
    const BookmarkColorEntry& chosen = Project().DM().BookmarkColors().at(2);
    EXPECT_EQ(chosen.memo, u"疑问"_s);
    EXPECT_EQ(Project().BillsData().GetCurrentBill()->Record().BookmarkColor(), chosen.color);
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

// The project holds 10 and the file 12, and the difference reads 数量12改10: the file's value first,
// then the project's. The code attribute and DataType follow the kind of project, so the test
// works with either.
TEST_F(SearchPageTest, TakeoffComparisonListsTheChangedQuantityAndLocatesIt)
{
    TKvBillsItem& pier = AddBill(u"甲墩"_s);
    pier.Record().SetCode(u"999-9"_s);
    pier.Record().SetQuantity(10);
    View<TKvBillsView>().LocateBill(pier.ID());
    const QString element = Project().IsBillsProject() ? uR"(<Bills b_Code="999-9" Name="甲墩" Quantity="12"/>)"_s
                                                       : uR"(<Bills Code="999-9" Name="甲墩" Quantity="12"/>)"_s;
    const QString file = WriteHomeFile(
        u"对比.XML"_s,
        uR"(<?xml version="1.0" encoding="utf-8"?><Root><Info DataType="%1"/><BillList>%2</BillList></Root>)"_s
            .arg(Project().IsBillsProject() ? u"Gcl" : u"Xmj", element)
            .toUtf8());
    ExpectFileDialog(file);
    Run(u"actnCompareFromXML_DQ");

    EXPECT_EQ(Child<QLineEdit>(Page(), u"takeoffFile"_s).text(), file);
    TWQGrid& differences = List(u"takeoffDifferences"_s);
    // The file names a single bill. The example's other bills must not turn up as differences.
    ASSERT_EQ(Rows(differences), 1);
    EXPECT_EQ(CellText(differences, 0, u"Operate"), u"修改");
    EXPECT_EQ(CellText(differences, 0, u"Quantity"), u"数量12改10");

    // Moves to another bill first, so that the double click has to bring the changed one back. It
    // must also land in the Quantity column, although the Name cell was clicked.
    View<TKvBillsView>().LocateBill(Project().BillsTree().FirstNode()->ID());
    DoubleClickCell(differences, 0, u"Name");
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), pier.ID());
    EXPECT_EQ(BillsGrid().GetCurrentCol(), View<TKvBillsView>().Adapter().GridColOfField(u"Quantity"));

    Project().BillsData().DeleteNodeByID(pier.ID());
    ExpectHint(u"清单已被删除，无法定位。"_s);
    DoubleClickCell(differences, 0, u"Name");
}

} // namespace
} // namespace kovalt
