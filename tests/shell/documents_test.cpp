/*
 * Drives the main window through opening, saving, closing and switching project documents, and
 * checks titles, totals, the recent list and the files on disk. Prompts are answered by script: a
 * test queues the expected question, error or file dialog first and then runs the command that
 * raises it, so the queueing order matters. What must outlive a closed window, such as the path of
 * its file, is kept in a local beforehand. Several tests then reopen that file to see what was
 * really written.
 */
#include "controls/widgets/tab_set.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bill_exchange.h"
#include "model/bills/bills_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/app_fixture.h"
#include "shell/main_window/project_windows.h"
#include "shell/main_window/recent_files.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

namespace kovalt {
namespace {

class Documents : public AppFixture
{
protected:
    QString FileName() const { return Project().BaseData().FileName(); }
    void AddBill(Currency amount) { AddChapterBill(u"999"_s, amount); }

    // Closes the project in front and answers No to saving, so a test that needs its changes on
    // disk has to save before it calls this.
    void Close()
    {
        ExpectQuestion(u"是否保存？"_s, Answer::No);
        Run(u"actnClose");
    }

    // Throws from the observer whenever a replace step touches this one path, so other files of
    // the project are still written. The lambda holds the name by value because it outlives the
    // call, and the caller keeps the returned observer for as long as the disk should fail.
    static ReplaceObserver FailingDisk(const QString& fileName)
    {
        return ReplaceObserver([fileName](ReplaceStep, const QString& path, const QString&) {
            if (SamePath(path, fileName))
                throw FileError(u"磁盘已满"_s);
        });
    }

    QList<QAction*> MenuItems(const QString& title) const
    {
        const QList<QAction*> menus = MainWindow().menuBar()->actions();
        const auto found = std::ranges::find(menus, title, &QAction::text);
        if (found == menus.end())
            throw std::logic_error("no menu " + title.toStdString());
        QMenu& menu = *(*found)->menu();
        // The menu is never really shown here, so the signal is sent by hand to let its handlers
        // bring the items up to date before they are read.
        emit menu.aboutToShow();
        return menu.actions();
    }

    // Picks an item by its exact text, mnemonic and number included, as in "&1 示范路 / A标".
    void ChooseFromFileMenu(const QString& text)
    {
        const QList<QAction*> actions = MenuItems(u"文件(&F)"_s);
        const auto found = std::ranges::find(actions, text, &QAction::text);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its next
        // expectations.
        ASSERT_NE(found, actions.end());
        (*found)->trigger();
        Settle();
    }
};

TEST_F(Documents, TheWindowStaysWhenSavingFailsOrIsCancelled)
{
    NewProject();
    AddBill(700_yuan);
    ExpectQuestion(u"您没有保存文件[A标]，是否保存？"_s, Answer::Cancel);
    // Cancel has to make close() report false, which keeps the window and the unsaved bill for the
    // steps below.
    EXPECT_FALSE(MainWindow().close());
    {
        // The failure lasts until the end of this block; the close after it meets a working disk.
        const auto failing = FailingDisk(FileName());
        ExpectQuestion(u"是否保存？"_s, Answer::Yes);
        ExpectError(u"保存失败！项目[A标]的以下文件无法写入：\n项目文件[A标]：磁盘已满\n请选择其它目录另存文件。"_s);
        // An empty name gives up the choice of another folder, so the project has no place to be
        // saved and must stay open.
        ExpectFileDialog({});
        Run(u"actnClose");
        ASSERT_EQ(MainWindow().Frames().size(), 1);

        // Saving everything at once reports the failure as a single warning, without the question
        // and the file dialog of the command above.
        ExpectWarning(u"保存文件出错！"_s);
        EXPECT_FALSE(MainWindow().SaveAndCloseAll());
        ASSERT_EQ(MainWindow().Frames().size(), 1);
    }
    const QString fileName = FileName();
    ExpectQuestion(u"是否保存？"_s, Answer::Yes);
    EXPECT_TRUE(MainWindow().close());

    Restart();
    // The menu separates the construction project and the section as a user reads them.
    ChooseFromFileMenu(u"&1 示范路 / A标"_s);
    EXPECT_EQ(FileName(), fileName);
    // The 700 yuan were never saved by a command, so they can only come from the Yes at the last
    // close.
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
}

TEST_F(Documents, CommandsAndTotalsFollowTheWindowInFront)
{
    TKvProject& first = NewProject();
    AddBill(1234567_yuan);
    TKvProject& second = NewProject(ProjectType::Bills, u"B标"_s);
    // The new project comes to the front with no bills, so the total drops from 1,234,567 to 0.
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);

