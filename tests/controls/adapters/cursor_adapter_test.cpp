/*
 * Drives a grid bound to a DataCursor by keys, mouse and clipboard, and checks what reaches the
 * records. The cursor sorts by SerialNo at first, and the adapter keeps that field numbered as
 * rows are inserted, moved and deleted. Further tests change the sort field, hook the cursor's
 * post events or bind other columns.
 */
#include "controls/adapters/bound_fixture.h"
#include "controls/adapters/cursor_adapter.h"
#include "controls/adapters/grid_actions.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/editors/combo_editors.h"

#include <QAbstractItemView>
#include <QTest>

namespace kovalt {
namespace {

class CursorGrid : public BoundFixture
{
protected:
    CursorGrid()
    {
        adapter.SetSerialNoFieldName(u"SerialNo"_s);
        cursor.Open();
    }

    QString Rows() { return Stored(cursor.View()) + u' ' + Stored(cursor.View(), u"SerialNo"); }

    // The adapter is built on the cursor, so the cursor must be declared first; it is then also
    // destroyed last.
    DataCursor cursor{&table, u"SerialNo"_s};
    TWqGridDBA adapter{grid, kItemColumns, &cursor};
};

// Each insertion goes above the current row: b, then d below it, c above d, and a above b. Ctrl+Up
// on the first row changes nothing.
TEST_F(CursorGrid, SerialsFollowInsertionsMovesAndDeletions)
{
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Enter(u"b"_s);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Enter(u"d"_s);
    Click(At(1, 2));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Enter(u"c"_s);
    Click(At(1, 1));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Type(u"a"_s);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Rows(), u"a,b,c,d 1,2,3,4"_s);

    // a moves below b and takes the number 2. Shift+Down then selects a and c, and the deletion
    // closes the gap in the numbers.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Rows(), u"b,a,c,d 1,2,3,4"_s);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    TWqDbaDelete().Execute();
    EXPECT_EQ(Rows(), u"b,d 1,2"_s);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_EQ(NameOf(cursor.Current()), u"d"_s);

    // On a blank row the cursor stands on the last record, which is not the one to delete.
    Click(At(1, 6));
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cursor.RecordCount(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 6);
}

TEST_F(CursorGrid, PasteKeepsToItsRecordsInTheSortedColumn)
{
    AddItems(u"abc"_s);
    cursor.SetIndexFieldNames(u"Name"_s);
    Click(At(1, 1));
    // Writing z over a moves that record to the end of the sort order. The second line must still
    // reach b, so the serials 1 and 2 end up with z and y.
    Paste(u"z\t1\ny\t2\n"_s);
    EXPECT_EQ(Rows(), u"c,y,z 3,2,1"_s);
    EXPECT_EQ(Stored(cursor.View(), u"Quantity"), u",2,1"_s);
}

TEST_F(CursorGrid, WritesGoThroughTheCursorsRules)
{
    cursor.SetIndexFieldNames(u"Name"_s);
    // Two lines of two cells log four names, so a post follows each cell written.
    cursor.AfterPost = [&](TlmDataRecord& record) { log << NameOf(&record); };
    Click(At(1, 4));
    Paste(u"b\t2\na\t1\n"_s);
    EXPECT_EQ(Texts({1, 1, 3, 4}), u"a,1;b,2;,"_s);
    EXPECT_EQ(log.join(u' '), u"b b a a"_s);

    Click(At(2, 2));
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(u"1-"_s);
    // A throwing handler must leave neither the 99 in the record nor the cursor in its editing
    // state.
    cursor.BeforePost = [](TlmDataRecord&) { throw Error(u"数量过大"_s); };
    Click(At(2, 1));
    ExpectError(u"数量过大"_s);
    Enter(u"99"_s);
    EXPECT_EQ(Stored(cursor.View(), u"Quantity"), u"1,2"_s);
    EXPECT_EQ(cursor.GetState(), DataCursor::State::Browse);

    cursor.BeforePost = {};
    Click(At(2, 1));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Stored(cursor.View(), u"Quantity"), u","_s);
    // The right and bottom edges lie outside the range: this is column 2, rows 1 and 2. Clearing
    // both cells leaves the current record where it was.
    EXPECT_EQ(Range(), (CellRect{2, 1, 3, 3}));
    EXPECT_EQ(NameOf(cursor.Current()), u"a"_s);
}

TEST_F(CursorGrid, FieldsChooseCheckBoxesAndLookupLists)
{
    TlmDataSet kinds;
    kinds.Fields().Add({{u"ID"}, {u"Name", FieldType::WideString}});
    OpenInMemory(kinds);
    for (const QString& name : {u"人工"_s, u"材料"_s}) {
        TlmDataRecord& kind = *kinds.AddRecord();
        // The keys become 10 and 20, which cannot be confused with record numbers 1 and 2.
        kind.GetValue(0).SetAsInteger(kinds.RecordCount() * 10);
        kind.GetValue(1).SetAsString(name);
    }
    // Kind stores nothing itself: it shows the Name whose ID equals the item's ParentID, so the
    // checks below read ParentID.
    cursor.View().AddColumn(u"Kind"_s).SetLookup(&kinds, u"ParentID"_s, u"ID"_s, u"Name"_s);
    static constexpr GridColumn kColumns[] = {{.field = "Locked"}, {.field = "Kind"}};
    adapter.Bind(grid, kColumns);
    AddItems(u"a"_s);

    Key(Qt::Key_Space);
    EXPECT_EQ(Stored(cursor.View(), u"Locked"), u"True"_s);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::AltModifier);
    auto* const list = qobject_cast<TWqDBLookupComboBox*>(grid.Editor().Control());
    ASSERT_TRUE(list);
    QTest::keyClick(list->view(), Qt::Key_End);
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(Stored(cursor.View(), u"ParentID"), u"20"_s);

    // With the editor closed the paste goes to the cell, where the name is turned back into its
    // key, 10.
    grid.SetEditing(false);
    Paste(u"人工"_s);
    EXPECT_EQ(Stored(cursor.View(), u"ParentID"), u"10"_s);
    // The lookup table must keep its own names; choosing a kind changes just the item.
    EXPECT_EQ(NameOf(kinds.GetRecord(1)), u"材料"_s);
}

} // namespace
} // namespace kovalt
