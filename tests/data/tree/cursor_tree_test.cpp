/*
 * Checks TWqIDTree on top of a record cursor, where edits made through the tree fire the cursor's
 * events and decide its current record. The fixture binds the two and loads 1(2 3(4 5) 6) 7, while
 * RowMirror logs what the tree announces.
 */
#include "tree_fixture.h"

#include "data/tree/cursor_tree.h"

#include <gmock/gmock.h>

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class CursorTree : public testing::Test
{
protected:
    CursorTree()
    {
        tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
        tree.SetExpandNewNodes(true);
        tree.SetDataSet(&cursor);
        tree.SetActive(true);
        // Drops what activation has logged, so that a test sees only its own events.
        mirror.log.clear();
    }

    OutlineTable table{kSampleRows};
    RecordCursor<OutlineRecord> cursor{&table, u"ID"_s};
    TWqIDTree tree;
    RowMirror mirror{tree};
};

TEST_F(CursorTree, EditsRunTheCursorsRules)
{
    std::vector<int> posted;
    cursor.AfterInsert = ForRecord<OutlineRecord>([](OutlineRecord& record) { record.SetID(0); });
    cursor.AfterPost = ForRecord<OutlineRecord>([&](OutlineRecord& record) { posted.push_back(record.ID()); });
    tree.Add(3);
    // The new record is posted first, then 5, whose next link now has to name it.
    EXPECT_THAT(posted, ElementsAre(0, 5));
    EXPECT_EQ(cursor->ID(), 0); // sorted to the front, and still current

    tree.FindNode(0)->UpLevel();
    EXPECT_EQ(Outline(tree), "1(2 3(4 5) 0 6) 7");
    EXPECT_EQ(cursor->ID(), 0);
    EXPECT_TRUE(IsSound(tree, mirror));
}

TEST_F(CursorTree, DeletingLeavesTheCursorInTheSameRow)
{
    int deleted = 0;
    cursor.AfterDelete = [&] { ++deleted; };
    tree.DeleteNodeByID(3);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(cursor->ID(), 6);
    EXPECT_TRUE(IsSound(tree, mirror));
}

TEST_F(CursorTree, CollapsingTellsOfEachRow)
{
    int hidden = 0;
    tree.OnNodeVisibleChanged = [&](TlmIDTreeNode&, bool visible) { hidden += !visible; };
    tree.FindNode(3)->Collapse();
    // Rows count from 0, so row 2 is that of node 3.
    EXPECT_THAT(mirror.log, ElementsAre("visible 4 0", "visible 5 0", "changed 2 1"));
    EXPECT_EQ(hidden, 2);
}

TEST_F(CursorTree, AnotherCursorEmptiesItUntilItIsActivated)
{
    OutlineTable library({{1, 0, 3}, {2, 1, 0}, {3, 0, 0}});
    DataCursor other(&library);
    other.Open();
    tree.SetDataSet(&other);
    EXPECT_EQ(tree.Count(), 0);
    tree.SetActive(true);
    EXPECT_EQ(Outline(tree), "1(2) 3");

    // The tree outlives the local cursor, so it has to let go of it before the test ends.
    tree.SetDataSet(nullptr);
    EXPECT_EQ(ErrorOf([&] { tree.SetActive(true); }), u"WqIDTree.DataSet = nil"_s);
}

} // namespace
} // namespace kovalt::test
