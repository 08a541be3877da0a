/*
 * Opens the real message boxes, input and file dialogs and the progress window, and checks what
 * they show and return. A modal call blocks the test, so the user's part is queued before it and
 * runs in the dialog's own event loop. The progress functions take no window as argument, yet act
 * on the one the fixture's members provide. Progress lives in scopes: a ProgressScope opens the
 * window, steps update it, and leaving the scope removes it.
 */
#include "controls/prompts/dialog_prompts.h"
#include "controls/prompts/file_picker.h"
#include "controls/prompts/progress_form.h"
#include "controls/prompts/window_progress.h"
#include "controls/widgets/hint.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt_texts.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class PromptWindows : public testing::Test
{
protected:
    /// What the user does in the next dialog. One that is still open afterwards is cancelled.
    static void InNextDialog(std::function<void(QDialog&)> act)
    {
        // The timer can't fire before an event loop runs, which the blocking call starts. Queue
        // this right before that call, or act meets another dialog or none.
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            act(*dialog);
            // Without this a dialog that act leaves open would block the test forever. It also
            // means that a test which only looks gets the answer of a cancelled dialog.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    static void PressInNextDialog(Qt::Key key)
    {
        // The key goes to the dialog itself, not to one of its buttons, so the dialog has to find
        // the button it stands for.
        InNextDialog([key](QDialog& dialog) { QTest::keyClick(&dialog, key); });
    }

    // Looks the window up by its type among the top-level windows. A hidden one is found too, so a
    // null result means that it doesn't exist, not that it is out of sight.
    static TProgressForm* ProgressForm()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TProgressForm*>(window))
                return form;
        }
        return nullptr;
    }

    DialogPrompts m_prompts;
    WindowProgress m_progress;
};

TEST_F(PromptWindows, EnterGivesTheDefaultAnswerAndEscapeDeclines)
{
    const struct
    {
        Buttons buttons;
        // Left empty, the positive button is the default: Yes or Ok.
        std::optional<Answer> byDefault;
        Qt::Key key;
        Answer expected;
    } cases[] = {
        {Buttons::YesNo, {}, Qt::Key_Return, Answer::Yes},   {Buttons::YesNo, Answer::No, Qt::Key_Return, Answer::No},
        {Buttons::YesNo, {}, Qt::Key_Escape, Answer::No},    {Buttons::YesNoCancel, {}, Qt::Key_Escape, Answer::Cancel},
        {Buttons::OkCancel, {}, Qt::Key_Return, Answer::Ok}, {Buttons::OkCancel, {}, Qt::Key_Escape, Answer::Cancel},
    };
    for (const auto& c : cases) {
        // Sends Enter or Escape to the box opened in the next statement. With Yes and No alone,
        // Escape has no Cancel to fall back on and gives No.
        PressInNextDialog(c.key);
        EXPECT_EQ(QuestionMessageBox(u"保存吗？"_s, u"询问"_s, c.buttons, c.byDefault), c.expected);
    }
}

