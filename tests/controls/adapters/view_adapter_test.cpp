/*
 * Tests a grid bound straight to a data view: paste, fill, cut and move, typing, sorting,
 * filtering, column layout and row commands. User actions enter through the grid, and the checks
 * read the view's records or the cell texts. Many tests sort or filter by the very field being
 * written, so records change rows or vanish in the middle of a command. The last ones measure
 * column widths and destroy grid, view and adapter in every order.
 */
#include "controls/adapters/bound_fixture.h"
#include "controls/adapters/grid_actions.h"
#include "controls/grid/cells/button_cells.h"
#include "controls/grid/painting/cell_text.h"
#include "controls/widgets/text_input.h"
#include "data/dataset/guards.h"
#include "foundation/messages/message_boxes.h"

namespace kovalt {
namespace {

class ViewGrid : public BoundFixture
{
protected:
    // The view opens after the adapter is bound to it, so the grid has to fill itself on opening.
    ViewGrid() { view.Open(); }

    TlmDataView view{&table};
    TlmGridDBA adapter{grid, kItemColumns, &view};
};

TEST_F(ViewGrid, PasteMakesOneRecordForEachLine)
{
    Paste(u"A\t1\nB\t2\n"_s);
    EXPECT_EQ(Stored(view), u"A,B"_s);
    EXPECT_EQ(Stored(view, u"Quantity"), u"1,2"_s);

    int changes = 0;
    table.AfterRecordChanged = [&](TlmDataRecord&) { ++changes; };
    Click(At(1, 1));
    Paste(u"X\t8\n"_s);
    // Both cells of the line reach the record as one change.
    EXPECT_EQ(changes, 1);

    view.SetIndexName(u"byName"_s);
    Click(At(1, 7));
    // X already replaced A, so the records are B and X. The lines are appended as D and A, and the
    // sort then spreads them over rows 1 and 3.
    Paste(u"D\t4\nA\t5\n"_s);
    EXPECT_EQ(Texts({1, 1, 3, 5}), u"A,5;B,2;D,4;X,8"_s);
    EXPECT_EQ(grid.RowCount(), 1 + 4 + 20);
}

TEST_F(ViewGrid, APasteBelowTheFirstBlankRowEndsOnTheLastPastedRecord)
{
    AddItems(u"ab"_s);
    Click(At(1, 6));
    // The paste begins in row 6 but fills rows 3 and 4, directly after b, and the current row must
    // follow it there.
    Paste(u"x\t1\ny\t2\n"_s);
    EXPECT_EQ(Stored(view), u"a,b,x,y"_s);
    EXPECT_EQ(grid.GetCurrentRow(), 4);
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"y"_s);
}

TEST_F(ViewGrid, PasteGrowsPastTheBlankRowsAndStopsAtAFaultyLine)
{
    // 50 lines are more than the 20 blank rows, so the grid has to grow during the paste.
    Paste(u"a\t1\n"_s.repeated(50));
    EXPECT_EQ(view.RecordCount(), 50);

    grid.SetCurrentRow(51);
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Paste(u"good\t1\nbad\tx\nlater\t3\n"_s);
    // Only the line "good" is added. The faulty second line leaves no record, and the third is not
    // reached.
    EXPECT_EQ(view.RecordCount(), 51);
    // A failed paste must not leave a record in its updating state or still registered for events.
    EXPECT_FALSE(view.GetRecord(50)->IsUpdating());
    EXPECT_EQ(table.GetEventRecord(), nullptr);
}

TEST_F(ViewGrid, FillHandleRepeatsIntoNewRecords)
{
    AddItems(u"ab"_s);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    // The two selected rows serve as the pattern up to row 7, which ends on an a.
    Drag(FillHandle(), At(1, 7));
    EXPECT_EQ(Stored(view), u"a,b,a,b,a,b,a"_s);
}

TEST_F(ViewGrid, BlockCommandsKeepToTheirRecordsInASortedColumn)
{
    AddItems(u"bcde"_s);
    view.SetIndexName(u"byName"_s);
    const auto rows = [&] { return Stored(view) + u' ' + Stored(view, u"SerialNo"); };

    Click(At(1, 1));
    // The three lines belong to b, c and d with the serials 1, 2 and 3, however the rows shift
    // while z, y and a are written. e keeps its serial 4 and its blank quantity.
    Paste(u"z\t1\ny\t2\na\t3\n"_s);
    EXPECT_EQ(rows(), u"a,e,y,z 3,4,2,1"_s);
    EXPECT_EQ(Stored(view, u"Quantity"), u"3,,2,1"_s);

    Click(At(1, 4));
    // Moves z onto a's record, serial 3, and clears its old record, serial 1. Blank names sort
    // last here, so the emptied record ends up at the bottom.
    Drag(RangeBorder(), At(1, 1));
    EXPECT_EQ(rows(), u"e,y,z, 4,2,3,1"_s);

    Click(At(2, 4));
    Drag(At(1, 1), At(2, 2));
    // Cuts the names and quantities of e and y. The emptied records drop below z, which rises to
    // row 1 with the quantity 3.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Texts({1, 1, 3, 2}), u"z,3"_s);
    EXPECT_EQ(Stored(view), u"z,,,"_s);
}

TEST_F(ViewGrid, ClearingKeepsToTheSelectedRecordsWhileTheyLeaveTheView)
{
    AddItems(u"abcd"_s);
    // Clearing a name removes its record from the view at once. After a is gone, b stands in row
    // 1, so a deletion by row number would hit c instead.
    view.SetFilterPredicate([](const TlmDataRecord& record) { return !NameOf(&record).isEmpty(); });
    view.SetFiltered(true);
    Drag(At(1, 1), At(1, 2));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Stored(view), u"c,d"_s);
}

