// The real program on an X server of its own, worked with the mouse and the keyboard and judged by its pixels.
// The fixture's window, off the screen, tells where things lie and what they should look like.

#include "model/bills/bills_data.h"
#include "platform/files.h"
#include "shell/app_fixture.h"
#include "shell/program.h"
#include "views/bills/bills_view.h"
#include "views/reports/reports_window.h"

#include <QLabel>
#include <QStandardPaths>
#include <QToolBar>
#include <QtEndian>

namespace kovalt {
namespace {

/// A part of the main window, and how it looks.
struct Patch
{
    QPoint place;
    QImage picture;
};

bool LookAlike(const QImage& left, const QImage& right)
{
    // Text may be smoothed a little differently; another digit turns pixels from light to dark.
    constexpr int kTolerance = 128;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            if (std::abs(qGray(left.pixel(x, y)) - qGray(right.pixel(x, y))) > kTolerance)
                return false;
        }
    }
    return true;
}

/// An X server without a window manager, so nothing moves a window or the keyboard unasked.
class Screen
{
public:
    // "-r": a key that a busy machine releases late must not repeat.
    Screen()
        : m_server(
              {.executable = u"Xvfb"_s,
               .arguments = u"-displayfd 1 -screen 0 1366x768x24 -dpi 96 -r -noreset -nocursor -fbdir ."_s.split(u' '),
               .folder = m_folder.path()})
    {
        if (Eventually([this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; }))
            m_number = QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~Screen()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }

    bool IsUp() const { return !m_number.isEmpty(); }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(u"QT_") || name == u"XMODIFIERS" || name == u"SESSION_MANAGER")
                environment.remove(name);
        }
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, u':' + m_number);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        // Away from the user's desktop, and without a bus being started for this screen.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
        return environment;
    }

    /// Gives what the xdotool command prints.
    QString Do(const QString& command) const
    {
        Program tool({.executable = u"xdotool"_s, .arguments = command.split(u' '), .environment = Environment()});
        return tool.Ends() ? QString::fromUtf8(tool.readAll()).trimmed() : QString();
    }

    /// Empty when no window with such a title comes.
    QString AwaitWindow(const QString& title) const
    {
        QString window;
        Eventually([&] { return !(window = Do(u"search --onlyvisible --limit 1 --name "_s + title)).isEmpty(); });
        return window;
    }

    bool ComesToShow(const Patch& patch) const
    {
        const QRect area(patch.place, patch.picture.size());
        return Eventually([&] { return LookAlike(patch.picture, Picture().copy(area)); });
    }

private:
    // The server keeps its pixels at the end of an X window dump, whose header is big-endian.
    QImage Picture() const
    {
        enum HeaderField { Width = 4, Height = 5, BytesPerLine = 12 };
        const QByteArray dump = ReadFile(m_folder.filePath(u"Xvfb_screen0"_s));
        const auto field = [&dump](HeaderField index) { return qFromBigEndian<qint32>(dump.data() + 4 * index); };
        const auto* pixels = reinterpret_cast<const uchar*>(dump.end() - field(Height) * field(BytesPerLine));
        return QImage(pixels, field(Width), field(Height), field(BytesPerLine), QImage::Format_RGB32).copy();
    }

    QTemporaryDir m_folder;
    Program m_server;
    QString m_number;
};

