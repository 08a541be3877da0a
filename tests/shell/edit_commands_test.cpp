/*
 * Checks undo, redo, saving, copying and symbol input on the bills grid of the example project.
 * The fixture opens the example and remembers the row of one bill, and the tests type into that
 * row and compare cell texts, totals and command states. An edit passes from the open cell editor
 * into the project when it is committed, and several tests check on which side of that step a
 * command works.
 */
#include "controls/widgets/tab_set.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "shell/app_fixture.h"
#include "views/bills/bills_view.h"
#include "views/resources/resource_grid.h"
#include "views/resources/resource_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

class EditCommands : public AppFixture
{
protected:
    EditCommands()
    {
        OpenExample();
        m_row = FindRow(Grid(), u"Code", u"102-2"_s);
    }

    // Looked up anew at each call, because a test may restart the program or change the project in
    // front, and a kept reference would then belong to another view.
    TWQGrid& Grid() const { return View<TKvBillsView>().Grid(); }
    QString Text(QStringView field) const { return CellText(Grid(), m_row, field); }

    // Sends the signal that precedes showing the menu, so that the list matches the history at
    // this moment. Tests call it again after each step instead of keeping the actions.
    QList<QAction*> OpenList(const QString& name) const
    {
        auto& menu = Child<QMenu>(MainWindow(), name);
        emit menu.aboutToShow();
        return menu.actions();
    }

    // A bare row index: it holds as long as no row is added or removed above it.
    int m_row = 0;
};

TEST_F(EditCommands, TheListsUndoAndRedoAsFarAsTheChosenStep)
{
    const QString total = TotalText();
    for (const QString& quantity : {u"2"_s, u"3"_s, u"4"_s})
        TypeInCell(Grid(), m_row, u"Quantity", quantity);

    ASSERT_EQ(OpenList(u"xliUndo"_s).size(), 3);
    // The newest step comes first, so the last entry is the change to 2. Choosing it takes back 4,
    // 3 and 2 and returns to 1.000.
    OpenList(u"xliUndo"_s).last()->trigger();
    EXPECT_EQ(Text(u"Quantity"), u"1.000"_s);
    EXPECT_EQ(TotalText(), total);
    // The caption carries no step name when nothing is left to undo.
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销"_s);

    // The redo list starts with the step next in line: entry 0 is the change to 2, entry 1 the
    // change to 3. Choosing entry 1 redoes both and leaves the change to 4.
    OpenList(u"xliRedo"_s).at(1)->trigger();
    EXPECT_EQ(Text(u"Quantity"), u"3.000"_s);
    // A new edit drops the change to 4 that could still be redone.
    TypeInCell(Grid(), m_row, u"Quantity", u"5"_s);
    EXPECT_FALSE(IsEnabled(u"actnRedo"));
}

// The section keeps unsaved prices, from a tender calculation and a typed price, while the user looks at another page,
// the project manager and another section between an undo and its redo: none of them changes a figure.
TEST_F(EditCommands, LookingElsewhereKeepsWhatCouldBeRedone)
{
    TKvProject& section = Project();
    Run(u"actnShowTender");
    Run(u"actnForwardTender");
    Run(u"actnShowGLJs");
    ResourceGrid& resources = View<TKvFrmGLJGatherView>().Grid();
    TypeInCell(resources, FindRow(resources, u"Code", u"1001001"_s), u"BudgetPrice", u"120"_s);
    Run(u"actnShowBills");
    // Taken after the tender calculation and the new price, so a reload from the file or a
    // recalculation on the way would show as a different total.
    const QString total = TotalText();
    TypeInCell(Grid(), m_row, u"Quantity", u"2"_s);
    Run(u"actnUndo");

    Run(u"actnShowGLJs");
    Run(u"actnShowBills");
    EXPECT_TRUE(IsEnabled(u"actnRedo"));
    Click(Child<QToolButton>(MainWindow(), u"sbProjectManage"_s));
    MainWindow().ShowProject(section);
    EXPECT_TRUE(IsEnabled(u"actnRedo"));
    OpenExample(ProjectType::Budget);
    auto& tabs = Child<TDornTabSet>(MainWindow(), u"jtsMDITabs"_s);
    // The section opened first has the first tab; the budget example was added behind it.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(0).center());
    ASSERT_EQ(&Project(), &section);
    EXPECT_EQ(TotalText(), total);
    // The user goes on in the grid, where Ctrl+Y is the program's and not a box's.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(u"Quantity"), u"2.000"_s);
}