TEST_F(ViewGrid, EmptyLinesDoNotEndAPasteAndAMoveBelowLeavesNoCopy)
{
    // Just one blank row is left to grow into, and the empty lines between a and b must neither
    // stop the paste nor become records.
    adapter.SetExtendRowCount(1);
    Paste(u"a\n\n\nb\n"_s);
    EXPECT_EQ(Stored(view), u"a,b"_s);

    adapter.SetExtendRowCount(5);
    Click(At(1, 1));
    // The target lies below the records, so a new record takes the a and the old one is left
    // blank.
    Drag(RangeBorder(), At(1, 6));
    EXPECT_EQ(Stored(view), u",b,a"_s);
}

TEST_F(ViewGrid, ACellPastedIntoTheEditorBringsNoLineBreak)
{
    AddItems(u"a"_s);
    Key(Qt::Key_C, Qt::ControlModifier);
    // F2 keeps the text in the editor, so the pasted a and the typed b are added to it: "aab".
    Key(Qt::Key_F2);
    Key(Qt::Key_V, Qt::ControlModifier);
    Enter(u"b"_s);
    EXPECT_EQ(Stored(view), u"aab"_s);
}

TEST_F(ViewGrid, ChineseInputReachesTheRecord)
{
    // Text still being composed opens the editor; the next call commits the character.
    Compose(u"san"_s);
    EXPECT_TRUE(grid.IsEditing());
    Compose({}, u"三"_s);
    Key(Qt::Key_Tab);
    Type(u"12"_s);
    // In a number the Chinese full stop counts as the decimal point, which makes 12.5.
    Compose({}, u"。"_s);
    Enter(u"5"_s);
    EXPECT_EQ(Stored(view), u"三"_s);
    EXPECT_EQ(view.GetRecord(0)->ValueByName(u"Quantity").GetAsFloat(), 12.5);

    // A multiplication sign of the input method is no operator: the whole entry is refused, not read as 23.
    grid.Selection().SetCurrent({2, 1});
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(u"2×3"_s);
    EXPECT_EQ(view.GetRecord(0)->ValueByName(u"Quantity").GetAsFloat(), 12.5);
}

TEST_F(ViewGrid, BlankRowsAppendOnlyWhatMeansSomething)
{
    AddItems(u"abc"_s);
    Click(At(1, 6));
    Type(u"d"_s);
    Key(Qt::Key_Tab);
    // The record is created in row 4, right below c, and Tab moves on from there, not from row 6.
    EXPECT_EQ(Current(), QPoint(2, 4));
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"d"_s);

    // Clearing blank rows, a refused formula and typing with automatic insertion switched off must
    // each add nothing.
    Drag(At(1, 6), At(3, 8));
    Key(Qt::Key_Delete);
    Click(At(2, 5));
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(u"1-"_s);
    adapter.SetOption(aoAutoInsert, false);
    Click(At(1, 8));
    Enter(u"e"_s);
    EXPECT_EQ(Stored(view), u"a,b,c,d"_s);
}

