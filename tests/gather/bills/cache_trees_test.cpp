/*
 * Builds small trees by ID and checks how nodes link, count, merge, walk and go away, then runs
 * audit comparisons and sibling placement on such trees. AddNode and AddAuditNode take a node's
 * own ID, its parent's ID and the ID of the sibling it goes before, with -1 for no parent or for
 * the end of the list. Some tests keep the returned references while adding more nodes, so a
 * node's address must not move as the tree grows. The audit tests fill in figures first and
 * calculate or prune afterwards.
 */
#include "gather/bills/cache_trees.h"

#include "foundation/codes/code_order.h"
#include "gather/bills/sibling_order.h"
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <random>

namespace kovalt {
namespace {

// Follows the links from the first child on, so the result shows sibling order and a wrongly set
// link changes it. Grandchildren are left out.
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
    // 202 was put before 201, so 201 is its next ID. A top-level node reports -1 as its parent,
    // the same value AddNode takes for it.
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
    // Nodes 1 and 2 are held apart from the main list, so 300 alone is counted, yet FindNode
    // already reaches them.
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_NE(tree.FindNode(2), nullptr);
    tree.MergeFixedNodes();
    ASSERT_EQ(tree.NodeCount(), 3);
    // The merge puts them behind 300, the later 2 ahead of 1, which makes the list 300, 2, 1.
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
    // 102 goes along with its parent 101, and 100 must then link straight to 103.
    tree.RemoveNode(*tree.FindNode(101));
    EXPECT_EQ(tree.FindNode(102), nullptr);
    EXPECT_EQ(ChildIDs(*tree.FindNode(100)), std::vector{103});
    // 103 is now the sole child, so its removal must also clear the first-child link of 100, which
    // itself stays.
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
    // Added last but visited before 102: the walk follows the links, not the order of adding.
    tree.AddNode(103, 101, -1);
    std::vector<int> ids;
    for (const TCacheNode* node : tree.PreOrder())
        ids.push_back(node->ID);
    EXPECT_EQ(ids, (std::vector{100, 101, 103, 102}));
}

} // namespace
} // namespace kovalt

#include "gather/bills/audit_trees.h"

