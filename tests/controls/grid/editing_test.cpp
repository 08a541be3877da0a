#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid_fixture.h"
#include "platform/errors.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace kovalt {
namespace {

using GridEditing = GridFixture;
using testing::ElementsAre;

TEST_F(GridEditing, ATypedValueFiresItsEventsInOrder)
{
    const auto note = [&](const char* name) { return [this, name](auto&&...) { log << QString::fromLatin1(name); }; };
    grid.OnEditorLoadCell = note("load");
    grid.OnCellTextChanging = note("changing");
    grid.OnSetCellText = note("set");
    grid.Hooks().setText = note("set-hook");
    grid.OnCellTextChanged = note("changed");
    grid.OnCellValueChanged = note("unwanted");
    grid.OnEditorSaveCell = note("save");
    grid.OnMoveCurrent = note("move");
    grid.OnCurrentChanging = note("leaving");
    grid.Hooks().currentChanged = note("arrived-hook");
    grid.OnCurrentChanged = note("arrived");
    grid.OnEnter = grid.OnExit = note("unwanted");
    Fill({1, 1}, u"old"_s);

    Type(u"75"_s);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(log.join(u' '), u"load changing set set-hook changed save move leaving arrived-hook arrived"_s);
    EXPECT_EQ(Text(1, 1), u"75"_s);
    EXPECT_EQ(Current(), QPoint(1, 2));
    EXPECT_TRUE(grid.hasFocus());

    log.clear();
    grid.GetCell(1, 1).SetText(u"75"_s);
    EXPECT_TRUE(log.isEmpty());
    grid.SetAcceptSameString(true);
    grid.GetCell(1, 1).SetText(u"75"_s);
    EXPECT_EQ(log.size(), 4);
}

TEST_F(GridEditing, CaretKeysLeaveTheCellOnlyAtTheEndsOfTheText)
{
    Type(u"ac"_s);
    Key(Qt::Key_Left);
    Type(u"b"_s);
    Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Right);
    EXPECT_EQ(EditorText(), u"abc"_s);
    Key(Qt::Key_Right);
    Type(u"d"_s);
    Key(Qt::Key_Tab);
    Type(u"e"_s);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Type(u"never"_s);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Texts({1, 1, 4, 2}), u"abc,d,e"_s);
    EXPECT_EQ(Current(), QPoint(2, 1));

    Key(Qt::Key_F2);
    EXPECT_EQ(EditorText(), u"d"_s);
    Key(Qt::Key_Escape);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(EditorText(), QString());
}

TEST_F(GridEditing, AnInputMethodOpensTheEditorWithoutLosingItsComposition)
{
    Fill({1, 1}, u"old"_s);
    Compose(u"s"_s);
    EXPECT_TRUE(grid.IsEditing());
    Compose(u"sanbu"_s);
    Compose({}, u"三"_s);
    Compose(u"bu"_s);
    QTest::qWait(80);
    EXPECT_EQ(QApplication::focusWidget(), &grid) << "a change of focus would reset the input method";
    Compose({}, u"不"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.Editor().Control()->hasFocus(); }));
    Type(u"1"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), u"三不1"_s);

    // The low bytes of these two are Tab and Enter.
    Type(u"三不"_s);
    Key(Qt::Key_Return);
    Compose({}, u"三"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts({1, 2, 2, 4}), u"三不;三"_s);
}

TEST_F(GridEditing, TypedAndComposedCharactersPassTheKeyFilter)
{
    grid.Hooks().keyAccept = [](QChar& character, bool&) { character = character == u'。' ? u'.' : character; };
    grid.OnCanEditAcceptKey = [](QChar& character, bool& accept) { accept = character.isDigit() || character == u'.'; };
    Type(u"1x2"_s);
    Compose({}, u"。米"_s);
    Type(u"5"_s);
    Key(Qt::Key_Return);
    Type(u"12。5"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts({1, 1, 2, 3}), u"12.5;12.5"_s);
}

TEST_F(GridEditing, PermissionsGuardTypingClearingAndWriting)
{
    Fill({1, 1}, u"kept,b"_s);
    grid.Hooks().canEdit = [](QPoint cell, bool& allow) { allow = cell.x() != 1; };
    Type(u"7"_s);
    Compose(u"s"_s);
    Key(Qt::Key_F2);
    EXPECT_FALSE(grid.IsEditing());
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Texts({1, 1, 3, 2}), u"kept,"_s);

    grid.EditCurrentCell();
    Type(u"!"_s);
    grid.SetEditing(false);
    EXPECT_EQ(Text(1, 1), u"kept!"_s);
    EXPECT_FALSE(grid.GetCell(1, 1).CanEdit());

    grid.OnCellCanModify = [](QPoint, bool& allow) { allow = false; };
    grid.GetCell(2, 2).SetText(u"no"_s);
    EXPECT_EQ(Text(2, 2), QString());
}