TEST_F(ViewGrid, CurrentRowAndRecordFollowEachOther)
{
    AddItems(u"abcd"_s);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    // Extending the selection to c does not change the current record.
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"b"_s);
    view.Last();
    EXPECT_EQ(Range(), CellRect::Of({1, 4}));

    // A recalculation must not throw the user back to the top.
    {
        // The guard has to end before the check, because the bulk change is finished when it goes
        // out of scope.
        const BulkUpdate bulk(table);
        table.GetRecord(0)->ValueByName(u"Quantity").SetAsInteger(3);
    }
    // Rows count from 1 because of the header, records from 0.
    EXPECT_EQ(grid.GetCurrentRow() - 1, view.GetCurrentIndex());
    view.Refilter();
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    view.Close();
    EXPECT_EQ(grid.RowCount(), 21);
    EXPECT_EQ(Text(1, 1), QString());
}

TEST_F(ViewGrid, TypedTextStaysWithItsRecordWhenRowsChange)
{
    AddItems(u"bc"_s);
    view.SetIndexName(u"byName"_s);
    Click(At(2, 1));
    Type(u"7"_s);
    // The new a sorts above b and pushes it to row 2 while the 7 is still in the editor. Tab must
    // write it to b, not to row 1.
    AddItems(u"a"_s);
    Key(Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts({1, 1, 3, 4}), u"a,;b,7;c,"_s);
    EXPECT_EQ(grid.RowCount(), 24);
}

TEST_F(ViewGrid, ReadOnlyColumnsYieldOnlyToAForcedEdit)
{
    AddItems(u"a"_s);
    // The column is found although its field is written "Name": case does not matter.
    adapter[u"name"].SetReadOnly(true);
    Type(u"x"_s);
    EXPECT_FALSE(grid.IsEditing());
    adapter.SetOptions({});
    // A direct call opens the editor despite the read-only column and the cleared options; typing
    // alone did not.
    grid.EditCurrentCell();
    Enter(u"y"_s);
    EXPECT_EQ(Stored(view), u"ay"_s);
}

TEST_F(ViewGrid, TitlesShareHeadingsThatStayPutWhileScrolling)
{
    // The bar splits a title over two header rows. Neighbours with the same upper part share one
    // heading, and an empty upper part joins the heading on its left.
    static constexpr GridColumn kColumns[] = {
        {.field = "Name", .title = u"名称", .width = 60},
        {.field = "Quantity", .title = u"数量|设计", .width = 60, .digits = Digit::BillQuantity},
        {.field = "SerialNo", .title = u"数量|实际", .width = 60},
        {.field = "ID", .title = u"|其他", .width = 60},
        {.field = "Locked", .title = u"暂定", .width = 20, .acrossCols = u"2"},
        {.field = "NextID", .width = 40},
    };
    adapter.Bind(grid, kColumns);
    adapter.OnGetDigits = [](Digit) { return 2; };
    AddItems(QString(40, u'a'));
    view.GetRecord(0)->ValueByName(u"Quantity").SetAsString(u"2.675"_s);
    // Two digits apply to the display alone: 2.675 shows as 2.68, and the value is still read in
    // full.
    EXPECT_EQ(Texts({1, 0, 4, 3}), u"名称,数量,数量;,设计,实际;a,2.68,1"_s);
    EXPECT_EQ(grid.GetCellText({2, 2}, CellText::Value), u"2.675"_s);
    // Right and bottom edges are excluded: {2, 0, 5, 1} is the shared heading over columns 2 to 4,
    // and {5, 0, 7, 2} covers two columns and both header rows.
    EXPECT_THAT(grid.Unions().Items(), testing::UnorderedElementsAre(CellRect{0, 0, 1, 2}, CellRect{1, 0, 2, 2},
                                                                     CellRect{2, 0, 5, 1}, CellRect{5, 0, 7, 2}));
    Click(At(1, 4));
    const QRect header = grid.GetCellsRect({0, 0, 7, 2}).adjusted(0, 0, 0, -2);
    const QImage before = grid.viewport()->grab(header).toImage();
    Wheel(3);
    EXPECT_GT(grid.GetTopRow(), 2);
    EXPECT_EQ(grid.viewport()->grab(header).toImage(), before);

    adapter[u"Quantity"].SetVisible(false);
    // With Quantity hidden, the shared heading shrinks from three columns to two.
    EXPECT_EQ(grid.GetCell(2, 0).GetBounds(), (CellRect{2, 0, 4, 1}));
    EXPECT_THROW(adapter[u"ID"].Title().SetCaptionAcrossCols(u"2|x"_s), ConversionError);
}

