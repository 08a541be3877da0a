/*
 * Checks that grid rows, tree nodes and table records stay in step while branches are opened,
 * moved, inserted and deleted. A fixture writes six linked records; one derived fixture shows them
 * through a view, another through a cursor. Most checks compare an outline of the visible rows,
 * and a seeded random run repeats the basic steps on both bindings. The last test uses a display
 * tree that has no data behind it.
 */
#include "controls/adapters/bound_fixture.h"
#include "controls/adapters/cursor_tree_adapter.h"
#include "controls/adapters/grid_actions.h"
#include "controls/adapters/grid_tree.h"

#include <random>

namespace kovalt {
namespace {

/// A(a1(x), a2), B, C.
class TreeFixture : public BoundFixture
{
protected:
    TreeFixture()
    {
        // Each entry holds parent ID, next sibling's ID and name, with -1 for none. IDs follow the
        // order of the records, 1 to 6, so a1 with {1, 4} lies under A and comes before a2.
        const std::tuple<int, int, const char*> nodes[] = {{-1, 5, "A"},  {1, 4, "a1"}, {2, -1, "x"},
                                                           {1, -1, "a2"}, {-1, 6, "B"}, {-1, -1, "C"}};
        for (const auto& [parent, next, name] : nodes) {
            TlmDataRecord& record = *table.AddRecord();
            record.ValueByName(u"ID").SetAsInteger(table.RecordCount());
            record.ValueByName(u"ParentID").SetAsInteger(parent);
            record.ValueByName(u"NextID").SetAsInteger(next);
            record.ValueByName(u"Name").SetAsString(QString::fromUtf8(name));
        }
    }

    static void Prepare(TlmGridTreeDBA& adapter)
    {
        adapter.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
        adapter.SetAutoExpand(true);
        adapter.IDTree()->SetAutoCreateKey(true);
        // Starts new keys at 100, clear of the six IDs written above.
        adapter.IDTree()->SetNextID(100);
    }

    /// The visible rows, with a dot for each level.
    QString Outline() const
    {
        QStringList rows;
        const auto& adapter = *AdapterOf<TlmGridTreeDBA>(grid);
        // Collapsed rows keep their row numbers and are merely hidden, so the loop runs on past
        // them. It ends at the first row without a node.
        for (int row = 1; adapter.NodeAtRow(row); ++row) {
            if (grid.IsRowVisible(row))
                rows << QString(adapter.NodeAtRow(row)->Level(), u'.') + Text(1, row);
        }
        return rows.join(u' ');
    }

    // Each level is indented by 20 pixels, and the point lies 11 pixels into the step: a box on
    // level 1 is hit 31 pixels from the left edge of column 1.
    QPoint Box(int row, int level) const { return {grid.GetColLeft(1) + 20 * level + 11, At(1, row).y()}; }
};

class TreeGrid : public TreeFixture
{
protected:
    TreeGrid()
    {
        Prepare(adapter);
        adapter.SetDataView(&view);
        view.Open();
    }

    TlmDataView view{&table};
    TlmGridTreeDBA adapter{grid, kItemColumns};
    // Taken from the adapter, so it has to be declared after it.
    TlmIDTree& tree = *adapter.IDTree();
};

TEST_F(TreeGrid, CollapsedBranchesAreSkippedAndKeepTheirState)
{
    // a1 is closed before A. When A opens again, a1 must still be closed and x hidden.
    Click(Box(2, 1));
    Click(Box(1, 0));
    EXPECT_EQ(Outline(), u"A B C"_s);
    Key(Qt::Key_Down);
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"B"_s);
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    EXPECT_EQ(Outline(), u"A .a1 .a2 B C"_s);
    Key(Qt::Key_Down);
    // a1 is already closed, so Left goes to its parent instead.
    Key(Qt::Key_Left);
    EXPECT_EQ(Current(), QPoint(1, 1));