// Thousands of rations that no library knows: the box fits on a small screen, so that its button can be reached.
TEST_F(PromptWindows, AMessageOfManyRowsNamesAFewAndListsAllBelow)
{
    QStringList rations;
    for (int i = 1; i <= 3000; ++i)
        rations += u"1-1-%1"_s.arg(i);
    InNextDialog([&rations](QDialog& dialog) {
        const auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_LE(box.frameGeometry().height(), 768);
        // The heading stays, five of the 3000 rows are named, and the last row gives the full
        // count.
        EXPECT_EQ(box.text(), u"以下定额找不到所属的定额库，没有导入：\n1-1-1\n1-1-2\n1-1-3\n1-1-4\n1-1-5\n"
                              u"……共 3000 项，全部列在下面。"_s);
        const auto* list = box.findChild<QTextEdit*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        // The list holds every row, the five named above included, but not the heading.
        EXPECT_EQ(list->toPlainText(), rations.join(u'\n'));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // The caller passes one plain string; the box itself tells the heading from the rows by the
    // line breaks.
    EXPECT_EQ(
        QuestionMessageBox(u"以下定额找不到所属的定额库，没有导入：\n"_s + rations.join(u'\n'), u"警告"_s, Buttons::Ok),
        Answer::Ok);
}

TEST_F(PromptWindows, NoticeOffersSuppressionOnlyWhenAllowed)
{
    InNextDialog([](QDialog& dialog) { EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isVisible()); });
    EXPECT_FALSE(m_prompts.ShowNotice(u"请先保存。"_s, false));
    // Only the check box is clicked, and the helper then cancels the notice. The wish to suppress
    // it counts all the same.
    InNextDialog([](QDialog& dialog) { dialog.findChild<QCheckBox*>()->click(); });
    EXPECT_TRUE(m_prompts.ShowNotice(u"请先保存。"_s, true));
}

// The refusal is told below the box, and no message box takes the keys that follow it.
TEST_F(PromptWindows, FileNameInputTakesBackABadKeystrokeAndKeepsTheNext)
{
    InNextDialog([](QDialog& dialog) {
        const ScriptedPrompts noMessageBox;
        auto* edit = dialog.findChild<QLineEdit*>();
        // Typing replaces the suggested name, which is selected on opening. The result would
        // otherwise still contain it.
        QTest::keyClicks(edit, u"ad"_s);
        QTest::keyClick(edit, Qt::Key_Left);
        // The cursor stands between "a" and "d". "b" goes in, "?" is refused without moving the
        // cursor, and "c" lands behind "b", which gives "abcd".
        QTest::keyClicks(edit, u"b?c"_s);
        const auto* hint = edit->findChild<TDornHint*>();
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->Window().isVisible());
        EXPECT_EQ(hint->Window().text(), u"文件名不能包含无效字符(/, \\, :, *, ?, <, >, |, \")。"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(InputQueryDialog(u"新建文件夹"_s, u"请输入文件夹名称"_s, u"旧名"_s, InputKind::FileName), u"abcd"_s);
}

TEST_F(PromptWindows, NameInputStaysOpenWhileEmpty)
{
    InNextDialog([](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>();
        // The old name is selected on opening, so one Delete empties the field and Enter has
        // nothing to accept.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClicks(edit, u" K1"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The leading space comes back as typed; the name isn't trimmed.
    EXPECT_EQ(InputNewName(u"路基"_s, NamePurpose::Rename), u" K1"_s);
}

TEST_F(PromptWindows, FiltersAreWrittenInQtsForm)
{
    EXPECT_EQ(ToNameFilters(GetFileDialogFilter(FileDialogKind::SectionProjects)),
              (QStringList{u"Kovalt分段文件 (*.zvp *.zvb)"_s, u"所有文件 (*)"_s}));
    // Brackets in the description must not be taken for the pattern, and the trailing semicolon
    // must not add an empty one.
    EXPECT_EQ(ToNameFilters(u"清单(旧)|*.xls;"_s), QStringList{u"清单(旧) (*.xls)"_s});
}

TEST_F(PromptWindows, SaveDialogAddsTheExtensionOfTheChosenType)
{
    const QTemporaryDir folder;
    // The name has a dot of its own, so ".5改线" could be mistaken for an extension and keep the
    // real one from being added.
    WriteScratchFile(folder.filePath(u"K12.5改线.xlsx"_s), "old");
    InNextDialog([](QDialog& dialog) {
        // Moves from the first type to the second. Its extension has to win over defaultExt, which
        // names the first.
        QTest::keyClick(dialog.findChild<QComboBox*>(u"fileTypeCombo"_s), Qt::Key_Down);
        dialog.accept();
    });
    const auto choice = ChooseFileToSave({.folder = folder.path(),
                                          .fileName = u"K12.5改线"_s,
                                          .filter = u"旧|*.xls|新|*.xlsx"_s,
                                          .defaultExt = u".xls"_s});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Path(), folder.filePath(u"K12.5改线.xlsx"_s));
    // Counts from 0, so the second type is 1.
    EXPECT_EQ(choice->filterIndex, 1);
}

TEST_F(PromptWindows, ADialogThatNamesNoFolderStartsWhereTheUserLastChoseAFile)
{
    auto startsIn = [](const QString& folder) {
        // The check only looks, so the helper cancels the dialog. A cancelled dialog leaves the
        // remembered folder as it was.
        InNextDialog([folder](QDialog& dialog) {
            EXPECT_EQ(static_cast<QFileDialog&>(dialog).directory().absolutePath(), QDir(folder).absolutePath());
        });
        ChooseFileToOpen({.filter = u"清单|*.xls"_s});
    };
    // Held by pointer so that the folder can be deleted in the middle of the test.
    auto folder = std::make_unique<QTemporaryDir>();
    InNextDialog([](QDialog& dialog) { dialog.accept(); });
    // An accepted choice is what sets the remembered folder, and a save counts for the next
    // opening too.
    ASSERT_TRUE(ChooseFileToSave({.folder = folder->path(), .fileName = u"清单"_s, .filter = u"清单|*.xls"_s}));
    startsIn(folder->path());

    // Deletes the folder from disk. The remembered path now leads nowhere, and the dialog falls
    // back to the program's folder.
    folder.reset();
    startsIn(GetAppPath());
}

TEST_F(PromptWindows, AFolderNotYetMadeGivesWayToTheNearestThatIs)
{
    const QTemporaryDir folder;
    InNextDialog([&folder](QDialog& dialog) {
        EXPECT_EQ(static_cast<QFileDialog&>(dialog).directory().absolutePath(), QDir(folder.path()).absolutePath());
    });
    // Neither of the two levels below the temporary folder exists, so the dialog climbs two steps
    // to reach it.
    ChooseFileToOpen({.folder = folder.filePath(u"导出文件/新"_s)});
}

// Qt's translation lacks the kinds of file, and its columns were cut to "Zi…文件" and "30 Dec …1:15:25".
TEST_F(PromptWindows, TheFileListSaysInChineseWhatEachFileIsAndHasRoomForIt)
{
    QtChineseTexts texts;
    // Installed before the dialog is created, so that its labels and headers are already asked for
    // in Chinese.
    QCoreApplication::installTranslator(&texts);
    const QTemporaryDir folder;
    QDir(folder.path()).mkdir(u"例题"_s);
    WriteScratchFile(folder.filePath(u"示例清单标段.zvp"_s), "section");

    InNextDialog([&folder](QDialog& dialog) {
        const auto& details = *dialog.findChild<QTreeView*>(u"treeView"_s);
        const QAbstractItemModel& files = *details.model();
        // The model reads the folder in the background, so its rows arrive some time after the
        // dialog opens. Looking them up earlier would find none.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(details.rootIndex()) == 2; }));
        const auto rowOf = [&](const QString& name) {
            // Without a match, value(0) gives an invalid index whose row is -1, and the texts read
            // for it are then empty.
            return files.match(files.index(0, 0, details.rootIndex()), Qt::DisplayRole, name).value(0).row();
        };
        const auto text = [&](int row, int column) {
            return files.index(row, column, details.rootIndex()).data().toString();
        };
        const int example = rowOf(u"例题"_s);
        const int section = rowOf(u"示例清单标段.zvp"_s);
        EXPECT_EQ(files.headerData(1, Qt::Horizontal).toString(), u"大小"_s);
        EXPECT_EQ(text(example, 2), u"文件夹"_s);
        EXPECT_EQ(text(section, 2), u"Kovalt招投标项目文件"_s);
        const QDateTime written = QFileInfo(folder.filePath(u"示例清单标段.zvp"_s)).lastModified();
        // The time has to be written as the program's own DateTime writes it, not in Qt's format.
        EXPECT_EQ(text(section, 3), DateTime::FromQDateTime(written).ToString());
        // Size, kind and time have to fit whole. The name in column 0 isn't measured.
        for (const int column : {1, 2, 3})
            EXPECT_GT(details.header()->sectionSize(column),
                      details.fontMetrics().horizontalAdvance(text(section, column)))
                << files.headerData(column, Qt::Horizontal).toString().toStdString();
    });
    ChooseFileToOpen({.folder = folder.path()});
    QCoreApplication::removeTranslator(&texts);
}

TEST_F(PromptWindows, ProgressWindowAndBusyCursorGiveWayToAQuestion)
{
    {
        const TKvWaitCursor busy;
        const ProgressScope progress(200, u"正在导入"_s);
        SetProgress(50, u"路基"_s);
        ASSERT_TRUE(ProgressForm());
        // The bar holds the raw count: 50 of 200, not 25 percent.
        EXPECT_EQ(ProgressForm()->findChild<QProgressBar*>()->value(), 50);

        InNextDialog([](QDialog&) {
            // A window or busy cursor left in place would cover the question or make it look as if
            // it took no clicks.
            EXPECT_FALSE(ProgressForm()->isVisible());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        });
        AskYesNo(u"继续吗？"_s);
        // After the answer the next step finds the window and the wait cursor back in use.
        StepProgress();
        EXPECT_TRUE(ProgressForm()->isVisible());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // Leaving the block ends the scope first and the wait cursor after it, in reverse order of
    // declaration. Neither may leave anything behind.
    EXPECT_FALSE(ProgressForm());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// The export of a long report counts its pages: the window shows the whole step, the count at its end too, and
// grows to hold it.
TEST_F(PromptWindows, ProgressWindowShowsALongStepWhole)
{
    const ProgressScope progress(100, u"正在处理，请稍候>>>"_s);
    const QString step = u"正在处理 【汇8】总工程量清单单价分析表（各标段合计，含人工、材料、机械台班单价） 第 7 页，"
                         u"共 4700 页，请稍候…"_s;
    SetProgress(1, step);
    ASSERT_TRUE(ProgressForm());
    const auto* message = ProgressForm()->findChild<QLabel*>(u"lblMessage"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), step);
    EXPECT_GT(message->heightForWidth(message->width()), message->fontMetrics().height()) << "on more than one line";
    // The label is as tall as its wrapped text needs; the next check makes sure that the window
    // grew with it and doesn't cut it off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_TRUE(ProgressForm()->rect().contains(message->geometry()));
}

TEST_F(PromptWindows, OpeningTheProgressWindowRunsNoTimer)
{
    QTimer autoSave;
    const QSignalSpy fired(&autoSave, &QTimer::timeout);
    autoSave.start(1);
    // Sleeps without running events, so the timer is long overdue when the window opens. If
    // opening it processed events freely, the timer would fire in the middle of the work that
    // reports progress.
    QTest::qSleep(5);
    const ProgressScope progress(10, u"正在计算"_s);
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(PromptWindows, EscOrTheCancelButtonStopsAStepThatAllowsItAndOtherInputIsHeldOff)
{
    QLineEdit edit;
    edit.show();
    // Runs no event loop of its own, as a long calculation wouldn't. IsProgressCancelled has to
    // fetch the waiting input itself, and the deadline keeps a failure from hanging the test.
    const auto waitForCancel = [] {
        const QDeadlineTimer patience(10'000);
        while (!IsProgressCancelled() && !patience.hasExpired())
            QThread::msleep(1);
        return IsProgressCancelled();
    };
    {
        const ProgressScope progress(100, u"正在读取报表数据"_s);
        // The button stays hidden until the step declares that it can be stopped.
        EXPECT_FALSE(ProgressForm()->findChild<QPushButton*>()->isVisible());
        AllowProgressCancel();
        EXPECT_TRUE(ProgressForm()->findChild<QPushButton*>()->isVisible());
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s));
        // Escape is addressed to the edit, not to the progress window, and must cancel even so,
        // while the "a" posted before it must not reach the edit. Qt takes ownership of posted
        // events, hence the plain new.
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        EXPECT_TRUE(waitForCancel());
        EXPECT_EQ(edit.text(), "");
    }
    {
        const ProgressScope progress(100, u"正在读取报表数据"_s);
        // A cancel ends with its scope. Were it kept, the next step would stop before it began.
        EXPECT_FALSE(IsProgressCancelled());
        AllowProgressCancel();
        EXPECT_FALSE(IsProgressCancelled());
        ProgressForm()->findChild<QPushButton*>()->click();
        EXPECT_TRUE(IsProgressCancelled());
    }
}

TEST_F(PromptWindows, StatusStepsAreThinnedOutButTheLastArrives)
{
    constexpr int kRows = 100'000;
    const QSignalSpy shown(&m_progress, &WindowProgress::StatusChanged);
    QElapsedTimer clock;
    clock.start();
    SetMainStatusProgress(0, u"正在打开"_s, kRows);
    for (int row = 0; row < kRows; ++row)
        StepMainStatusProgress(1);
    // At most 30 signals for each second begun, and one more for the last step. A run of 400 ms
    // gives 30 * (0 + 1) + 1 = 31.
    EXPECT_LE(shown.size(), 30 * (clock.elapsed() / 1000 + 1) + 1);
    // The step that completes the count must get through however soon it follows the one before,
    // or the status would stop short of the end.
    EXPECT_EQ(shown.last(), (QVariantList{kRows, kRows, u"正在打开"_s}));

    for (int row = 1; row < kRows; ++row)
        SetMainStatusProgress(row, u"正在计算清单"_s, kRows);
    // Going back to 0 is passed on at once as well. Held back, it would leave the text of the
    // finished calculation standing.
    SetMainStatusProgress(0, u"就绪"_s, kRows);
    EXPECT_EQ(shown.last(), (QVariantList{0, kRows, u"就绪"_s}));
}

} // namespace
} // namespace kovalt