TEST_F(EditCommands, UndoWhileTypingTakesBackOnlyTheTyping)
{
    TypeInCell(Grid(), m_row, u"Quantity", u"2"_s);
    ClickCell(Grid(), m_row, u"Name");
    Type(u"abc"_s);
    // The cell editor is open, so the undo goes to its text. The quantity of 2.000, a finished
    // edit, must survive.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(u"Name"), u"施工环保费"_s);
    EXPECT_EQ(Text(u"Quantity"), u"2.000"_s);
}

TEST_F(EditCommands, SavingKeepsWhatIsBeingTyped)
{
    const QString fileName = Project().BaseData().FileName();
    ClickCell(Grid(), m_row, u"Quantity");
    Type(u"2"_s);
    // The automatic save must not cut the number short.
    MainWindow().AutoSave();
    Type(u"5"_s);
    // The editor still holds "25", typed around the automatic save; this save has to commit it
    // first, or the file would lack the number.
    Key(Qt::Key_S, Qt::ControlModifier);
    const QString total = TotalText();

    Restart();
    OpenProject(fileName);
    EXPECT_EQ(Text(u"Quantity"), u"25.000"_s);
    EXPECT_EQ(TotalText(), total);
}

TEST_F(EditCommands, SavingCalculatesWhatTheAutomaticSaveLeftUncalculated)
{
    GetConfigInfo().SetBillsRealTimeCalc(false);
    const Currency before = Project().BillsData().GetProjectTotal();
    TypeInCell(Grid(), m_row, u"Quantity", u"2"_s);
    MainWindow().AutoSave();
    // Confirms that the total is still out of date after the automatic save; without this the last
    // check could pass for the wrong reason.
    ASSERT_EQ(Project().BillsData().GetProjectTotal(), before);
    Run(u"actnSave");
    // 80,000, and the provisional sum's 5 % of that.
    EXPECT_EQ(Project().BillsData().GetProjectTotal() - before, 84000_yuan);
}

TEST_F(EditCommands, ReachTheGridFromAMenuOpenedByItsKey)
{
    ClickCell(Grid(), m_row, u"Name");
    Key(Qt::Key_E, Qt::AltModifier);
    // The open menu has the keyboard now, and the command chosen in it must still act on the grid
    // cell that was clicked before.
    ASSERT_TRUE(QApplication::activePopupWidget());
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), u"施工环保费"_s);
}

TEST_F(EditCommands, SymbolsGoIntoTheCellBeingTyped)
{
    ClickCell(Grid(), m_row, u"Name");
    Type(u"20"_s);
    const QList<QAction*> symbols = Child<QToolBar>(MainWindow(), u"SymbolBar"_s).actions();
    // The count guards the fixed positions used below.
    ASSERT_EQ(symbols.size(), 21);
    // The symbols are inserted at the cursor while the editor stays open: "20" becomes "20m³" and
    // then "20m³±", and Return commits it.
    symbols[1]->trigger();
    symbols[2]->trigger();
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(u"Name"), u"20m³±"_s);
}

// The pasted bill goes with the undo; the user stays at the bill that it was pasted after.
TEST_F(EditCommands, UndoingAPasteStaysWhereThePasteWas)
{
    const int target = FindRow(Grid(), u"Code", u"102-3"_s);
    ClickCell(Grid(), m_row, u"Name");
    Run(u"actnCopyBills");
    ClickCell(Grid(), target, u"Name");
    // Set up before the paste, since the dialog appears while the key is handled. 后项 places the
    // bill behind the target, hence the check at target + 1.
    OnDialog([](QDialog& dialog) {
        ClickButton(dialog, u"后项"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(CellText(Grid(), target + 1, u"Name"), u"施工环保费"_s);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Caption(u"actnUndo"), u"撤销"_s);
    // The row of the pasted bill no longer exists, so the selection must return to the cell it had
    // before the paste.
    EXPECT_EQ(Grid().Selection().Current(), CellOf(Grid(), target, u"Name"));
}

} // namespace
} // namespace kovalt