    // Once a handler is set, the click is left to it and the branch does not toggle.
    grid.OnExpandMouseDown = [&](TwqCell&) { log << u"box"_s; };
    Click(Box(1, 0));
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(tree.FirstNode()->GetExpanded());
}

TEST_F(TreeGrid, ATreeShownAgainHidesWhatItsCollapsedBranchesHold)
{
    TlmIDTreeNode& a = *tree.FirstNode();
    TlmIDTreeNode& a1 = *a.FirstChild();
    // Detaching and attaching makes the adapter work out every row's visibility from the nodes,
    // not from single expand or collapse steps.
    const auto showAgain = [&] {
        adapter.SetIDTree(nullptr);
        adapter.SetIDTree(&tree);
        return Outline();
    };

    a1.Collapse();
    EXPECT_EQ(showAgain(), u"A .a1 .a2 B C"_s);
    // x lies in an open branch, but below a closed one.
    a1.Expand();
    a.Collapse();
    EXPECT_EQ(showAgain(), u"A B C"_s);
    a.Expand();
    EXPECT_EQ(showAgain(), u"A .a1 ..x .a2 B C"_s);
}

TEST_F(TreeGrid, TypingBelowAppendsANodeUnlessItFails)
{
    // The six nodes fill rows 1 to 6. A paste begun in row 9 moves up to the first blank row, so D
    // and E land in rows 7 and 8.
    Click(At(1, 9));
    Paste(u"D\t1\nE\t2\n"_s);
    EXPECT_EQ(Texts({1, 7, 3, 10}), u"D,1;E,2;,"_s);
    grid.Selection().SetCurrent({2, 9});
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(u"1-"_s);
    // The handler cancels the new record in the middle of the entry; the node made for it must go
    // as well, or tree and table would differ in count.
    view.OnSetText = [](QString&, TlmDataRecord& record, TlmValue, const TlmViewColumn&) {
        record.Cancel();
        return false;
    };
    grid.Selection().SetCurrent({2, 9});
    Enter(u"3"_s);
    EXPECT_EQ(tree.Count(), 8);
    EXPECT_EQ(table.RecordCount(), 8);
    EXPECT_EQ(tree.CheckAndRepair(), 0);
    // One header row, eight nodes and the 20 blank rows kept below them.
    EXPECT_EQ(grid.RowCount(), 1 + 8 + 20);
}

TEST_F(TreeGrid, SelectedBranchesMoveAsOneBlock)
{
    adapter.OnGridRowMoved = [&](QPoint cell, TWqMoveDirection) { log << Text(1, cell.y()); };
    // The selection covers a1 and its child x. Both pass a2 in one step, and the range follows
    // them to rows 3 and 4.
    Drag(At(1, 2), At(1, 3));
    TWqDbaDownMove().Execute();
    EXPECT_EQ(Outline(), u"A .a2 .a1 ..x B C"_s);
    EXPECT_EQ(Range(), (CellRect{1, 3, 2, 5}));
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"a1"_s);
    TWqTreeDbaUpLevel().Execute();
    EXPECT_EQ(Outline(), u"A .a2 a1 .x B C"_s);
    // One entry for each command, although two rows moved.
    EXPECT_EQ(log, (QStringList{u"a1"_s, u"a1"_s}));

    Click(At(1, 2));
    // Rows 2 to 5 hold a2, a1, x and B. Since a1 and B already stand at the top level, the block
    // cannot go up.
    Click(At(1, 5), Qt::ShiftModifier);
    EXPECT_FALSE(adapter.CanUpLevel());
    Click(At(2, 5));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    adapter.OnBeforeDownLevel = [](bool& allow) { allow = false; };
    EXPECT_FALSE(adapter.DownLevel());
    adapter.OnBeforeDownLevel = {};
    // B and C become children of a1, the sibling before them, and so line up with x.
    EXPECT_TRUE(adapter.DownLevel());
    EXPECT_EQ(Outline(), u"A .a2 a1 .x .B .C"_s);
}

TEST_F(TreeGrid, InsertAndDeleteKeepTheRightRecordCurrent)
{
    // With A current, the new node goes behind A's whole branch, as its next sibling. Return then
    // steps down to B.
    TWqDbaInsert().Execute();
    Enter(u"N"_s);
    EXPECT_EQ(Outline(), u"A .a1 ..x .a2 N B C"_s);
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"B"_s);

    // What is being typed, and the current record, stay with B when the model adds a row above.
    Type(u"b"_s);
    // Puts a nameless node before A, whose ID is 1. The outline therefore starts with a space, and
    // B moves from row 6 to row 7 with its open editor.
    tree.Add(kNoNode, 1);
    EXPECT_EQ(Outline(), u" A .a1 ..x .a2 N b C"_s);
    EXPECT_EQ(grid.GetCurrentRow(), 7);

    // The index counts the view's records from 0, not the rows: record 1 is a1, which now stands
    // in row 3.
    adapter.SetCurrentIndex(1);
    EXPECT_EQ(Text(1, grid.GetCurrentRow()), u"a1"_s);
    TWqDbaDelete().Execute();
    EXPECT_EQ(Outline(), u" A .a2 N b C"_s);
    // Six records, N and the nameless one made eight; deleting a1 takes x along.
    EXPECT_EQ(table.RecordCount(), 6);
    EXPECT_EQ(NameOf(view.CurrentRecord()), u"a2"_s);
}

