#include "platform/files.h"
#include "platform/log.h"
#include "shell/app_fixture.h"
#include "shell/project_window/project_pages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

/// Agrees to every question, and cancels whatever wants a text or a file.
class AgreeableUser : public UserPrompts
{
public:
    // Answers with a button the box really has: Ok where there is no Yes, and Yes otherwise.
    Answer ShowMessage(const Message& message) override
    {
        return message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    bool ShowNotice(const QString&, bool) override { return false; }
    void ShowLongText(const QString&, const QString&) override {}
    // The empty braces make an optional without a value, which means cancelled and not an empty
    // text.
    std::optional<QString> AskText(const TextRequest&) override { return {}; }
    std::optional<FileChoice> AskFile(FileAction, const FileRequest&) override { return {}; }

private:
    UserPromptsScope m_scope{*this};
};

class EveryCommand : public AppFixture
{
protected:
    void SetUp() override
    {
        CancelOtherDialogs();
        // A popup menu can hold up the command that opened it in an event loop of its own. The
        // timer still fires in that loop and closes the menu on top; nested ones go at the
        // following ticks.
        m_menuCloser.callOnTimeout([] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        m_menuCloser.start(20);
    }

    /// `prepare` comes before each command, since any of them may have changed the page or closed the project.
    void RunAll(const std::function<void()>& prepare)
    {
        for (QAction* action : Commands().Actions()) {
            SCOPED_TRACE(action->objectName().toStdString());
            // Leaving the program would end the run for the commands after it, so
            // RunAllOnEveryPage() runs this one at the very end.
            if (action->objectName() == u"xbExit")
                continue;
            prepare();
            // Gives the paste commands a plain value, whatever an earlier copy command left there.
            QApplication::clipboard()->setText(u"1"_s);
            Settle();
            // Hidden commands are passed over. Disabled ones are triggered too, but QAction
            // ignores that.
            if (action->isVisible())
                action->trigger();
            Settle();
            ExpectNoFailure();
        }
    }

    void RunAllOnEveryPage(const QString& fileName)
    {
        // The bills come last, since their commands clear the project.
        for (const PageEntry& entry : ProjectPages() | std::views::reverse) {
            RunAll([&] {
                OpenProject(fileName);
                Frame().SwitchView(entry.page);
                Frame().Widget().activateWindow();
            });
        }
        Run(u"xbExit");
        EXPECT_FALSE(MainWindow().isVisible());
        ExpectNoFailure();
    }

    /// The edit commands act on whichever grid has the keyboard.
    void EditEveryVisibleGrid()
    {
        Settle();
        for (TWQGrid* grid : MainWindow().findChildren<TWQGrid*>()) {
            for (QAction* action : Commands().Actions()) {
                // Visibility is asked before every command and not once per grid, because a
                // command may hide the grid it ran in.
                if (!grid->isVisible() || !action->objectName().startsWith(u"actnGrid"))
                    continue;
                SCOPED_TRACE((grid->objectName() + u' ' + action->objectName()).toStdString());
                QApplication::clipboard()->setText(u"1"_s);
                Focus(*grid);
                // Column first, then row: with 1 fixed column and 10 rows this is {1, 9}, the
                // first cell of the last row that is not fixed.
                grid->Selection().SetCurrent({grid->FixedColCount(), grid->RowCount() - 1});
                action->trigger();
                // Takes the edit back so that the next command finds the grid as it was.
                Commands().Run(u"actnUndo");
                ExpectNoFailure();
            }
        }
    }

private:
    // Whatever a command throws is logged.
    static void ExpectNoFailure()
    {
        const QString log = LogFolder() + u"Kovalt.log"_s;
        if (QFile::exists(log)) {
            ADD_FAILURE() << ReadFile(log).toStdString();
            // The log is removed after a report, so that its text is not counted against the next
            // command as well. ADD_FAILURE does not stop the test, and the remaining commands
            // still run.
            QFile::remove(log);
        }
    }

    AgreeableUser m_user;
    QTimer m_menuCloser;
};

TEST_F(EveryCommand, RunsWithoutAProject)
{
    RunAll([] {});
}

TEST_F(EveryCommand, RunsOnAnEmptyProject)
{
    // The path is copied, since the project it comes from may be closed by a command while the
    // path is still needed for reopening.
    RunAllOnEveryPage(QString(NewProject().BaseData().FileName()));
}

TEST_F(EveryCommand, RunsOnTheExampleBills)
{
    RunAllOnEveryPage(QString(OpenExample().BaseData().FileName()));
}

TEST_F(EveryCommand, RunsOnTheExampleBudget)
{
    RunAllOnEveryPage(QString(OpenExample(ProjectType::Budget).BaseData().FileName()));
}

TEST_F(EveryCommand, ThatEditsRunsInEveryGrid)
{
    // Before any project is open, this covers the grids that the main window shows by itself.
    EditEveryVisibleGrid();
    OpenExample();
    for (const PageEntry& entry : ProjectPages()) {
        Frame().SwitchView(entry.page);
        // Detail pages count from 1, so an entry with three details gives 1, 2 and 3.
        for (int detail = 1; detail <= std::ssize(entry.details); ++detail) {
            Frame().ChooseDetailPage(detail);
            EditEveryVisibleGrid();
        }
    }
}

TEST_F(EveryCommand, HasItsIconAndAShortcutOfItsOwn)
{
    QSet<QKeySequence> taken;
    for (const QAction* action : Commands().Actions()) {
        SCOPED_TRACE(action->objectName().toStdString());
        // Commands without a shortcut cannot collide here, because an empty shortcut is never put
        // into the set.
        EXPECT_FALSE(taken.contains(action->shortcut()));
        if (!action->shortcut().isEmpty())
            taken << action->shortcut();
    }
    for (const QToolButton* button :
         MainWindow().findChild<QToolBar*>(u"StandardBar"_s)->findChildren<QToolButton*>()) {
        // Buttons without a default action, or whose action has no name, are left out of the icon
        // check.
        if (const QAction* action = button->defaultAction(); action && !action->objectName().isEmpty()) {
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace kovalt
