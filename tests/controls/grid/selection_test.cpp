/*
 * Drives a grid by keys, clicks and drags and compares the current cell, the selected range and
 * the cell texts with what is expected. Steps inside a test build on each other: each starts from
 * the cell, range and texts the last one left, so their order matters. Rectangles are half-open,
 * {left, top, right, bottom}: {1, 1, 4, 3} covers columns 1 to 3 and rows 1 to 2.
 */
#include "controls/grid/grid_fixture.h"
#include "platform/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace kovalt {
namespace {

using testing::ElementsAre;

class GridSelection : public GridFixture
{
protected:
    GridSelection()
    {
        grid.SetRowCount(10);
        // Both handlers write to one log, so a test sees how often a drop ran and in which order
        // the two fired.
        grid.OnBeforeDragDrop = [this](const CellRect&) { log << u"before"_s; };
        grid.OnAfterDragDrop = [this](const CellRect&) { log << u"after"_s; };
    }
};

TEST_F(GridSelection, KeysSkipHiddenLinesAndWrapAtTheLastColumn)
{
    // Hides rows 2 and 3. With columns 2 and 4 at zero width, Tab goes from column 1 to 3 and then
    // to column 1 of row 4.
    grid.SetRowsVisible({false, false}, 2);
    grid.SetColWidth(2, 0);
    grid.SetColWidth(4, 0);
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    };
    const Step steps[] = {
        {Qt::Key_Down, {}, {1, 4}},   {Qt::Key_Up, {}, {1, 1}},   {Qt::Key_Up, {}, {1, 1}},
        {Qt::Key_Tab, {}, {3, 1}},    {Qt::Key_Tab, {}, {1, 4}},  {Qt::Key_End, Qt::ControlModifier, {3, 9}},
        {Qt::Key_Right, {}, {3, 9}},  {Qt::Key_Home, {}, {1, 9}}, {Qt::Key_Return, Qt::ShiftModifier, {1, 8}},
        {Qt::Key_PageUp, {}, {1, 8}},
    };
    for (const Step& step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(Current(), step.expected) << "step " << &step - steps;
    }
}

TEST_F(GridSelection, ShiftExtendsPastMergedAreasAndLeavesTheCurrentCellAlone)
{
    grid.MergeCells({2, 2, 4, 3});
    grid.Hooks().currentChanged = [](QPoint) { ADD_FAILURE(); };
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // The second key reached column 2, which is merged with column 3, so the right edge jumps to
    // 4.
    EXPECT_EQ(Range(), (CellRect{1, 1, 4, 3}));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Range(), (CellRect{1, 1, 5, 3}));

    // The clicks below do move the current cell, so the failing hook has to go first.
    grid.Hooks() = {};
    Click(At(4, 2));
    EXPECT_EQ(Range(), CellRect::Of({4, 2}));
    Click(At(3, 2));
    EXPECT_EQ(Current(), QPoint(2, 2));
    EXPECT_EQ(Range(), (CellRect{2, 2, 4, 3}));
}

TEST_F(GridSelection, AfterARefusedMoveTheOldCellStillTakesTyping)
{
    grid.OnCurrentChanging = [](QPoint, bool& allow) { allow = false; };
    Key(Qt::Key_Down);
    Drag(At(3, 3), At(4, 4));
    Click(At(0, 5));
    EXPECT_EQ(Range(), CellRect::Of({1, 1}));
    EXPECT_EQ(grid.Selection().GetSelectMode(), SelectMode::Cells);
    Type(u"a"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), u"a"_s);
}

TEST_F(GridSelection, HeadersSelectWholeLines)
{
    Drag(At(0, 3), At(0, 5));
    EXPECT_EQ(Range(), (CellRect{1, 3, 5, 6}));
    EXPECT_EQ(grid.Selection().GetSelectMode(), SelectMode::Rows);
    Click(At(2, 4), {}, Qt::RightButton);
    // Extends from row 3, where the drag began, to row 7: the right click inside the range moved
    // neither.
    Click(At(0, 7), Qt::ShiftModifier);
    EXPECT_EQ(Range(), (CellRect{1, 3, 5, 8}));
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.Selection().GetSelectMode(), SelectMode::Cells);

    Drag(At(3, 0), At(2, 0));
    EXPECT_EQ(Range(), (CellRect{2, 1, 4, 10}));
    EXPECT_EQ(grid.Selection().GetSelectMode(), SelectMode::Cols);
    Type(u"a"_s);
    // Closes the editor, which stores the text in column 3, where the drag began, and selects all
    // data cells.
    Click(At(0, 0));
    EXPECT_EQ(Text(3, 1), u"a"_s);
    EXPECT_EQ(Range(), (CellRect{1, 1, 5, 10}));
}

TEST_F(GridSelection, DraggingBelowTheGridScrolls)
{
    grid.SetRowCount(30);
    Press(At(2, 2));
    MoveTo({At(2, 2).x(), 300});
    // With 29 data rows and ten in view, 20 is the last possible top row. The pointer rests, so
    // the scrolling has to go on by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.GetTopRow() == 20; }));
    Release({At(2, 2).x(), 300});
    EXPECT_EQ(Range(), (CellRect{2, 2, 3, 30}));
}

