/*
 * Checks a sparse list of integers, a table of such lists sent through a stream, and a tree whose
 * nodes are found by ID. The list tests compare the stored index and value pairs after each group
 * of changes. The tree tests share a fixture that draws the tree as one line of text and compares
 * a listening mirror with it on the way.
 */
#include "foundation/containers/id_tree.h"
#include "foundation/containers/sparse_list.h"
#include "support/printers.h"

#include <QDataStream>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::ThrowsMessage;

std::vector<std::pair<int, int>> Items(const TIntegerSList& list)
{
    return {list.begin(), list.end()};
}

TEST(SparseList, ItemsFollowInsertionsAndDeletions)
{
    TIntegerSList list;
    std::vector<std::pair<int, int>> moves;
    list.SetOnItemsMoved([&](int from, int to) { moves.emplace_back(from, to); });
    // A negative index is ignored, so the 9 never appears among the items.
    list.Put(-1, 9);
    list.Put(0, 1);
    list.Put(3, 2);
    list.Put(1000, 3);
    list.Insert(0, 4);
    EXPECT_THAT(Items(list), ElementsAre(Pair(0, 4), Pair(1, 1), Pair(4, 2), Pair(1001, 3)));
    // A negative shift deletes indices: 3 and 4 go, taking the value 2 with them, and 1001 moves
    // down to 999.
    list.ShiftItems(3, -2);
    EXPECT_THAT(Items(list), ElementsAre(Pair(0, 4), Pair(1, 1), Pair(999, 3)));
    // The first range already reaches 1001, an index that exists only after the insertion, so the
    // four calls of Put reported nothing.
    EXPECT_THAT(moves, ElementsAre(Pair(1, 1001), Pair(0, 0), Pair(3, 1001)));
    list.Truncate(1);
    // Storing 0 erases an item, which leaves the list empty with a last index of -1.
    list.Put(0, 0);
    EXPECT_EQ(list.LastIndex(), -1);
}

TEST(SparseList, ATableSurvivesAStreamAndACutOneIsRefused)
{
    TListSList<TIntegerSList> table;
    table.GetList(1);
    table.GetList(7).Put(3, -5);
    table.GetList(7).Put(40, 6);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    SaveToStream(table, out);
    // Indices 3 and 40 lie in different runs of 16, so two blocks of sixteen four-byte values are
    // written, each with four bytes more. The total is 17 + 2 * 68 = 153 bytes, and the gap
    // between them costs nothing.
    EXPECT_EQ(bytes.size(), 4 + 4 + 9 + 2 * (4 + 16 * 4));

    TListSList<TIntegerSList> loaded;
    QDataStream in(bytes);
    LoadFromStream(loaded, in);
    EXPECT_THAT(Items(loaded.GetList(7)), ElementsAre(Pair(3, -5), Pair(40, 6)));
    QDataStream cut(bytes.chopped(1));
    EXPECT_THROW(LoadFromStream(loaded, cut), FileError);
}

/// Starts as 1 (2 (3), 4), 5 with a mirror attached.
class PlainTree : public testing::Test
{
protected:
    // The mirror listens before the first node exists, so it hears of every addition. A parent of
    // -1 means the top level, and a third argument names the sibling to insert before: 2 goes
    // ahead of 4.
    PlainTree()
    {
        tree.AddListener(mirror);
        tree.Add(1, -1);
        tree.Add(5, -1);
        tree.Add(4, 1);
        tree.Add(2, 1, 4);
        tree.Add(3, 2);
    }

    TYqIDTreeNode& Node(int id) const { return *tree.FindNode(id); }

    /// A dot for each level, and hidden nodes in brackets. Also checks the positions and the mirror.
    std::string Outline() const
    {
        std::string outline;
        EXPECT_EQ(mirror.GetCount(), tree.GetCount());
        for (int i = 0; i < tree.GetCount(); ++i) {
            const auto& node = static_cast<TYqIDTreeNode&>(tree.GetNode(i));
            EXPECT_EQ(node.Index(), i);
            EXPECT_EQ(mirror.GetNode(i).GetLevel(), node.GetLevel());
            const std::string id = std::to_string(node.GetID());
            outline += (i ? " " : "") + std::string(node.GetLevel(), '.') + (node.IsVisible() ? id : "(" + id + ")");
        }
        return outline;
    }

    // Declared before the tree and so destroyed after it, the mirror is there for as long as the
    // tree has it as a listener.
    TYqTree mirror;
    TYqIDTree tree;
};

TEST_F(PlainTree, LevelsChangeWithoutChangingTheOrder)
{
    EXPECT_EQ(Outline(), "1 .2 ..3 .4 5");
    EXPECT_FALSE(Node(1).UpLevel());
    EXPECT_FALSE(Node(2).DownLevel());
    // Node 4 followed 2 under 1, so it becomes a child of 2; otherwise the order of the rows would
    // change.
    EXPECT_TRUE(Node(2).UpLevel());
    EXPECT_EQ(Outline(), "1 2 .3 .4 5");
    Node(2).SetExpanded(false);
    // Node 5 becomes a child of the collapsed 2, which opens so that its new child is visible.
    EXPECT_TRUE(Node(5).DownLevel());
    EXPECT_EQ(Outline(), "1 2 .3 .4 .5");
    EXPECT_EQ(Node(4).GetParentID(), 2);
    EXPECT_EQ(Node(4).GetNextSiblingID(), 5);
}

TEST_F(PlainTree, CollapsedNodesHideTheirDescendants)
{
    Node(2).SetExpanded(false);
    Node(1).SetExpanded(false);
    tree.Add(6, 4);
    EXPECT_EQ(Outline(), "1 .(2) ..(3) .(4) ..(6) 5");
    // Expanding 4 also opens its ancestor 1, but 2 stays collapsed and keeps 3 hidden.
    Node(4).SetExpanded(true);
    EXPECT_EQ(Outline(), "1 .2 ..(3) .4 ..6 5");
}

TEST_F(PlainTree, RemovingFreesTheIDsOfTheSubtree)
{
    Node(2).Remove();
    EXPECT_EQ(Outline(), "1 .4 5");
    EXPECT_FALSE(tree.FindNode(3));
    Node(1).DeleteChildren();
    tree.Add(40, 5);
    // Without a parent the node goes to the top level at position 0, and its ID is one above the
    // highest in use, 40 + 1.
    tree.AddChild(nullptr, 0);
    EXPECT_EQ(Outline(), "41 1 5 .40");
}

TEST_F(PlainTree, ErrorsChangeNothing)
{
    EXPECT_THAT([&] { tree.Add(4, 5); }, ThrowsMessage<EYqTree>("ID为4的节点已经存在"));
    EXPECT_THAT([&] { Node(3).SetID(4); }, ThrowsMessage<EYqTree>("已经存在ID为4的节点"));
    EXPECT_THAT([&] { tree.GetNode(5); }, ThrowsMessage<EYqTree>("Index out of Bounds (5)"));
    // Node 1 has two children, so 2 is the last position at which a child can be added.
    EXPECT_THROW(Node(1).AddChildAt(3), EYqTree);
    EXPECT_THROW(mirror.GetNode(0).GetFieldValue("Name"), EYqTree);
    EXPECT_TRUE(Node(1).GetFieldValue("Name").IsNull());
    EXPECT_EQ(Outline(), "1 .2 ..3 .4 5");
}

} // namespace
} // namespace kovalt
