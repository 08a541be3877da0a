/*
 * Changes the grid's rows, columns, merges, fonts and cell classes and checks that texts, sizes,
 * hiding and the current cell stay together, then grabs the viewport to see what painting draws
 * and asks for. Where a step relies on scroll bars or layout, pending events are processed first.
 * In the text shorthand of Fill and Texts, a comma parts columns and a semicolon parts rows. The
 * default grid has five columns and five rows, one of each fixed: the fixed column is 40 wide, the
 * others 73, and rows are 19 high.
 */
#include "controls/grid/cells/check_box_cell.h"
#include "controls/grid/cells/edit_cell.h"
#include "controls/grid/cells/fixed_cell.h"
#include "controls/grid/grid_fixture.h"
#include "controls/grid/input/grid_hints.h"

#include <QApplication>
#include <QScrollBar>

namespace kovalt {
namespace {

using GridStructure = GridFixture;
using GridPainting = GridFixture;
using testing::ElementsAre;

TEST_F(GridStructure, AnotherFixedColumnLeavesTheDataAndTheCurrentCellTogether)
{
    EXPECT_EQ(grid.GetCellsRect({1, 1, 3, 2}), QRect(40, 19, 146, 19));
    Fill({1, 1}, u"a,b"_s);
    grid.SetFixedColCount(2);
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.GetColLeft(2), 80);
    // The new fixed column pushes "a" from column 1 to 2, and the current cell goes with it.
    EXPECT_EQ(grid.GetCurrentCell().GetDisplayText(), u"a"_s);