TEST_F(ViewGrid, WidthsAndCellKindsGoWithTheirColumn)
{
    const QPoint border(grid.GetColLeft(3), 5);
    // Dragging the left edge of column 3 widens column 2 from 70 to 100.
    Drag(border, border + QPoint(30, 0));
    grid.CellClasses().SetColCellClass(2, kCellClass<TWqComboCell>);
    adapter[u"Name"].SetVisible(false);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.GetColWidth(1), 100);
    // Quantity has moved from column 2 to column 1 and must bring its width and cell class along.
    EXPECT_EQ(grid.GetCell(1, 1).Class(), kCellClass<TWqComboCell>);
    EXPECT_EQ(adapter.GridColOfField(u"Locked"), 2);
    EXPECT_EQ(adapter.VisibleIndexOfField(u"Name"), -1);
    EXPECT_EQ(adapter.VisibleIndexOfField(u"Nothing"), -1);

    adapter.Columns().Clear();
    adapter.Refresh();
    // Without columns of its own the adapter takes them from the fields; closing the view drops
    // these again.
    EXPECT_EQ(Texts({1, 0, 3, 1}), u"ID,ParentID"_s);
    view.Close();
    EXPECT_EQ(adapter.Columns().Count(), 0);
}

TEST_F(ViewGrid, CommandsMoveAndDeleteTheSelectedRows)
{
    AddItems(u"abcd"_s);
    view.SetIndexName(u"bySerial"_s);
    Click(At(1, 3));
    // The selection grows upwards from c, so c stays current while b and c move as a block.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    TWqDbaUpMove up;
    up.Execute();
    EXPECT_EQ(Stored(view), u"b,c,a,d"_s);
    EXPECT_EQ(Range(), (CellRect{1, 1, 2, 3}));
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"c"_s);
    // The block has reached the top, and this adapter has no tree levels to change.
    EXPECT_FALSE(up.Enabled());
    EXPECT_FALSE(TWqTreeDbaUpLevel().Enabled());
    TWqDbaDownMove().Execute();
    EXPECT_EQ(Stored(view), u"a,b,c,d"_s);

    TWqDbaDelete remove;
    bool goOn = false;
    // A refusal here must stop both the deletion and the event after it.
    remove.BeforeExecute = [&](TWQGrid&, bool& allow) { allow = goOn; };
    remove.AfterExecute = [&](TWQGrid&) { log << u"after"_s; };
    remove.Execute();
    EXPECT_TRUE(log.isEmpty());
    goOn = true;
    remove.Execute();
    EXPECT_EQ(Stored(view), u"a,d"_s);
    EXPECT_EQ(NameOf(view.CurrentRecord()), Text(1, grid.GetCurrentRow()));

    table.BeforeDeleteRecord = [](TlmDataRecord&) -> bool { throw Error(u"锁定"_s); };
    ExpectError(u"锁定"_s);
    remove.Execute();
    // The second entry shows that the later event still runs when a deletion ends in an error.
    EXPECT_EQ(log.size(), 2);

    EXPECT_FALSE(TWqGridPaste().Enabled());
    TWqGridCopy().Execute();
    EXPECT_TRUE(TWqGridPaste().Enabled());
    other.setFocus();
    EXPECT_FALSE(TWqGridCopy().Enabled());
}

TEST_F(ViewGrid, RowsRefusedForOneReasonAreToldOnce)
{
    AddItems(u"abcd"_s);
    view.SetIndexName(u"bySerial"_s);
    // a, b and c are refused with the same text and d is deleted, so one command raises three
    // equal warnings.
    table.BeforeDeleteRecord = [](TlmDataRecord& record) {
        if (record.ValueByName(u"Name").GetAsString() == u"d")
            return true;
        ShowWarningMessage(u"只能删除新添加的工料机！"_s);
        return false;
    };
    Click(At(1, 1));
    for (int more = 0; more < 3; ++more)
        Key(Qt::Key_Down, Qt::ShiftModifier);
    ExpectWarning(u"只能删除新添加的工料机！"_s);
    TWqDbaDelete().Execute();
    EXPECT_EQ(Stored(view), u"a,b,c"_s);

    // The repeat is dropped only within one command; afterwards the same warning appears again.
    ExpectWarning(u"只能删除新添加的工料机！"_s);
    ShowWarningMessage(u"只能删除新添加的工料机！"_s);
}