TEST_F(GridEditing, AFailedSaveStopsAClickButNotAKey)
{
    grid.OnSetCellText = [](QPoint, QString&) { throw Error(u"不是数字"_s); };
    Type(u"x"_s);
    ExpectError(u"不是数字"_s);
    Click(At(3, 3));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Current(), QPoint(1, 1));

    grid.OnSetCellText = [](QPoint, QString&) { throw Abort(); };
    Type(u"x"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), QPoint(1, 2));
    EXPECT_EQ(Text(1, 1), QString());
}

TEST_F(GridEditing, TypedTextSurvivesClicksScrollingAndLeavingTheGrid)
{
    grid.SetRowCount(100);
    grid.OnExit = [&] { log << u"exit"_s; };
    Type(u"a"_s);
    Click(At(2, 2));
    Type(u"b"_s);
    Wheel(10);
    Type(u"c"_s);
    EXPECT_EQ(grid.GetTopRow(), 2);
    Wheel(10);
    Click(At(2, 33));
    Type(u"d"_s);
    other.setFocus();
    EXPECT_EQ(Text(1, 1) + Text(2, 2) + Text(2, 33), u"abcd"_s);
    EXPECT_TRUE(other.hasFocus());
    EXPECT_THAT(log, ElementsAre(u"exit"_s));
}

TEST_F(GridEditing, OnlyAPlainDeleteClearsTheCells)
{
    Fill({1, 1}, u"a,b"_s);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const Qt::KeyboardModifiers chords[] = {Qt::ControlModifier, Qt::AltModifier,
                                            Qt::ControlModifier | Qt::ShiftModifier};
    for (const Qt::KeyboardModifiers chord : chords)
        Key(Qt::Key_Delete, chord);
    EXPECT_EQ(Texts({1, 1, 3, 2}), u"a,b"_s);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Texts({1, 1, 3, 2}), u","_s);
}

TEST_F(GridEditing, WindowShortcutsDoNotTakeKeysFromAnOpenEditor)
{
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_V)}) {
        auto* action = new QAction(&window);
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, [&] { log << u"action"_s; });
        window.addAction(action);
    }
    Type(u"abc"_s);
    Key(Qt::Key_Left);
    Key(Qt::Key_Delete);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), u"abab"_s);
    EXPECT_TRUE(log.isEmpty());
    Key(Qt::Key_Escape);
    Key(Qt::Key_Delete);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(GridEditing, ABoundEditFollowsItsRecordAndDiesWithIt)
{
    grid.SetOption(goCellNotMaintainData);
    grid.Hooks().setText = [&](QPoint cell, QString& text) { log << text + QString::number(cell.y()); };
    grid.SetCurrentRow(2);
    Type(u"a"_s);
    grid.InsertRows(1, 1);
    Type(u"b"_s);
    grid.DeleteRows(2, 1);
    EXPECT_THAT(log, ElementsAre(u"a3"_s));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Text(1, 2), QString());
}

TEST_F(GridEditing, AHandlerMayDeleteTheRowThatIsBeingSaved)
{
    Fill({1, 2}, u"next"_s);
    grid.OnSetCellText = [&](QPoint cell, QString&) { grid.DeleteRows(cell.y(), 1); };
    Type(u"x"_s);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(1, 1), u"next"_s);
    EXPECT_EQ(Current(), QPoint(2, 1));
}

TEST_F(GridEditing, AnyWidgetServesAsEditorThroughTheEvents)
{
    auto* plain = new QLineEdit(&window);
    grid.OnGetCellEditor = [&](QPoint, QWidget*& control) { control = plain; };
    grid.OnEditorLoadCell = [&](QPoint, QWidget*) { plain->setText(u"in"_s); };
    grid.OnEditorSaveCell = [&](QPoint cell, QWidget*) { grid.GetCellAt(cell).SetValueText(plain->text()); };
    DoubleClick(At(2, 2));
    Type(u"!"_s);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(2, 2), u"in!"_s);

    Key(Qt::Key_F2);
    delete plain;
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Text(3, 2), QString());
}

TEST_F(GridEditing, TheEditorFollowsTheCurrentCellWhenAlwaysShownAndGrowsWithItsText)
{
    grid.SetOption(goAlwaysShowEditor);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Editor().geometry(), QRect(41, 39, 72, 18));
    Type(u"a text much wider than its cell"_s);
    EXPECT_GT(grid.Editor().width(), 100);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Editor().geometry(), QRect(41, 58, 72, 18));
}

TEST(GridInDialog, EnterAndEscapeEndAnEditBeforeTheyReachTheDialog)
{
    QDialog dialog;
    TWQGrid grid(&dialog);
    QPushButton ok(&dialog);
    ok.setDefault(true);
    QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid.setFocus();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_Return, Qt::Key_2, Qt::Key_Escape})
        QTest::keyClick(dialog.windowHandle(), key);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(grid.GetCurrentCell().GetDisplayText(), u"1"_s);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace kovalt