    auto& tabs = Child<TDornTabSet>(MainWindow(), u"jtsMDITabs"_s);
    EXPECT_EQ(tabs.Tabs().Captions(), (QStringList{u"A标"_s, u"B标"_s}));
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(0).center());
    EXPECT_EQ(&Project(), &first);
    EXPECT_EQ(TotalText(), u"总造价：1,234,567 元"_s);

    ClickButton(MainWindow(), u"项目管理"_s);
    // With the project manager in front no tab is chosen, yet both projects remain open. That is
    // why saving one project is disabled while saving all of them is not.
    EXPECT_EQ(tabs.TabIndex(), -1);
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);
    EXPECT_FALSE(IsEnabled(u"actnSave"));
    EXPECT_TRUE(IsEnabled(u"actnSaveAllProjects"));

    // Opening it again only shows its window.
    EXPECT_EQ(MainWindow().OpenProject(first.BaseData().FileName()), &first);
    EXPECT_EQ(MainWindow().Frames().size(), 2);
    // The section name in the expected text shows that the question is about A标, the project
    // brought back to the front, and not about B标.
    ExpectQuestion(u"[A标]"_s, Answer::No);
    // The parent is the window around the project's widget; closing it takes the route of a user
    // who closes that window rather than the close command.
    Frame().Widget().parentWidget()->close();
    Settle();
    EXPECT_EQ(&Project(), &second);
    EXPECT_TRUE(Frame().Widget().parentWidget()->isMaximized());

    Close();
    EXPECT_TRUE(MainWindow().IsManagerVisible());
    // The list puts the latest first: A标 was closed before B标. Entries join construction project
    // and section with a backslash, where the menu shows a slash between spaces.
    EXPECT_EQ(RecentFiles(), (QStringList{u"示范路\\B标"_s, u"示范路\\A标"_s}));
}

TEST_F(Documents, SectionsOfOneNameInTwoConstructionProjectsAreToldApartInTabsAndWindowMenu)
{
    const TDornTabSet& tabs = Child<TDornTabSet>(MainWindow(), u"jtsMDITabs"_s);
    OpenExample();
    NewProject(ProjectType::Bills, u"示例清单标段"_s, u"测试公路"_s);
    // The construction project is added in brackets because both sections have the same name.
    EXPECT_EQ(tabs.Tabs().Captions(), (QStringList{u"示例清单标段（示例公路）"_s, u"示例清单标段（测试公路）"_s}));
    EXPECT_EQ(tabs.Tabs().Hint(1), u"测试公路 / 示例清单标段"_s);
    const QList<QAction*> windows = MenuItems(u"窗口(&W)"_s);
    EXPECT_TRUE(std::ranges::find(windows, u"&2 示例清单标段（测试公路）"_s, &QAction::text) != windows.end());

    Close();
    // Close() takes away the section in front, the one of 测试公路. The remaining name is unique again
    // and loses its brackets, while the hint still names both parts.
    EXPECT_EQ(tabs.Tabs().Captions(), QStringList{u"示例清单标段"_s});
    EXPECT_EQ(tabs.Tabs().Hint(0), u"示例公路 / 示例清单标段"_s);
}