namespace kovalt {
namespace {

TEST(AuditTrees, DifferencesAgainstTheGrandTotals)
{
    TCacheAuditTree tree;
    tree.SetProjectType(1);
    // Node 8 holds the totals that the shares are taken of: 500 of 2000 is 25 %, 600 of 4000 is 15
    // %.
    TCacheAuditNode& grand = tree.AddAuditNode(8, -1, -1);
    grand.SourcePrice = 2000;
    grand.ComparePrice = 4000;
    TCacheAuditNode& item = tree.AddAuditNode(100, -1, 8);
    item.SourcePrice = 500;
    item.ComparePrice = 600;
    item.SourceQuantity1 = 10;
    item.CompareQuantity1 = 12;
    item.SourceQuantity2 = 5;
    tree.CalcDifferences();
    EXPECT_EQ(item.SourceProportion, 25);
    EXPECT_EQ(item.CompareProportion, 15);
    EXPECT_EQ(item.DifferPrice, 100);
    EXPECT_EQ(item.DifferPtPrice, 20);
    // Compare less source for each quantity: 12 - 10 = 2, and 0 - 5 = -5 as the unset second
    // quantity counts as 0.
    EXPECT_EQ(item.DifferQuantity, "2.000/-5.000");
    // The compare side has no second quantity, so its second indicator is 0 and the change is all of it.
    EXPECT_EQ(item.DifferEcoLine, "0.00/-100.00");
    // An indicator is price over quantity. The first is 500 / 10 = 50 against 600 / 12 = 50, no
    // change; the second falls from 500 / 5 = 100 to 0, which is -100 %.
    EXPECT_EQ(item.DifferPtEcoLine, "0.00/-100.00");
    EXPECT_EQ(tree.NodeCount(), 2);
    EXPECT_EQ(item.SerialNo, 0);
}

TEST(AuditTrees, NoSourceGrandTotalGivesNoShares)
{
    TCacheAuditTree tree;
    TCacheAuditNode& item = tree.AddAuditNode(100, -1, -1);
    item.SourcePrice = 500;
    item.ComparePrice = 600;
    // Without a node 8 there is no total to divide by, so the shares stay 0 although the item has
    // prices.
    tree.CalcDifferences();
    EXPECT_EQ(item.SourceProportion, 0);
    EXPECT_EQ(item.CompareProportion, 0);
}

TEST(AuditTrees, ItemsWithinTheRangeGoAndTakeTheirEmptiedParents)
{
    TCacheAuditTree tree;
    TCacheAuditNode& parent = tree.AddAuditNode(100, -1, -1);
    TCacheAuditNode& within = tree.AddAuditNode(101, 100, -1);
    within.SourcePrice = within.ComparePrice = 100;
    TCacheAuditNode& beyond = tree.AddAuditNode(102, -1, -1);
    beyond.SourcePrice = 100;
    beyond.ComparePrice = 120;
    parent.SourcePrice = parent.ComparePrice = 100;
    // 101 is unchanged and goes; 100, unchanged too, is then left without children and follows.
    // 102 differs by 20 on 100 and stays. The references parent and within must not be used after
    // this call.
    tree.RemoveWithinRange(0.1);
    EXPECT_EQ(tree.FindNode(101), nullptr);
    EXPECT_EQ(tree.FindNode(100), nullptr);
    EXPECT_NE(tree.FindNode(102), nullptr);
}

// New children go before the first sibling that does not sort before them. The search over plainly ordered siblings
// must place every one where asking each sibling in turn would, whatever the mix of codes and however the siblings
// came: appended in their file's order or placed.
TEST(SiblingOrders, ASearchPlacesEachChildWhereAScanWould)
{
    const QStringList plainParts{u"1"_s, u"2"_s, u"9"_s, u"10"_s, u"11"_s, u"101"_s, u"0"_s};
    const QStringList lastWords{u"a"_s, u"b"_s, u"B"_s, u"ab"_s, u" c"_s, u"z"_s};
    const QStringList odd{u""_s, u"01"_s, u"1a"_s, u"十二"_s, u"GD1"_s, u"1-a-2"_s};
    const QStringList names{u"甲"_s, u"乙"_s, u"挖土方"_s, u"A"_s, u"a"_s};
    for (const bool withOdd : {false, true}) {
        // Fixed seeds make a failing step come up again on the next run.
        std::mt19937 random(withOdd ? 7 : 3);
        const auto pick = [&random](const QStringList& list) { return list[random() % list.size()]; };
        const auto code = [&] {
            if (withOdd && random() % 10 == 0)
                return pick(odd);
            switch (random() % 4) {
            case 0:
                return u'-' + pick(lastWords);
            case 1:
                return pick(plainParts);
            case 2:
                return pick(plainParts) + u'-' + pick(plainParts) + u'-' + pick(lastWords);
            default:
                return u"203-"_s + pick(plainParts);
            }
        };
        TCacheTree tree;
        TCacheNode& holder = tree.AddNode(100, -1, -1);
        SiblingOrder order;
        // Holds each child's code and name by node address, for the scan to compare with.
        QHash<const TCacheNode*, std::pair<QString, QString>> keys;
        int id = 101;
        for (int step = 0; step < 600; ++step) {
            const QString c = code(), n = pick(names);
            const TCacheNode* scanned = nullptr;
            for (const TCacheNode* child = holder.FirstChild(); child && !scanned; child = child->NextSibling()) {
                // An equal child ends the scan too, so a new child goes in front of those with the
                // same code and name.
                if (CompareCodeNameItems(keys[child].first, keys[child].second, c, n) >= 0)
                    scanned = child;
            }
            // The first 100 are appended in random order, so the search has to cope with siblings
            // that are not sorted.
            const bool placed = step >= 100; // the first come as a file lists them
            const TCacheNode* before = placed ? order.FirstNotBefore(holder, c, n) : nullptr;
            if (placed) {
                ASSERT_EQ(before, scanned) << c.toStdString() << ' ' << n.toStdString() << " at " << step;
            }
            TCacheNode& node = tree.AddNode(id++, holder.ID, before ? before->ID : -1);
            keys.insert(&node, {c, n});
            // Told of every child, appended ones included, so that the next search works on the
            // same siblings as the tree.
            order.Added(holder, node, before, c, n);
        }
    }
}

} // namespace
} // namespace kovalt
