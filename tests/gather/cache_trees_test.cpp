/*
 * Checks a tree whose nodes are added by ID, with a parent ID and the ID of the sibling to go
 * before, where -1 stands for none. Each test builds its own tree and reads it back through
 * lookups, sibling links, the main list or the pre-order walk.
 */
#include "gather/cache_trees.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

// Collects direct children through the sibling links, in their linked order.
std::vector<int> ChildIDs(const TCacheNode& parent)
{
    std::vector<int> ids;
    for (const TCacheNode* child = parent.FirstChild(); child; child = child->NextSibling())
        ids.push_back(child->ID);
    return ids;
}

TEST(CacheTrees, NodesAreLinkedByTheIDsTheyAreGiven)
{
    TCacheTree tree;
    tree.AddNode(200, -1, -1);
    tree.AddNode(201, 200, -1);
    tree.AddNode(202, 200, 201); // before its first child
    tree.AddNode(5, 200, -1);
    tree.AddNode(203, 999, -1); // a missing parent gives a top-level node
    EXPECT_EQ(ChildIDs(*tree.FindNode(200)), (std::vector{202, 201, 5}));
    EXPECT_EQ(ChildIDs(tree.Root()), (std::vector{200, 203}));
    // Neighbours are given as IDs, and -1 marks the missing parent of a top-level node.
    EXPECT_EQ(tree.FindNode(202)->NextIDOf(), 201);
    EXPECT_EQ(tree.FindNode(201)->ParentIDOf(), 200);
    EXPECT_EQ(tree.FindNode(200)->ParentIDOf(), -1);
    EXPECT_EQ(tree.FindNode(5)->Depth(), 1);
}

TEST(CacheTrees, FixedNodesJoinTheMainListLastFirst)
{
    TCacheTree tree;
    tree.AddNode(1, -1, -1);
    tree.AddNode(300, -1, -1);
    tree.AddNode(2, -1, -1);
    // Only 300 is in the main list so far; 1 and 2 can be found by ID but are not counted until
    // the merge.
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_NE(tree.FindNode(2), nullptr);
    tree.MergeFixedNodes();
    ASSERT_EQ(tree.NodeCount(), 3);
    EXPECT_EQ(tree.Node(1).ID, 2);
    EXPECT_EQ(tree.Node(2).ID, 1);
}

TEST(CacheTrees, RemovingANodeTakesItsBranchAndRelinksItsSiblings)
{
    TCacheTree tree;
    tree.AddNode(100, -1, -1);
    tree.AddNode(101, 100, -1);
    tree.AddNode(102, 101, -1);
    tree.AddNode(103, 100, -1);
    // The branch below 101 goes too, and 103 becomes the first child of 100.
    tree.RemoveNode(*tree.FindNode(101));
    EXPECT_EQ(tree.FindNode(102), nullptr);
    EXPECT_EQ(ChildIDs(*tree.FindNode(100)), std::vector{103});
    // Removing the last child must leave 100 without a first child.
    tree.RemoveNode(*tree.FindNode(103));
    EXPECT_FALSE(tree.FindNode(100)->HasChildren());
    EXPECT_EQ(tree.NodeCount(), 1);
}

TEST(CacheTrees, PreOrderGoesIntoChildrenBeforeTheNextSibling)
{
    TCacheTree tree;
    tree.AddNode(100, -1, -1);
    tree.AddNode(101, 100, -1);
    tree.AddNode(102, -1, -1);
    // Visited third although added last, since it hangs below 101.
    tree.AddNode(103, 101, -1);
    std::vector<int> ids;
    for (const TCacheNode* node : tree.PreOrder())
        ids.push_back(node->ID);
    EXPECT_EQ(ids, (std::vector{100, 101, 103, 102}));
}

} // namespace
} // namespace kovalt