class RealScreen : public AppFixture
{
protected:
    void SetUp() override
    {
        for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool.toStdString() << " is not installed: nothing to show the program on";
        }
        ASSERT_TRUE(m_screen.IsUp()) << "Xvfb did not start";
    }

    /// Where the cell lies on the main window, and so on the screen.
    QPoint PlaceOf(const TWQGrid& grid, int row, QStringView field) const
    {
        const QRect cell = grid.GetCellsRect(CellRect::Of(CellOf(grid, row, field)));
        return grid.viewport()->mapTo(&MainWindow(), cell.center());
    }

    Patch TotalPatch() const
    {
        Settle();
        const auto& label = Child<QLabel>(MainWindow(), u"xbTotalPrice"_s);
        const QRect area(label.mapTo(&MainWindow(), QPoint()), label.size());
        return {area.topLeft(), MainWindow().grab(area).toImage()};
    }

    /// The button of a tool bar's action, and how it looks; where it lies on its window.
    static Patch ButtonOf(QWidget& window, const QString& action)
    {
        auto& command = Child<QAction>(window, action);
        for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (const QWidget* button = bar->widgetForAction(&command); button && button->isVisible()) {
                const QRect area(button->mapTo(&window, QPoint()), button->size());
                return {area.topLeft(), window.grab(area).toImage()};
            }
        }
        throw std::logic_error("no button for " + action.toStdString());
    }

    /// As `make run` does, with the window where and as large as the fixture's.
    void StartOnTheExample()
    {
        QProcessEnvironment environment = m_screen.Environment();
        environment.insert(u"KOVALT_HOME"_s, m_userFolder.path());
        m_program.emplace(Program::Start{.arguments = {kExampleArgument}, .environment = environment});
        m_window = m_screen.AwaitWindow(u"示例清单标段"_s);
        ASSERT_FALSE(m_window.isEmpty()) << m_program->readAllStandardError().toStdString();
        PlaceLike(m_window, MainWindow());
        m_screen.Do(u"windowfocus --sync %1"_s.arg(m_window));
    }

    /// At the top left of the screen, as large as the fixture's window.
    void PlaceLike(const QString& window, const QWidget& like) const
    {
        m_screen.Do(u"windowmove %1 0 0 windowsize %1 %2 %3"_s.arg(window).arg(like.width()).arg(like.height()));
    }

    void ClickAt(QPoint place) const { m_screen.Do(u"mousemove %1 %2 click 1"_s.arg(place.x()).arg(place.y())); }

    /// By the last item of the first menu; what was not saved before is lost.
    void QuitWithoutSaving()
    {
        m_screen.Do(u"key alt+f Up Return"_s);
        const QString question = m_screen.AwaitWindow(u"^询问$"_s);
        ASSERT_FALSE(question.isEmpty());
        m_screen.Do(u"windowfocus --sync %1 key alt+n"_s.arg(question));
        ASSERT_TRUE(m_program->Ends()) << m_program->readAllStandardError().toStdString();
    }

    Screen m_screen;
    QTemporaryDir m_userFolder;
    std::optional<Program> m_program;
    QString m_window; // the real main window
};

TEST_F(RealScreen, ATypedQuantityChangesTheTotalAndIsThereAfterARestart)
{
    const TKvBillsData& bills = OpenExample().BillsData();
    const QString file = m_userFolder.filePath(QDir(HomePath()).relativeFilePath(Project().BaseData().FileName()));
    TWQGrid& grid = View<TKvBillsView>().Grid();
    const int row = FindRow(grid, u"Code", u"102-2"_s);
    const QPoint quantity = PlaceOf(grid, row, u"Quantity");

    // Twice 80,000 more, and the provisional sum's 5 % of that.
    const Currency totalBefore = bills.GetProjectTotal();
    const Patch before = TotalPatch();
    TypeInCell(grid, row, u"Quantity", u"3"_s);
    ASSERT_EQ(bills.GetProjectTotal() - totalBefore, 168000_yuan);
    const Patch after = TotalPatch();
    ASSERT_FALSE(LookAlike(before.picture, after.picture));

    ASSERT_NO_FATAL_FAILURE(StartOnTheExample());
    ASSERT_TRUE(m_screen.ComesToShow(before));
    ClickAt(quantity);
    m_screen.Do(u"key 3 Return"_s);
    ASSERT_TRUE(m_screen.ComesToShow(after));

    const QByteArray unsaved = ReadFile(file);
    m_screen.Do(u"key ctrl+s"_s);
    ASSERT_TRUE(Eventually([&] { return ReadFile(file) != unsaved; }));
    ASSERT_NO_FATAL_FAILURE(QuitWithoutSaving());

    ASSERT_NO_FATAL_FAILURE(StartOnTheExample());
    ASSERT_TRUE(m_screen.ComesToShow(after));
    ASSERT_NO_FATAL_FAILURE(QuitWithoutSaving());
    EXPECT_FALSE(QFile::exists(m_userFolder.filePath(u"Log/Kovalt.log"_s)));
}

