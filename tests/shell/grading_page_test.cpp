/*
 * Checks the grading page and the bills wizard, both of which belong to the regional variant of
 * the program. Tests switch the variant on in the settings, open an example, run the command that
 * shows the page and then work on its widgets. Results are read from the tables, from the bill
 * records and from the undo history, so both the display and the data behind it are covered.
 */
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/grading/bills_grade_data.h"
#include "shell/app_fixture.h"
#include "views/bills/fairy/bills_fairy_view.h"
#include "views/grading/bills_grade_view.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace kovalt {
namespace {

class GradingPage : public AppFixture
{
protected:
    // The setting comes before the project is opened, because a project window opened without the
    // variant has no grading page.
    TfrmBillsGrade& OpenPage(ProjectType type)
    {
        GetConfigInfo().SetRegionalVariant(true);
        OpenExample(type);
        Run(u"actBillsGrade");
        return View<TfrmBillsGrade>();
    }
};

TEST_F(GradingPage, GradesTheExampleAndShowsItsStatistics)
{
    TfrmBillsGrade& page = OpenPage(ProjectType::Budget);
    EXPECT_EQ(page.cbbPBLib().currentText(), u"示例项目清单");
    // A budget shows neither sub-item codes nor bill quantities.
    EXPECT_ANY_THROW(CellOf(page.wgBillsGrade(), 0, u"B_Code"));
    EXPECT_ANY_THROW(CellOf(page.wgBillsGrade(), 0, u"Quantity"));

    ClickButton(page, u"重新评分"_s);
    // The whole grading must stand in the undo history under its own name.
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"清单评分");
    // Stops the test before the cells are read, since QTableWidget::item() returns null for a cell
    // that does not exist.
    ASSERT_GT(page.wgStat().rowCount(), 1);
    EXPECT_EQ(page.wgStat().item(0, 1)->text(), u"第一部分 建筑安装工程费");
    EXPECT_EQ(page.wgValues().item(0, 0)->text(), u"标准分合计");
    EXPECT_NE(page.wgValues().item(0, 1)->text(), u"0");
}

TEST_F(GradingPage, AnEmptyCountOfMissingLinesMarksNothing)
{
    TfrmBillsGrade& page = OpenPage(ProjectType::Budget);
    // The click makes row 2 the current row, and CurrentBill() then gives the bill whose hint is
    // compared before and after.
    ClickCell(page.wgBillsGrade(), 2, u"Name");
    const TKvBillsItem* bill = page.CurrentBill();
    ASSERT_TRUE(bill);
    const QString hints = bill->Record().ErrorHint();
    const int steps = Project().OpManager().UndoCount();
    // First pass: the dialog is accepted with an empty count. Neither the hint nor the number of
    // undo steps may change, so no empty step is recorded either.
    OnDialog([](QDialog& dialog) {
        Child<QLineEdit>(dialog, u"edtLostLineCount"_s).clear();
        dialog.accept();
    });
    page.MarkLostLines();
    EXPECT_EQ(bill->Record().ErrorHint(), hints);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);

    OnDialog([](QDialog& dialog) {
        Child<QLineEdit>(dialog, u"edtLostLineCount"_s).setText(u"2"_s);
        // The deduction follows the count as soon as it is typed: 2 missing lines propose a mark
        // of 2, before the dialog is accepted.
        EXPECT_EQ(Child<QLineEdit>(dialog, u"edtDeductMark"_s).text(), u"2");
        dialog.accept();
    });
    page.MarkLostLines();
    EXPECT_TRUE(bill->Record().ErrorHint().contains(u"漏前项(漏2行)"));
}

TEST_F(GradingPage, TheWizardShowsTheChosenValuesAndAddsALibraryBill)
{
    GetConfigInfo().SetRegionalVariant(true);
    OpenExample(ProjectType::Bills);
    Run(u"actnShowBillsElf");
    TKvBillsFairyView& wizard = View<TKvBillsFairyView>();
    ASSERT_TRUE(wizard.LoadBill(u"203-1"_s));
    FairyParameterTree::Row& row = *wizard.Parameters().Rows()[0];
    // Chooses every value of the first parameter. The tree then shows the two values joined by a
    // semicolon in the row itself and as two child items below it.
    wizard.ChooseValues(row, row.Values());
    const QTreeWidgetItem& method = *wizard.wgParam().topLevelItem(0);
    EXPECT_EQ(method.text(1), u"人工挖运;挖掘机挖装");
    EXPECT_EQ(method.childCount(), 2);

    // A double click on the name of a standard bill adds it, and it becomes the current bill.
    QTreeWidget& library = wizard.wgBillsLib();
    QTreeWidgetItem* leaf = library.topLevelItem(0);
    // Follows the last child at each level until an item has no children, since the items above
    // are headings and not bills.
    while (leaf && leaf->childCount() > 0)
        leaf = leaf->child(leaf->childCount() - 1);
    ASSERT_TRUE(leaf);
    // Sent by hand in place of a real double click. Column 1 holds the name, the same column
    // compared with the new bill below.
    emit library.itemDoubleClicked(leaf, 1);
    const TKvBillsItem* bill = Project().BillsData().GetCurrentBill();
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->GetName(), leaf->text(1));
}

TEST_F(GradingPage, IsOnlyInTheRegionalVariant)
{
    OpenExample(ProjectType::Budget);
    // The frame returns a pointer that is null when the page is missing, which lets the test ask
    // for it without failing.
    EXPECT_EQ(Frame().View<TfrmBillsGrade>(), nullptr);
    EXPECT_FALSE(Commands().Action(u"actnShowBillsElf")->isVisible());
}

} // namespace
} // namespace kovalt
