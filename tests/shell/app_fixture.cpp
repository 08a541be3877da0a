/*
 * Runs the real main window inside a test and drives it with synthetic keys and clicks.
 * Construction seeds a user folder and then builds settings, block libraries, workspace and window
 * on it; Stop() takes these down in reverse order, and both restarts are made of the same two
 * halves. The input helpers settle the event loop around what they do, so a test reads a state
 * that the posted work has reached. A modal dialog can hold up the call that opens it, so its
 * answer is queued beforehand and played by an event filter once the dialog shows.
 */
#include "shell/app_fixture.h"

#include "controls/adapters/grid_adapter.h"
#include "data/history/operation_manager.h"
#include "interchange/blocks/block_library.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/bills/page/bill_entry.h"
#include "model/project/fixed_bill.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "shell/startup/look.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <deque>
#include <iostream>

namespace kovalt {

/// Answers modal dialogs as they show.
class DialogScript : public QObject
{
public:
    DialogScript() { qApp->installEventFilter(this); }
    ~DialogScript() override { EXPECT_TRUE(answers.empty()) << "an expected dialog did not show"; }

    // Used from the front, one for each modal dialog that shows.
    std::deque<std::function<void(QDialog&)>> answers;
    bool cancelsOthers = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        // Answered from a zero timer, so that the dialog finishes showing first. The dialog is
        // also the timer's context: if it is destroyed before then, nothing runs.
        if (dialog && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, dialog] { Answer(dialog); });
        return false;
    }

private:
    // The QPointer turns null if the answer destroys the dialog, which the checks after the answer
    // rely on.
    void Answer(const QPointer<QDialog>& dialog)
    {
        // A dialog that was hidden again before the timer fired uses up no answer.
        if (!dialog->isVisible())
            return;
        if (answers.empty()) {
            EXPECT_TRUE(cancelsOthers) << "unexpected dialog: " << dialog->windowTitle().toStdString();
        } else {
            // Taken off the queue before it runs, so that a dialog opened by this answer gets the
            // next one.
            const auto answer = std::move(answers.front());
            answers.pop_front();
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            // An exception must not travel through Qt's event handling, so it becomes a test
            // failure here.
            try {
                answer(*dialog);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        }
        // Whatever is still open is closed, or the call that opened it might not return. reject()
        // is virtual and may keep the dialog open; the qualified done() below then bypasses any
        // override.
        if (dialog && dialog->isVisible())
            dialog->reject();
        if (dialog && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    }
};

namespace {

constexpr QSize kScreenSize{1366, 768};

void LogUnlessAboutScreen(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.startsWith(u"This plugin does not support"))
        std::cerr << message.toStdString() << '\n';
}

void Activate(QWidget& window)
{
    if (QApplication::activeWindow() == &window)
        return;
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Off the screen no window manager gives the keyboard back after a dialog.
void RestoreActivation()
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    // An open modal dialog goes first, since it blocks input to the main window.
    QWidget* next = QApplication::activeModalWidget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!next && window->isVisible() && qobject_cast<TKvMainForm*>(window))
            next = window;
    }
    if (next)
        Activate(*next);
}

// Looks up the focus window for each key and throws if there is none, so that no key is lost
// unnoticed. With a text, the event carries that text, which lets characters without a key of
// their own arrive.
void SendKey(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        throw std::logic_error("no window has the keyboard");
    if (text.isEmpty())
        QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(key), text, modifiers);
}

// The point is in window coordinates. The cell is cut to the viewport first, so the click lands on
// its visible part: a cell over x 700 to 1099 in a viewport that ends at 999 is hit at 849, not at
// 899.
QPoint RevealCell(TWQGrid& grid, QPoint cell)
{
    Activate(*grid.window());
    grid.MakeCellVisible(cell, Visibility::Fully);
    const QRect rect = grid.GetCellsRect(CellRect::Of(cell)) & grid.viewport()->rect();
    return grid.viewport()->mapTo(grid.window(), rect.center());
}

} // namespace