TEST_F(GridSelection, BordersInTheHeadersSizeTheirLines)
{
    Drag({113, 8}, {133, 8});
    EXPECT_EQ(grid.GetColWidth(1), 93);
    // Column 2 now spans 133 to 205. Dragging its border 186 pixels left exceeds its width of 73,
    // which stops at 0.
    Drag({206, 8}, {20, 8});
    EXPECT_EQ(grid.GetColWidth(2), 0);
    // Two pixels right of the border at 133 the hidden column 2 is taken hold of, not column 1, so
    // it can be pulled open again.
    Drag({135, 8}, {185, 8});
    EXPECT_EQ(grid.GetColWidth(2), 50);

    Drag({10, 38}, {10, 44});
    EXPECT_THAT((std::array{grid.GetRowHeight(0), grid.GetRowHeight(1), grid.GetRowHeight(7)}),
                ElementsAre(19, 25, 25));

    Drag(At(1, 0), At(2, 0));
    // Column 1 shrinks from 93 to 60, and column 2 takes the same width because both are selected.
    Drag({133, 8}, {100, 8});
    EXPECT_THAT((std::array{grid.GetColWidth(1), grid.GetColWidth(2), grid.GetColWidth(3)}), ElementsAre(60, 60, 73));
}

TEST_F(GridSelection, TheFillHandleRepeatsTheRange)
{
    Fill({1, 1}, u"a;b"_s);
    Drag(At(1, 1), At(1, 2));
    Drag(FillHandle(), At(1, 7));
    // Rows 1 to 8: the pair repeats until row 7, where it is cut off after "a"; row 8 stays empty.
    EXPECT_EQ(Texts({1, 1, 2, 9}), u"a;b;a;b;a;b;a;"_s);
    EXPECT_EQ(Range(), (CellRect{1, 1, 2, 8}));

    Click(At(1, 2));
    Drag(FillHandle(), At(3, 2));
    EXPECT_EQ(Texts({1, 2, 5, 3}), u"b,b,b,"_s);
    EXPECT_EQ(log.join(u' '), u"before after before after"_s);

    Press(FillHandle());
    MoveTo(At(3, 5));
    Key(Qt::Key_Escape);
    Release(At(3, 5));
    EXPECT_EQ(Text(3, 3), QString());
}

TEST_F(GridSelection, AFillThatFailsOrMayNotCopyWritesNothing)
{
    Fill({1, 1}, u"a"_s);
    // A fill that went on after the refused copy with whatever the clipboard holds would write
    // this text.
    QApplication::clipboard()->setText(u"stale"_s);
    grid.OnCopy = [](const CellRect&, bool& allow) { allow = false; };
    Drag(FillHandle(), At(1, 2));
    EXPECT_EQ(Text(1, 2), QString());

    grid.OnCopy = {};
    grid.OnSetCellText = [](QPoint, QString&) { throw Error(u"锁定"_s); };
    ExpectError(u"锁定"_s);
    Drag(FillHandle(), At(1, 4));
    EXPECT_EQ(log.join(u' '), u"before after before after"_s);
    // The flag has to be reset on the way out of the exception too.
    EXPECT_FALSE(grid.IsPasting());
}

TEST_F(GridSelection, DraggingTheBorderMovesOrCopies)
{
    Fill({1, 1}, u"a;b"_s);
    Drag(At(1, 1), At(1, 2));
    Click(RangeBorder());
    EXPECT_TRUE(log.isEmpty());
    Drag(RangeBorder(), At(1, 2) + QPoint(0, 4));
    // Source and target overlap in row 2, which receives "a" and so must not be emptied with row
    // 1.
    EXPECT_EQ(Texts({1, 1, 2, 4}), u";a;b"_s);
    Drag(RangeBorder(), At(3, 2), Qt::ControlModifier);
    EXPECT_EQ(Texts({1, 2, 4, 4}), u"a,,a;b,,b"_s);
    EXPECT_EQ(Range(), (CellRect{3, 2, 4, 4}));

    grid.OnCanDragRange = [](const CellRect&, bool& allow) { allow = false; };
    Drag(RangeBorder(), At(3, 6));
    EXPECT_EQ(Text(3, 2), u"a"_s);
}

TEST_F(GridSelection, AMoveClearsOnlyWhatArrived)
{
    Fill({1, 1}, u"a;b;c"_s);
    grid.OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell != QPoint(2, 1) && cell != QPoint(1, 4); };
    grid.OnCellTextChanging = [](QPoint cell, QString&, bool& accept) { accept = cell != QPoint(2, 2); };
    Drag(At(1, 1), At(1, 3));
    Drag(RangeBorder(), At(1, 2) + QPoint(0, 4));
    // Row 4 refuses "c" while "b" would land on row 3, so the whole move is dropped.
    EXPECT_EQ(Texts({1, 1, 2, 5}), u"a;b;c;"_s) << "c would be overwritten and has nowhere to go";

    grid.Selection().SelectRect({1, 1}, {1, 3});
    Drag(RangeBorder(), At(2, 1));
    // Here no target is also a source, so cells move one by one: "a" and "b" are refused and stay,
    // "c" arrives and is cleared behind.
    EXPECT_EQ(Texts({1, 1, 3, 4}), u"a,;b,;,c"_s);
}

} // namespace
} // namespace kovalt