class CursorTreeGrid : public TreeFixture
{
protected:
    CursorTreeGrid()
    {
        Prepare(adapter);
        adapter.SetDataSet(&cursor);
        cursor.Open();
    }

    DataCursor cursor{&table};
    TWqGridTreeDBA adapter{grid, kItemColumns};
};

TEST_F(CursorTreeGrid, CursorOpensItsBranchAndFilterAppliesOnOpening)
{
    Click(Box(1, 0));
    EXPECT_EQ(Outline(), u"A B C"_s);
    // x is hidden when it is found, so A has to open for the cursor to have a visible row.
    cursor.Locate(u"Name", u"x"_s);
    EXPECT_EQ(Outline(), u"A .a1 ..x .a2 B C"_s);
    EXPECT_EQ(grid.GetCurrentRow(), 3);

    cursor.Close();
    EXPECT_EQ(grid.RowCount(), 21);
    // Capital letters sort before small ones by character code, so the filter lets A, B and C
    // through. Set while the cursor is closed, it takes effect on opening.
    cursor.SetFilter([](const TlmDataRecord& record) { return NameOf(&record) < u"a"_s; });
    cursor.Open();
    EXPECT_EQ(Outline(), u"A B C"_s);
}

TEST_F(CursorTreeGrid, ControlKeysWorkInTheTreeColumnOnly)
{
    // Pressing the modifier sends a key event of its own, which would clutter the log.
    adapter.OnGridKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Control)
            log << QString::number(key);
    };
    Click(At(2, 5));
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty());
    Click(At(1, 5));
    // Ctrl+Right makes B the last child of A, and Ctrl+Up then lifts it over a2.
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Outline(), u"A .a1 ..x .B .a2 C"_s);
    EXPECT_EQ(NameOf(cursor.Current()), u"B"_s);
    // The adapter has already used both keys, so the handler sees 0 instead of their codes.
    EXPECT_EQ(log, (QStringList{u"0"_s, u"0"_s}));

    Click(At(1, 2));
    Click(At(1, 4), Qt::ShiftModifier);
    // a1 and B rise together. a2 followed B under A and becomes B's child, which keeps the order
    // of the rows unchanged.
    TWqTreeDbaUpLevel().Execute();
    EXPECT_EQ(Outline(), u"A a1 .x B .a2 C"_s);
    EXPECT_EQ(Range(), (CellRect{1, 2, 4, 5}));

    Click(At(2, 8));
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(u"1-"_s);
    EXPECT_EQ(table.RecordCount(), 7);
}

