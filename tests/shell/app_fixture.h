#pragma once

#include "controls/grid/grid.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "shell/main_window.h"
#include "support/home_fixture.h"
#include "support/printers.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace kovalt {

class BlockLibsOwner;
class DialogScript;

/// The real main window, off the screen at 1366 × 768, on a fresh user folder with the shipped data.
/// Message boxes and file dialogs are scripted (ExpectError…); other modal dialogs are answered with OnDialog, and one
/// that nobody expected fails the test. Projects that are still open at the end are dropped without a question.
class AppFixture : public HomeFixture
{
protected:
    AppFixture();
    ~AppFixture() override;

    TKvMainForm& MainWindow() const { return *m_window; }
    Workspace& GetWorkspace() const { return *m_workspace; }
    CommandTable& Commands() const { return m_window->Commands(); }
    /// Ends the program without saving any project, and starts it again on the same folder.
    void Restart();
    /// Ends the program without saving any project, and starts it as a first start on the folder that KOVALT_HOME
    /// names now: with the shipped data and the example.
    void RestartOnNewFolder();
    /// Ends the program without saving any project; a test that moves to folders of its own ends it before they go.
    void Stop();

    // Each leaves the project's window in front. No dialog or question is involved.
    /// In the construction project 示范路, unless another is named.
    TKvProject& NewProject(ProjectType type = ProjectType::Bills, const QString& title = QStringLiteral("A标"),
                           const QString& buildProject = QStringLiteral("示范路"));
    TKvProject& OpenProject(const QString& fileName);
    /// A section of the shipped example: Bills or Budget.
    TKvProject& OpenExample(ProjectType type = ProjectType::Bills);

    /// Of the project window in front.
    ProjectFrame& Frame() const;
    TKvProject& Project() const { return Frame().Project(); }
    template <typename Kind>
    Kind& View() const
    {
        return Required(Frame().View<Kind>(), u"view"_s);
    }
    /// By object name, or the first of its class.
    template <typename Kind>
    static Kind& Child(const QObject& parent, const QString& name = {})
    {
        return Required(parent.findChild<Kind*>(name), name);
    }

    /// As from its menu item. Fails the test when the command is unknown or disabled.
    void Run(QStringView id);
    bool IsEnabled(QStringView id) const;
    QString Caption(QStringView id) const;
    /// The tool bar's "总造价：… 元".
    QString TotalText() const;
    /// A bill of the first chapter, priced by its amount, as one undo step.
    void AddChapterBill(const QString& code, Currency amount) const;

    /// Lets posted events, timers that are due and the idle work run.
    static void Settle();
    /// Activates the widget's window and gives the widget the keyboard.
    static void Focus(QWidget& widget);
    // To whatever has the keyboard, through the window system, so that shortcuts work.
    static void Key(int key, Qt::KeyboardModifiers modifiers = {});
    static void Type(const QString& text);
    static void Click(QWidget& widget);
    /// The visible button with that caption; a mnemonic does not count.
    static void ClickButton(QWidget& parent, const QString& caption);

    // Cells of a grid with an adapter. `row` counts from 0 below the titles, and includes collapsed rows.
    static QPoint CellOf(const TWQGrid& grid, int row, QStringView field);
    static QString CellText(const TWQGrid& grid, int row, QStringView field);
    /// The first row that shows the text in that field, or -1.
    static int FindRow(const TWQGrid& grid, QStringView field, const QString& text);
    static void ClickCell(TWQGrid& grid, int row, QStringView field, Qt::KeyboardModifiers modifiers = {});
    static void DoubleClickCell(TWQGrid& grid, int row, QStringView field);
    /// Goes to the cell, types over it and presses Enter.
    static void TypeInCell(TWQGrid& grid, int row, QStringView field, const QString& text);

    /// Call it before the step that opens a modal dialog: `answer` plays the user once the dialog shows. A dialog
    /// that is still open afterwards is cancelled. Several answers are used in their order.
    template <typename Dialog = QDialog>
    void OnDialog(std::type_identity_t<std::function<void(Dialog&)>> answer)
    {
        ExpectDialog([answer](QDialog& dialog) { answer(Required(dynamic_cast<Dialog*>(&dialog), u"dialog"_s)); });
    }
    /// From now on a dialog without an answer is cancelled, and is no failure.
    void CancelOtherDialogs();

private:
    template <typename Kind>
    static Kind& Required(Kind* object, const QString& what)
    {
        if (!object)
            throw std::logic_error("missing: " + what.toStdString() + " " + typeid(Kind).name());
        return *object;
    }

    void Start();
    TKvProject& Show(TKvProject* project);
    void ExpectDialog(std::function<void(QDialog&)> answer);

    std::unique_ptr<DialogScript> m_dialogs;
    std::unique_ptr<Settings> m_runSettings;
    std::unique_ptr<BlockLibsOwner> m_blockLibs;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<TKvMainForm> m_window;
};

} // namespace kovalt