TEST_F(ViewGrid, SpecialCharacterJoinsTheText)
{
    AddItems(u"m"_s);
    InsertSpecialChar(u'³');
    // The caret steps back over ³, so φ lands between it and the m.
    Key(Qt::Key_Left);
    InsertSpecialChar(u'φ');
    Key(Qt::Key_Tab);
    EXPECT_EQ(Stored(view), u"mφ³"_s);

    // Locked is a check box column and has no text to insert into.
    Key(Qt::Key_Tab);
    ExpectError(u"此处无法插入特殊字符"_s);
    InsertSpecialChar(u'³');
    other.setFocus();
    InsertSpecialChar(u'㎡');
    EXPECT_EQ(other.text(), u"㎡"_s);
}

constexpr GridColumn kFigureColumns[] = {
    {.field = "Name", .title = u"名称", .width = 60},
    {.field = "Quantity", .title = u"数量", .width = 50, .align = Qt::AlignRight},
};

class FigureGrid : public BoundFixture
{
protected:
    FigureGrid() { view.Open(); }

    void Paint()
    {
        // Painting is what detects a cut figure; events are then processed so that queued work is
        // done before a width is read.
        grid.viewport()->grab();
        QCoreApplication::processEvents();
    }

    int WholeWidth(const QString& figure) const
    {
        // Uses the grid's own font, so the expected width fits whatever font the machine provides.
        const QFontMetrics metrics(grid.font());
        return FigureCellWidth(metrics, metrics.horizontalAdvance(figure));
    }

    TlmDataView view{&table};
    TlmGridDBA adapter{grid, kFigureColumns, &view};
};

TEST_F(FigureGrid, AFigureThatPaintsCutWidensItsColumnAndNothingNarrowsIt)
{
    Paste(u"A\t3000000000.25\nB\t1\n"_s);
    Paint();
    const int whole = WholeWidth(u"3000000000.25"_s);
    EXPECT_EQ(adapter[u"Quantity"].Width(), whole);
    EXPECT_EQ(grid.GetColWidth(2), whole);
    EXPECT_EQ(adapter[u"Name"].Width(), 60);

    Click(At(2, 1));
    Enter(u"2"_s);
    Paint();
    // The shorter figure fits easily, yet the column keeps the width it has gained.
    EXPECT_EQ(grid.GetColWidth(2), whole);
}

TEST_F(FigureGrid, AWidthTheUserDraggedStays)
{
    const QPoint border(grid.GetColLeft(3), 5);
    Drag(border, border - QPoint(10, 0));
    Paste(u"A\t3000000000.25\n"_s);
    Paint();
    // 50 less the 10 dragged; the long figure must not override the user's width.
    EXPECT_EQ(grid.GetColWidth(2), 40);
}

TEST_F(BoundFixture, GridViewAndAdapterMayGoInAnyOrder)
{
    AddItems(u"a"_s);
    // 0 is the grid, 1 the view and 2 the adapter. Starting sorted lets the loop reach all six
    // orders, each with newly made objects.
    std::array order{0, 1, 2};
    do {
        auto ownGrid = std::make_unique<TWQGrid>();
        auto view = std::make_unique<TlmDataView>(&table);
        auto adapter = std::make_unique<TlmGridDBA>(*ownGrid, kItemColumns, view.get());
        view->Open();
        for (const int which : order) {
            which == 0 ? ownGrid.reset() : which == 1 ? view.reset() : adapter.reset();
            // Makes a surviving view notify whatever is still attached; a link left to a destroyed
            // object would show here.
            if (view)
                view->Refilter();
            if (ownGrid) {
                // The cell shows its text only while both view and adapter exist, and must turn
                // blank once either is gone.
                EXPECT_EQ(ownGrid->GetCellText({1, 1}), view && adapter ? u"a"_s : QString());
            }
        }
    } while (std::ranges::next_permutation(order).found);
}

} // namespace
} // namespace kovalt