TEST_F(TreeFixture, RandomWorkLeavesGridAndTreeInStep)
{
    const auto work = [&](TlmGridTreeDBA& adapter) {
        TlmIDTree& tree = *adapter.IDTree();
        // Reaches two rows past the last node, so that blank rows are hit too: with six nodes,
        // rows 1 to 8.
        const auto nextRow = [&](int number) { return 1 + number % (tree.Count() + 2); };
        const std::function<void(int)> steps[] = {
            [&](int n) {
                grid.Selection().SetCurrent({1, nextRow(n)});
            },
            [&](int n) {
                // Moves the end of the selection to the row above, the same row or the row below
                // the current one.
                grid.Selection().SetSelEnd({1, grid.GetCurrentRow() + n % 3 - 1});
            },
            [&](int n) { Key(n % 2 ? Qt::Key_Left : Qt::Key_Down); },
            [&](int n) { Enter(QString::number(n % 99)); },
            [&](int n) { tree.Add(TlmIDTreeNode::IdOf(adapter.NodeAtRow(nextRow(n)))); },
            [&](int n) { n % 4 == 0 && tree.DeleteNode(adapter.NodeAtRow(nextRow(n))); },
            [](int) { TWqDbaInsert().Execute(); },
            [](int) { TWqDbaDelete().Execute(); },
            [](int n) { n % 2 ? TWqDbaUpMove().Execute() : TWqDbaDownMove().Execute(); },
            [](int n) { n % 2 ? TWqTreeDbaUpLevel().Execute() : TWqTreeDbaDownLevel().Execute(); },
        };
        // The fixed seed repeats the same run each time, so the round and step in a failure
        // message can be reached again.
        std::minstd_rand random(7);
        for (int round = 0; round < 1500; ++round) {
            const std::size_t step = random() % std::size(steps);
            steps[step](static_cast<int>(random() % 10007));
            // Queued work has to finish before grid, tree and table are compared.
            QCoreApplication::processEvents();
            SCOPED_TRACE(testing::Message() << "round " << round << ", step " << step);
            ASSERT_EQ(grid.RowCount(), 1 + tree.Count() + 20);
            ASSERT_EQ(table.RecordCount(), tree.Count());
            for (const TlmIDTreeNode* node : tree.Nodes())
                ASSERT_EQ(grid.IsRowVisible(adapter.RowOfNode(node)), node->Visible());
            // A blank row has no record, so there the view's current record is not compared.
            if (const TlmDataRecord* shown = adapter.RecordAtRow(grid.GetCurrentRow())) {
                ASSERT_EQ(adapter.DataView()->CurrentRecord(), shown);
            }
        }
    };
    {
        // The block ends the first binding before the second takes over the same grid. The table
        // is not reset: the cursor run starts with the records that the view run left.
        TlmDataView view(&table);
        TlmGridTreeDBA adapter(grid, kItemColumns);
        Prepare(adapter);
        view.Open();
        adapter.SetDataView(&view);
        work(adapter);
    }
    DataCursor cursor(&table);
    TWqGridTreeDBA adapter(grid, kItemColumns);
    Prepare(adapter);
    // Here the source is opened before it is attached; the fixtures attach first. Both orders must
    // work.
    cursor.Open();
    adapter.SetDataSet(&cursor);
    work(adapter);
}

TEST_F(TreeFixture, DisplayTreeKeepsARowForEachNode)
{
    // Leaves just the header row, so each further row belongs to a node.
    grid.SetRowCount(1);
    TWqGridTree tree(&grid);
    const auto add = [&](TWqGridTreeNode* parent, const QString& text) {
        TWqGridTreeNode& node = tree.AddChild(parent);
        node.SetText(0, text);
        return &node;
    };
    TWqGridTreeNode* const a = add(nullptr, u"A"_s);
    TWqGridTreeNode* const b = add(nullptr, u"B"_s);
    TWqGridTreeNode* const a1 = add(a, u"A1"_s);
    TWqGridTreeNode* const a2 = add(a, u"A2"_s);
    // A1 and A2 were added after B but take the rows under A. They start hidden because A is
    // closed.
    EXPECT_EQ(Texts({1, 1, 2, 5}), u"A;A1;A2;B"_s);
    EXPECT_EQ(grid.HiddenRowCount(), 2);

    tree.OnExpanding = [](TWqGridTreeNode&, bool& allow) { allow = false; };
    Click(Box(1, 0));
    EXPECT_EQ(grid.HiddenRowCount(), 2);
    tree.OnExpanding = {};
    Click(Box(1, 0));
    EXPECT_EQ(grid.HiddenRowCount(), 0);

    // A first child has no sibling before it to become its parent.
    EXPECT_FALSE(a1->DownLevel());
    EXPECT_TRUE(a1->UpLevel());
    // Raising a1 puts it behind A, and its following sibling becomes its child, as in the
    // data-bound trees.
    EXPECT_EQ(a2->Parent(), a1);
    // Keep takes the branch out of the rows without destroying it. The pointers a1 and a2 stay
    // valid, and both come back in rows 3 and 4.
    a1->Remove(RemovedNodes::Keep);
    EXPECT_EQ(b->GetRow(), 2);
    tree.InsertAfter(*b, a1);
    EXPECT_EQ(tree.NodeAtRow(4), a2);

    tree.SetColumnIndex(2);
    EXPECT_EQ(grid.GetCell(2, 1).Class(), kCellClass<TWqTreeCell>);
    EXPECT_NE(grid.GetCell(1, 1).Class(), kCellClass<TWqTreeCell>);
    tree.OnDeleteNode = [&](TWqGridTreeNode&, RemovedNodes) { log << u"gone"_s; };
    tree.Clear();
    // A, B, A1 and A2 are each reported, nested or not.
    EXPECT_EQ(log.size(), 4);
    EXPECT_EQ(grid.RowCount(), 1);
}

} // namespace
} // namespace kovalt