// Without a window manager nobody gives the keyboard back when the question where to paste goes: the undo's shortcut
// would wait for a click.
TEST_F(RealScreen, CtrlZRightAfterAPasteThatAskedWhereTakesThePasteBack)
{
    OpenExample();
    TWQGrid& grid = View<TKvBillsView>().Grid();
    const int sourceRow = FindRow(grid, u"Code", u"102-2"_s);
    const QPoint source = PlaceOf(grid, sourceRow, u"Name");
    const int targetRow = FindRow(grid, u"Code", u"102-3"_s);
    const QPoint target = PlaceOf(grid, targetRow, u"Name");

    const Patch before = TotalPatch();
    ClickCell(grid, sourceRow, u"Name");
    Run(u"actnCopyBills");
    ClickCell(grid, targetRow, u"Name");
    OnDialog([](QDialog& dialog) { ClickButton(dialog, u"确定"_s); });
    Key(Qt::Key_V, Qt::ControlModifier);
    const Patch pasted = TotalPatch();
    ASSERT_FALSE(LookAlike(before.picture, pasted.picture));

    ASSERT_NO_FATAL_FAILURE(StartOnTheExample());
    ASSERT_TRUE(m_screen.ComesToShow(before));
    ClickAt(source);
    m_screen.Do(u"key ctrl+shift+c"_s);
    ClickAt(target);
    m_screen.Do(u"key ctrl+v"_s);
    const QString question = m_screen.AwaitWindow(u"^位置选择$"_s);
    ASSERT_FALSE(question.isEmpty());
    m_screen.Do(u"windowfocus --sync %1 key Return"_s.arg(question));
    ASSERT_TRUE(m_screen.ComesToShow(pasted));

    m_screen.Do(u"key ctrl+z"_s);
    ASSERT_TRUE(m_screen.ComesToShow(before));
    ASSERT_NO_FATAL_FAILURE(QuitWithoutSaving());
}

// The reports window is a window of its own; without a window manager nobody gave the keyboard back when it closed.
TEST_F(RealScreen, ClosingTheReportsWindowGivesTheKeyboardBackToTheMainWindow)
{
    OpenExample();
    const Patch total = TotalPatch();
    const Patch open = ButtonOf(MainWindow(), u"actnReports"_s);
    Run(u"actnReports");
    auto& reports = Child<TKvReportsForm>(MainWindow());
    const Patch close = ButtonOf(reports, u"xlbClose"_s);

    ASSERT_NO_FATAL_FAILURE(StartOnTheExample());
    // Once the example is open, and with it the command.
    ASSERT_TRUE(m_screen.ComesToShow(total));
    ClickAt(open.place + QPoint(open.picture.width(), open.picture.height()) / 2);
    const QString shown = m_screen.AwaitWindow(u"^报表.+示例清单标段$"_s);
    ASSERT_FALSE(shown.isEmpty());
    PlaceLike(shown, reports);
    ASSERT_TRUE(m_screen.ComesToShow(close));
    ClickAt(close.place + QPoint(close.picture.width(), close.picture.height()) / 2);

    ASSERT_TRUE(Eventually([&] { return m_screen.Do(u"getwindowfocus"_s) == m_window; }));
    ASSERT_NO_FATAL_FAILURE(QuitWithoutSaving());
}

} // namespace
} // namespace kovalt