AppFixture::AppFixture()
    : m_dialogs(std::make_unique<DialogScript>())
{
    qInstallMessageHandler(LogUnlessAboutScreen);
    SetUpLook();
    SeedUserFolder();
    ListExampleAtFirstStart();
    // The clipboard outlives a single test, so what an earlier one copied is removed.
    QApplication::clipboard()->clear();
    Start();
}

// m_dialogs is declared first and so destroyed last: dialogs that show during the teardown are
// still watched, and only then is the queue checked for unused answers.
AppFixture::~AppFixture()
{
    Stop();
}

void AppFixture::Start()
{
    m_runSettings = std::make_unique<Settings>();
    m_blockLibs = std::make_unique<BlockLibsOwner>();
    m_workspace = std::make_unique<Workspace>();
    m_window = std::make_unique<TKvMainForm>(*m_workspace);
    m_window->resize(kScreenSize);
    m_window->show();
    Settle();
}

void AppFixture::Stop()
{
    // The window was built on the workspace, so it goes first. Resetting an empty pointer does
    // nothing, so a test may call Stop() before the destructor does.
    m_window.reset();
    // Objects released with deleteLater() are destroyed now, while the workspace still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_workspace.reset();
    m_blockLibs.reset();
    m_runSettings.reset();
}

void AppFixture::Restart()
{
    Stop();
    Start();
}

void AppFixture::RestartOnNewFolder()
{
    Stop();
    SeedUserFolder();
    ListExampleAtFirstStart();
    Start();
}

TKvProject& AppFixture::NewProject(ProjectType type, const QString& title, const QString& buildProject)
{
    const int buildProjectId = m_workspace->Catalogue().FindOrCreateBuildProject(buildProject).ID();
    return Show(m_workspace->NewProject({.title = title, .buildProjectId = buildProjectId, .type = type}));
}

TKvProject& AppFixture::OpenProject(const QString& fileName)
{
    return Show(m_workspace->OpenProject(fileName));
}

TKvProject& AppFixture::OpenExample(ProjectType type)
{
    const TManageProjects& catalogue = m_workspace->Catalogue();
    const int id = Required(catalogue.FindBuildProjectByName(u"示例公路"_s), u"example"_s).ID();
    for (const TProjChapterSum& section : catalogue.ListSectionSums(id)) {
        if (section.projectType == type)
            return OpenProject(section.fileName);
    }
    throw std::logic_error("the example has no such section");
}

TKvProject& AppFixture::Show(TKvProject* project)
{
    // A null project throws here, before the window is asked to show it.
    if (!m_window->ShowProject(Required(project, u"project"_s)))
        throw std::logic_error("the project window could not be made");
    Settle();
    return *project;
}

ProjectFrame& AppFixture::Frame() const
{
    return Required(m_window->ActiveFrame(), u"project window"_s);
}

void AppFixture::Run(QStringView id)
{
    EXPECT_TRUE(IsEnabled(id)) << id.toString().toStdString() << " is disabled";
    Commands().Run(id);
    Settle();
}

bool AppFixture::IsEnabled(QStringView id) const
{
    // Settled first, so that a state refreshed in idle time is up to date.
    Settle();
    return Required(Commands().Action(id), id.toString()).isEnabled();
}

QString AppFixture::Caption(QStringView id) const
{
    Settle();
    return Required(Commands().Action(id), id.toString()).text();
}

QString AppFixture::TotalText() const
{
    Settle();
    return Child<QLabel>(*m_window, u"xbTotalPrice"_s).text();
}

void AppFixture::Settle()
{
    QCoreApplication::processEvents();
    // The second pass handles events that the first one posted.
    QCoreApplication::processEvents();
    RestoreActivation();
    // Qt's dispatcher emits this before it sleeps. Emitting it by hand runs the idle work
    // connected to it without any waiting.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
}

void AppFixture::Focus(QWidget& widget)
{
    Activate(*widget.window());
    widget.setFocus();
    Settle();
}

void AppFixture::Key(int key, Qt::KeyboardModifiers modifiers)
{
    Settle();
    SendKey(key, {}, modifiers);
    Settle();
}