// The type follows the last section of the proposed construction project.
TEST_F(Documents, ANewSectionIsProposedForTheConstructionProjectOfTheSectionInFront)
{
    OpenExample();
    NewProject(ProjectType::Budget, u"B标"_s, u"测试公路"_s);
    QString proposed;
    QString type;
    // The dialog is read and never accepted, so the number of windows below must still be two.
    OnDialog([&](QDialog& dialog) {
        proposed = Child<QComboBox>(dialog, u"cbBuildProjName"_s).currentText();
        for (const QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->isChecked())
                type = button->text();
        }
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(proposed, u"测试公路"_s);
    EXPECT_EQ(type, u"预算"_s);
    EXPECT_EQ(MainWindow().Frames().size(), 2);
}

TEST_F(Documents, WindowsCanBeTiledAndDetached)
{
    TKvProject& first = NewProject();
    const QWidget& left = *Frame().Widget().parentWidget();
    NewProject(ProjectType::Budget, u"B段"_s);
    const QWidget& right = *Frame().Widget().parentWidget();
    Run(u"actnTileV");
    // QRect::topRight() lies on the last pixel inside the rectangle. A window 500 wide at x = 0
    // has it at 499, so a neighbour without a gap starts at 499 + 1 = 500, at the same height.
    EXPECT_EQ(left.geometry().topRight() + QPoint(1, 0), right.pos());

    Run(u"xbbSingleForm");
    // The widget is now a top-level window of its own, so it is closed directly and not through a
    // parent as in the tiled state.
    QWidget& detached = Frame().Widget();
    EXPECT_TRUE(detached.isWindow());
    ExpectQuestion(u"[B段]"_s, Answer::No);
    detached.close();
    Settle();
    EXPECT_EQ(&Project(), &first);
}

TEST_F(Documents, ARecentFileThatIsGoneLeavesTheList)
{
    NewProject();
    const QString fileName = FileName();
    Close();
    // The file disappears behind the program's back, after the entry was made, so the loss shows
    // up when the entry is chosen.
    QFile::remove(fileName);
    ExpectError(u"文件[%1]不存在！"_s.arg(fileName));
    // The menu separates the construction project and the section as a user reads them.
    ChooseFromFileMenu(u"&1 示范路 / A标"_s);
    EXPECT_TRUE(RecentFiles().isEmpty());
}

TEST_F(Documents, AnOutsideFileIsNotMistakenForOneOfTheSameName)
{
    NewProject();
    const QString own = FileName();
    // These are the bytes of the project before it has a bill; they later mark the file that must
    // stay untouched.
    const QByteArray empty = ReadFile(own);
    AddBill(700_yuan);
    // Saving comes before Close(), which discards changes; otherwise the copy below would lack the
    // 700 yuan.
    Key(Qt::Key_S, Qt::ControlModifier);
    Close();
    const QTemporaryDir outside;
    const QString namesake = outside.filePath(ExtractFileName(own));
    CopyFileSafely(own, namesake);
    // Now two files share a name: the outside one holds 700 yuan, the one in the projects folder
    // holds none.
    ReplaceFile(own, empty);

    ExpectFileDialog(namesake);
    ExpectHint(u"找不到费率文件[A标]"_s);
    Key(Qt::Key_O, Qt::ControlModifier);
    // Three checks belong together: the opened file lies in the projects folder, its total is that
    // of the outside file, and the file of the same name kept its bytes. So the outside project
    // came in under another name.
    EXPECT_EQ(ExtractFilePath(FileName()), GetConfigInfo().GetProjectsPath());
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
    EXPECT_EQ(ReadFile(own), empty);
}

TEST_F(Documents, WhatIsNoProjectOpensNoWindow)
{
    NewProject();
    ExpectError(u"无法启动程序[Normsmith]"_s);
    MainWindow().OpenArgument(GetConfigInfo().GetRationLibs().first());
    ExpectError(u"无法识别文件格式"_s);
    // The extension is that of a project but the content is plain text, so the file has to be
    // refused by its content.
    MainWindow().OpenArgument(WriteHomeFile(u"letter.zvp"_s, "Dear colleague"));

    // The bill must not land in the project that happens to be in front.
    ExpectError(u"文件[/nowhere/Road.zvp]不存在！"_s);
    MainWindow().OpenArgument(u"cmd=openfile|projfile=/nowhere/Road.zvp|formid=1|sum=5"_s);
    EXPECT_EQ(MainWindow().Frames().size(), 1);
    EXPECT_EQ(TotalText(), u"总造价：0 元"_s);
}

TEST_F(Documents, TheAutomaticSaveWaitsForAnOpenDialog)
{
    NewProject();
    AddBill(700_yuan);
    auto& timer = Child<QTimer>(MainWindow(), u"AutoSaveTimer"_s);
    EXPECT_EQ(timer.interval(), 600000);

    OnDialog([&](QDialog&) {
        // QTimer::start(0) also changes the interval, so the timer fires at once and the later
        // check for 600000 ms proves that the program set it back to ten minutes.
        timer.start(0);
        QTest::qWait(50);
        EXPECT_TRUE(Project().IsModified());
    });
    Run(u"xbAbout");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Project().IsModified(); }));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 600000);
}

TEST_F(Documents, APasswordIsAskedForAtTheNextOpening)
{
    NewProject();
    const QString fileName = FileName();
    // The password is asked for twice, so two answers are queued.
    ExpectInput({}, u"road2026"_s);
    ExpectInput({}, u"road2026"_s);
    Run(u"actnSetPassword");
    // The password must reach the file by a save, since Close() answers No.
    Run(u"actnSave");
    Close();

    // A missing text stands for a cancelled password box, and the project is then not opened.
    ExpectInput({}, std::nullopt);
    EXPECT_FALSE(MainWindow().OpenProject(fileName));
    ExpectInput({}, u"road2026"_s);
    EXPECT_TRUE(MainWindow().OpenProject(fileName));
}

} // namespace
} // namespace kovalt