    grid.SetFixedColCount(0);
    // Without fixed columns the data starts at column 0, and four columns remain.
    EXPECT_EQ(Texts({0, 1, grid.ColCount(), 2}), u"a,b,,"_s);
    Type(u"x"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(0, 1), u"x"_s);
}

TEST_F(GridStructure, RowsMoveWithTheirCellsHeightsAndHiding)
{
    Fill({1, 1}, u"a;b;c;d"_s);
    grid.SetRowHeight(3, 40);
    grid.SetRowVisible(3, false);
    grid.SetInsertVisible(false);
    grid.InsertRows(2, 2);
    grid.InsertRows(grid.RowCount(), 1);
    EXPECT_EQ(Texts({1, 1, 2, 8}), u"a;;;b;c;d;"_s);
    // The two rows inserted in the middle and the row of "c". The row appended at the end stays
    // visible.
    EXPECT_EQ(grid.HiddenRowCount(), 3);

    grid.OnCurrentChanged = [&](QPoint) { log << u"changed"_s; };
    grid.DeleteRows(1, 2);
    // The deletion removes the row of the current cell, which is reported once, not once per
    // deleted row.
    EXPECT_THAT(log, ElementsAre(u"changed"_s));
    EXPECT_EQ(grid.HiddenRowCount(), 2);
    grid.SetRowVisible(3, true);
    // Hiding keeps the height set before it, and both have moved with "c": from row 3 to 5 by the
    // insertion, back to 3 by the deletion.
    EXPECT_EQ(grid.GetRowHeight(3), 40);
    EXPECT_EQ(grid.GetCell(1, 3).GetRow(), 3);
    EXPECT_EQ(Text(1, 3), u"c"_s);

    grid.InsertCols(grid.ColCount(), 1);
    EXPECT_EQ(grid.ColCount(), 5);
}

TEST_F(GridStructure, ShrinkingPullsTheCurrentCellInEvenAgainstAVeto)
{
    grid.Selection().SetCurrent({4, 4});
    grid.OnCurrentChanging = [](QPoint, bool& allow) { allow = false; };
    grid.SetRowCount(3);
    // A cell that no longer exists can't stay current, so the veto is overruled. Only the row is
    // pulled in; column 4 still exists.
    EXPECT_EQ(Current(), QPoint(4, 2));

    // Only the header row is left, so there is no data cell to edit. Typing, deleting, clicking
    // and painting must all cope with that.
    grid.SetRowCount(1);
    Type(u"x"_s);
    Key(Qt::Key_Delete);
    Click({60, 60});
    window.grab();
    EXPECT_FALSE(grid.IsEditing());
    grid.SetRowCount(2);
    Type(u"y"_s);
    EXPECT_EQ(EditorText(), u"y"_s);
}

TEST_F(GridStructure, ScrollingCountsOnlyVisibleRows)
{
    // The view holds ten rows below the header.
    grid.SetRowCount(101);
    // Hides rows 3 to 52. Of 100 data rows 50 stay visible, and with ten in view the bar ends at
    // 50 - 10 = 40.
    grid.SetRowsVisible(std::vector<bool>(50, false), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 40);

    grid.verticalScrollBar()->setValue(2);
    // The bar counts visible rows from 0: row 1 is 0, row 2 is 1 and row 53 is 2.
    EXPECT_EQ(grid.GetTopRow(), 53);
    grid.SetTopRow(30);
    // Row 30 is hidden, so the nearest visible row above it becomes the top.
    EXPECT_EQ(grid.GetTopRow(), 2);
    Wheel(1);
    // One notch is three visible rows: 53, 54, 55.
    EXPECT_EQ(grid.GetTopRow(), 55);
    Wheel(100);
    EXPECT_EQ(grid.GetTopRow(), 91);

    grid.SetCurrentRow(2);
    Key(Qt::Key_PageDown);
    // Ten visible rows on from row 2: 53 is the first, 62 the tenth.
    EXPECT_EQ(Current(), QPoint(1, 62));
    EXPECT_EQ(grid.GetTopRow(), 62);

    grid.SetColCount(30);
    Wheel(1, Qt::ControlModifier);
    // With Ctrl the wheel moves three columns, from 1 to 4, and leaves the top row alone.
    EXPECT_EQ(grid.TopLeft(), QPoint(4, 62));
}

TEST_F(GridStructure, ACellMadeCurrentBeforeTheGridShowsIsInViewOnceItDoes)
{
    TWQGrid late(&window);
    late.SetRowCount(500);
    late.SetCurrentRow(300);
    late.show();
    // Row 300 was made current while the grid was still hidden, so bringing it into view has to be
    // made good on showing. It ends up as the last row that fits whole.
    EXPECT_EQ(late.GetLastVisible(Visibility::Fully, Visibility::Fully).y(), 300);
}

TEST_F(GridStructure, RowsFitTheFontAndWrappedTexts)
{
    grid.SetOptions(grid.Options() | goUnequalRowHeight | goAutoRowHeight | goWarpText);
    Type(u"one two three four five six seven eight nine ten"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(1, 1), u"one two three four five six seven eight nine ten"_s);
    EXPECT_GT(grid.GetRowHeight(1), 30);

    grid.SetOption(goAutoRowHeight, false);
    grid.SetRowVisible(2, false);
    grid.AutoRowHeights();
    // With the option off, fitting goes by the font alone, so the wrapped text no longer keeps row
    // 1 tall. Row 2 must not be opened by it.
    EXPECT_EQ(grid.GetRowHeight(1), 19);
    EXPECT_FALSE(grid.IsRowVisible(2));

    QFont large = grid.font();
    large.setPixelSize(30);
    grid.setFont(large);
    // A change of font refits the rows without a call to AutoRowHeights.
    EXPECT_GT(grid.GetRowHeight(1), 30);
}

TEST_F(GridStructure, MergingDropsCoveredCellsAndSurvivesAStream)
{
    Fill({2, 2}, u"a,b;c,d"_s);
    grid.GetCell(2, 2).SetColor(Qt::red);
    grid.MergeCells({2, 2, 9, 4});
    grid.GetCell(3, 3).SetColSpan(2);
    // The area is cut at the last column, so 9 becomes 5. The span set on (3, 3), a covered cell,
    // adds no second area.
    EXPECT_THAT(grid.Unions().Items(), ElementsAre(CellRect{2, 2, 5, 4}));
    EXPECT_EQ(Texts({2, 2, 4, 4}), u"a,;,"_s);
    // A covered cell answers with the color of the area's top left cell.
    EXPECT_EQ(grid.GetCellColor(4, 3), QColor(Qt::red));

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    grid.SaveCells(out);
    grid.ResetCells();
    EXPECT_EQ(Text(2, 2), QString());
    QDataStream in(bytes);
    grid.LoadCells(in);
    EXPECT_EQ(Text(2, 2), u"a"_s);
    EXPECT_EQ(grid.GetCell(2, 2).GetBounds(), (CellRect{2, 2, 5, 4}));
}

TEST_F(GridStructure, AChangeOfKindKeepsTextAndData)
{
    grid.GetCell(1, 1).SetData(7).SetText(u"TRUE"_s);
    grid.CellClasses().SaveCellClass({1, 1});
    grid.CellClasses().SetCellClass(1, 1, kCellClass<TWqCheckBoxCell>);
    // The text "TRUE" carries over and is read as a tick. Another class means another cell object,
    // so the cell is fetched anew after each change.
    EXPECT_TRUE(dynamic_cast<TWqCheckBoxCell&>(grid.GetCell(1, 1)).IsChecked());
    EXPECT_TRUE(grid.GetCell(1, 1).IsActive());
    EXPECT_EQ(grid.GetCell(1, 1).Data().toInt(), 7);

    grid.CellClasses().RestoreCellClass({1, 1});
    EXPECT_EQ(grid.GetCell(1, 1).Class(), kCellClass<TWqProEditCell>);
    grid.CellClasses().SetColCellClass(2, kCellClass<TWqCheckBoxCell>);
    // A class set for a column leaves its header cell as it was.
    EXPECT_EQ(grid.GetCell(2, 0).Class(), kCellClass<TWqProFixedCell>);
}

TEST_F(GridStructure, FindTextGoesOnAndWrapsOnce)
{
    Fill({1, 1}, u"x,Abc;y,z;abc,x"_s);
    // The search starts after the current cell and runs row by row, ignoring case: "Abc", then
    // "abc", then past the end to "Abc" again.
    for (const QPoint expected : {QPoint(2, 1), QPoint(1, 3), QPoint(2, 1)}) {
        EXPECT_TRUE(grid.FindText(u"ab"_s));
        EXPECT_EQ(Current(), expected);
    }
    EXPECT_FALSE(grid.FindText(u"ab"_s, {.wholeText = true}));
    EXPECT_FALSE(grid.FindText(u"ab"_s, {.col = 2, .caseSensitive = true}));
    EXPECT_TRUE(grid.FindText(u"y"_s, {.col = 1}));
    Fill({1, 2}, u"gone"_s);
    // Row 2 held the only match and is also the current cell. The search must see the new text and
    // stop after one round.
    EXPECT_FALSE(grid.FindText(u"y"_s, {.col = 1}));
}

TEST_F(GridPainting, AMergedTwoRowHeaderStaysPutWhileScrolling)
{
    grid.SetFixedRowCount(2);
    grid.SetRowCount(200);
    grid.MergeCells({2, 0, 3, 2});
    grid.GetCell(2, 0).SetText(u"名称"_s);
    QCoreApplication::processEvents();
    const auto header = [&] { return grid.viewport()->grab({115, 0, 200, 36}).toImage(); };
    const QImage before = header();
    // Sampled in column 2, where the line between the two header rows would run; the next check
    // finds that line in column 3, which isn't merged.
    EXPECT_EQ(before.pixel(3, 19), before.pixel(3, 17)) << "no line crosses the merged title";
    EXPECT_NE(before.pixel(80, 19), before.pixel(80, 17));
    Wheel(5);
    // One notch scrolls three rows: 2 + 5 * 3 = 17.
    EXPECT_EQ(grid.GetTopRow(), 17);
    EXPECT_EQ(header(), before);
}

TEST_F(GridPainting, PullsOnlyTheTextsInView)
{
    grid.SetRowCount(50'001);
    grid.SetRowsVisible(std::vector<bool>(40'000, false), 6);
    QCoreApplication::processEvents();
    std::set<int> rows;
    grid.Hooks().getText = [&](QPoint cell, QString&, CellText) { rows.insert(cell.y()); };
    grid.viewport()->grab();
    // Row 0, rows 1 to 5 and rows 40006 to 40011; the last is only partly in view.
    EXPECT_EQ(rows.size(), 12U);
    EXPECT_EQ(*rows.rbegin(), 40'011);
    // Walking past hidden rows must not create cells for them, or a long list would fill memory.
    EXPECT_EQ(grid.Cells().FindCell(1, 20'000), nullptr);
}

TEST_F(GridPainting, AViewsDrawEventReplacesTheHookAndMustAskForTheDefault)
{
    bool wanted = false;
    int texts = 0;
    grid.Hooks().drawCell = [](auto&&...) { ADD_FAILURE(); };
    // The flag comes in as false, so unless a handler sets it, no default text is drawn.
    grid.OnDrawCell = [&](QPainter&, const QRect&, QPoint, TWqCustomDrawStage, bool& draw) { draw = draw || wanted; };
    grid.OnDrawCellText = [&](auto&&...) { ++texts; };
    grid.OnCellGetColor = [](QPoint cell, QColor& color) { color = cell.y() == 3 ? Qt::yellow : color; };
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(texts, 0);
    // The background is painted even when the default drawing isn't asked for.
    EXPECT_EQ(image.pixelColor(At(2, 3)), QColor(Qt::yellow));
    // A point beyond the cells, which end at x = 40 + 4 * 73 = 332 and y = 5 * 19 = 95.
    EXPECT_EQ(image.pixelColor(380, 200), QColor(244, 244, 244));
    wanted = true;
    grid.viewport()->grab();
    // One call for each of the 5 * 5 cells, headers included.
    EXPECT_EQ(texts, 25);
}

TEST_F(GridPainting, HeadersNumberAndHintsShowWhatIsCut)
{
    grid.SetFixedRowFirstNo(0);
    Fill({2, 0}, u"title"_s);
    const auto header = [&](int col, int row) {
        return dynamic_cast<TWqProFixedCell&>(grid.GetCell(col, row)).HeaderText();
    };
    // Numbering starts at column 1 and row 1, the corner stays blank, and a text of its own
    // replaces the number.
    EXPECT_THAT((QStringList{header(0, 0), header(1, 0), header(2, 0), header(0, 3)}),
                ElementsAre(u""_s, u"0"_s, u"title"_s, u"3"_s));
    // A collapsed branch leaves no gap in the numbers below it.
    grid.SetRowHeights(1, 2, 0);
    EXPECT_EQ(header(0, 3), u"1"_s);

    Fill({2, 3}, u"short,far too long for a column like this"_s);
    EXPECT_EQ(grid.Hints().HintAt(At(2, 3)).text, QString());
    EXPECT_EQ(grid.Hints().HintAt(At(3, 3)).text, Text(3, 3));
    grid.OnShowHint = [](QPoint, GridHint& hint) { hint = {.text = u"own"_s, .canShow = true}; };
    EXPECT_EQ(grid.Hints().HintAt(At(3, 3)).text, u"own"_s);
    // 19 pixels at 96 to the inch are 19 / 96 * 25.4 = 5.03 mm.
    EXPECT_EQ(SizeHintText(Qt::Vertical, 19, 96), u" 高度: 5.03毫米  (19 像数) "_s);
}

} // namespace
} // namespace kovalt