void AppFixture::Type(const QString& text)
{
    Settle();
    // The key code is that of the capital, as in Qt::Key, while the text keeps its case: "a" goes
    // out as key 65 with the text "a".
    for (const QChar character : text)
        SendKey(character.toUpper().unicode(), character, {});
    Settle();
}

void AppFixture::Click(QWidget& widget)
{
    Settle();
    // A check box reacts only on its mark and its text.
    const bool isBox = widget.inherits("QCheckBox") || widget.inherits("QRadioButton");
    const QPoint center = widget.rect().center();
    // In a box 300 wide the centre, x = 149, can lie beyond a short text; x = 8 falls on the mark.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, isBox ? QPoint(8, center.y()) : center);
    Settle();
}

void AppFixture::ClickButton(QWidget& parent, const QString& caption)
{
    // Removes both forms of mnemonic: "确定(&O)" becomes "确定" and "&OK" becomes "OK".
    static const QRegularExpression mnemonic(uR"(\(&.\)|&)"_s);
    Settle();
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().remove(mnemonic).trimmed() == caption)
            return Click(*button);
    }
    throw std::logic_error("no button " + caption.toStdString());
}

QPoint AppFixture::CellOf(const TWQGrid& grid, int row, QStringView field)
{
    const int col = Required(AdapterOf(grid), u"adapter"_s).GridColOfField(field);
    if (col < 0)
        throw std::logic_error("no column shows " + field.toString().toStdString());
    // With two title rows, row 0 is grid row 2.
    return {col, grid.FixedRowCount() + row};
}

QString AppFixture::CellText(const TWQGrid& grid, int row, QStringView field)
{
    return grid.GetCellText(CellOf(grid, row, field));
}

int AppFixture::FindRow(const TWQGrid& grid, QStringView field, const QString& text)
{
    for (int row = 0; row < grid.RowCount() - grid.FixedRowCount(); ++row) {
        if (CellText(grid, row, field) == text)
            return row;
    }
    return -1;
}

void AppFixture::ClickCell(TWQGrid& grid, int row, QStringView field, Qt::KeyboardModifiers modifiers)
{
    Settle();
    const QPoint place = RevealCell(grid, CellOf(grid, row, field));
    // Sent to the window, not to the grid, so that Qt finds the widget under the point as it does
    // for a real mouse.
    QTest::mouseClick(grid.window()->windowHandle(), Qt::LeftButton, modifiers, place);
    Settle();
}

void AppFixture::DoubleClickCell(TWQGrid& grid, int row, QStringView field)
{
    Settle();
    const QPoint place = RevealCell(grid, CellOf(grid, row, field));
    QTest::mouseDClick(grid.window()->windowHandle(), Qt::LeftButton, {}, place);
    Settle();
}

void AppFixture::TypeInCell(TWQGrid& grid, int row, QStringView field, const QString& text)
{
    Focus(grid);
    grid.Selection().SetCurrent(CellOf(grid, row, field));
    // An empty text has no characters to type over the old content, so Delete clears the cell
    // instead.
    if (text.isEmpty()) {
        Key(Qt::Key_Delete);
        return;
    }
    Type(text);
    Key(Qt::Key_Return);
}

void AppFixture::ExpectDialog(std::function<void(QDialog&)> answer)
{
    m_dialogs->answers.push_back(std::move(answer));
}

void AppFixture::CancelOtherDialogs()
{
    m_dialogs->cancelsOthers = true;
}

void AppFixture::AddChapterBill(const QString& code, Currency amount) const
{
    TKvProject& project = Project();
    TKvBillsItem* bill = nullptr;
    {
        const UndoStep step(project.OpManager(), u"插入清单"_s);
        bill = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), FixedBill::Chapters);
        if (!bill)
            throw Error(u"The chapters take no bill"_s);
    }
    EnterBillText(*bill, u"Code", u"编号"_s, code);
    EnterBillText(*bill, u"TotalPrice", u"金额"_s, amount.ToString());
}

} // namespace kovalt
