/*
 * Runs imports of whole bill trees, given as nodes with IDs, parent and sibling links, into a
 * project. An import returns something true when it refuses, so a success is asserted with
 * ASSERT_FALSE. The tests cover replacing all bills, updating the first root, and drawing imports
 * that hang nodes under an existing bill. A refused tree must leave the bills as they were, which
 * is checked by listing the codes before and after. Rations of bills that go must go with them.
 */
#include "model/bills/bills_fixture.h"
#include "model/bills/bills_import.h"
#include "model/ration_fixture.h"
#include "model/rations/glj_data.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

// Builds the small trees that the tests import, and often spoil, and lists the codes of the
// project to compare.
class BillsImport : public Bid
{
protected:
    // A parent or sibling of -1 means none. The code doubles as the name.
    static BillsImportNode Node(int id, int parentId, int nextSiblingId, const QString& code, double quantity,
                                double unitPrice = 0)
    {
        return {.id = id,
                .parentId = parentId,
                .nextSiblingId = nextSiblingId,
                .code = code,
                .name = code,
                .units = u"m3"_s,
                .quantity = quantity,
                .unitPrice = unitPrice};
    }

    /// 1000 with two leaves, 1001 and 1002.
    static BillsImportTree TwoLeaves(int topId = 1000)
    {
        BillsImportNode top = Node(topId, -1, -1, u"100"_s, 0);
        // The sibling links form one chain, 1001 to 1002 to -1, and both leaves name topId as
        // parent. Tests break single links of this valid tree.
        top.children = {Node(1001, topId, 1002, u"101"_s, 10, 2.5), Node(1002, topId, -1, u"102"_s, 4, 1.25)};
        return {.top = {top}};
    }

    QStringList Codes() const
    {
        // In the order of the tree's nodes, so a moved bill shows as well as a lost one.
        QStringList codes;
        for (const TKvBillsItem* item : Tree().Nodes())
            codes << item->GetCode();
        return codes;
    }
};

TEST_F(BillsImport, ReplaceWritesTheTreeWithItsLinks)
{
    TKvBillsOpr opr;
    opr.SetMode(BillsImportMode::PricedLeaves);
    BillsImportTree tree = TwoLeaves();
    // Both the parent and one leaf are marked as priced, to show that the mark takes effect on the
    // leaf alone.
    tree.top.front().children.front().priced = true;
    tree.top.front().priced = true;
    ASSERT_FALSE(opr.ImportBills(Bills(), tree, true));

    EXPECT_EQ(Codes(), (QStringList{u"100"_s, u"101"_s, u"102"_s}));
    const TKvBillsRecord& first = Bill(1001).Record();
    EXPECT_EQ(first.ParentID(), 1000);
    EXPECT_EQ(first.NextSiblingID(), 1002);
    EXPECT_EQ(first.Quantity(), 10);
    EXPECT_EQ(first.UnitPrice(), 2.5_yuan);
    // Set because this leaf is marked; the checks below find the field null on the parent and on
    // the unmarked leaf.
    EXPECT_EQ(first.CalcFlag(), 2);
    EXPECT_EQ(first.Flag(), 1);
    // A parent is never priced by its unit price, nor is a leaf that the sheet does not mark.
    EXPECT_TRUE(Bill(1000).Record().IsNull(TKvBillsRecord::Col::CalcFlag));
    EXPECT_TRUE(Bill(1002).Record().IsNull(TKvBillsRecord::Col::CalcFlag));
    EXPECT_FALSE(Bill(1000).Record().IsLeaf());
}

TEST_F(BillsImport, ClashingOrDanglingTreesAreRefusedBeforeAnythingIsDeleted)
{
    const QStringList before = Codes();
    // Each case breaks one rule of the valid tree, and its text names the case when a check fails.
    // In the last one the top node's parent is its own child, so no root is left.
    struct Case
    {
        const char* what;
        std::function<void(BillsImportTree&)> spoil;
    };
    const Case cases[] = {
        {"same ID twice", [](BillsImportTree& t) { t.top[0].children[1].id = 1001; }},
        {"unknown parent", [](BillsImportTree& t) { t.top[0].children[1].parentId = 4711; }},
        {"sibling elsewhere", [](BillsImportTree& t) { t.top[0].children[0].nextSiblingId = 1000; }},
        {"circle", [](BillsImportTree& t) { t.top[0].parentId = 1001; }},
    };
    TKvBillsOpr opr;
    for (const Case& c : cases) {
        BillsImportTree tree = TwoLeaves();
        c.spoil(tree);
        // Replace is on, so a check that came after the deletion would show as missing codes.
        EXPECT_TRUE(opr.ImportBills(Bills(), tree, true)) << c.what;
        EXPECT_EQ(Codes(), before) << c.what;
    }
}

TEST_F(BillsImport, UpdateKeepsTheTopBillAndReplacesWhatLayBelowTheFirstRoot)
{
    TKvBillsOpr opr;
    const int first = Tree().TopLevelNodes().front()->ID();
    const int chapters = static_cast<int>(Bill(first).Children().size());
    // There must be children to replace, or finding just the two new ones would prove nothing.
    ASSERT_GT(chapters, 0);
    const double quantity = Bill(first).Record().Quantity();

    // The top node takes the ID of the first root, which makes the import update that bill instead
    // of adding one.
    BillsImportTree tree = TwoLeaves(first);
    tree.top[0].quantity = 0; // leaves the quantity alone
    tree.top[0].memo = u"新"_s;
    ASSERT_FALSE(opr.ImportBills(Bills(), tree, false));

    const TKvBillsItem& root = Bill(first);
    ASSERT_EQ(root.Children().size(), 2u);
    EXPECT_EQ(root.FirstChild()->GetCode(), u"101");
    EXPECT_EQ(root.Record().Quantity(), quantity);
    EXPECT_EQ(root.Record().MemoStr(), u"新");

    // A new ID that a bill outside the replaced part has is a clash.
    BillsImportTree clash = TwoLeaves(first);
    // The second root is not part of what an update of the first one replaces, so its ID is taken.
    // The refusal must leave the two children of the earlier update in place.
    clash.top[0].children[0].id = Tree().TopLevelNodes()[1]->ID();
    clash.top[0].children[1].nextSiblingId = -1;
    EXPECT_TRUE(opr.ImportBills(Bills(), clash, false));
    EXPECT_EQ(Bill(first).Children().size(), 2u);
}

TEST_F(BillsImport, EmptyTreeChangesNothing)
{
    const QStringList before = Codes();
    TKvBillsOpr opr;
    // Even with replace on, an empty tree deletes nothing.
    EXPECT_FALSE(opr.ImportBills(Bills(), {}, true));
    EXPECT_FALSE(opr.ImportBills(Bills(), {}, false));
    EXPECT_EQ(Codes(), before);
}

TEST_F(BillsImport, DrawingImportClearsTheSkipMarksBelowTheTopNode)
{
    TKvBillsOpr opr;
    opr.SetMode(BillsImportMode::Drawings);
    BillsImportTree tree = TwoLeaves();
    const int parent = Tree().TopLevelNodes().front()->ID();
    tree.top[0].parentId = parent;
    tree.top[0].designQuantity = 7;
    // Both children are marked as skipped, yet they are imported, because the top node itself is
    // not.
    for (BillsImportNode& child : tree.top[0].children)
        child.skipped = true;
    // With the skip marks cleared, the priced mark still decides which leaf gets its flag.
    tree.top[0].children[0].priced = true;
    ASSERT_FALSE(opr.ImportDrawingBills(Bills(), tree));

    EXPECT_EQ(Bill(1000).ParentID(), parent);
    EXPECT_EQ(Bill(1000).Record().DesignQuantity(), 7);
    EXPECT_EQ(Bill(1001).Record().CalcFlag(), 2);
    EXPECT_TRUE(Bill(1002).Record().IsNull(TKvBillsRecord::Col::CalcFlag));
}

TEST_F(BillsImport, DrawingImportFollowsTheChildrenThatStayAndTakesThePlaceOfTheReplaced)
{
    // The import builds the tree anew: only IDs outlast it.
    const int parent = Tree().TopLevelNodes().front()->ID();
    std::vector<int> children;
    for (const TKvBillsItem* child : Bill(parent).Children())
        children.push_back(child->ID());
    // With three children at least one follows the replaced one, so the chain has a gap that must
    // be closed.
    ASSERT_GE(children.size(), 3u);
    TKvBillsOpr opr;
    opr.SetMode(BillsImportMode::Drawings);
    // Both nodes come with a next sibling of -1. The import has to link them to each other and to
    // the last child that stays.
    BillsImportTree tree = {.top = {Node(1000, parent, -1, u"A"_s, 1), Node(1001, parent, -1, u"B"_s, 1)},
                            .replaced = {children[1]}};
    ASSERT_FALSE(opr.ImportDrawingBills(Bills(), tree));

    // One chain: the first child, what followed the replaced one, then the nodes in their order.
    std::vector<int> expected = children;
    expected.erase(expected.begin() + 1);
    expected.insert(expected.end(), {1000, 1001});
    std::vector<int> chain;
    // Follows the stored sibling IDs from record to record, not the child list, so a broken link
    // shows. With children p, q and r, where q is replaced, the chain is p, r, 1000, 1001.
    for (int id = Bill(parent).FirstChild()->ID(); id != -1; id = Bill(id).Record().NextSiblingID())
        chain.push_back(id);
    EXPECT_EQ(chain, expected);
    EXPECT_FALSE(Tree().FindItem(children[1]));
    EXPECT_EQ(Bill(parent).ChildCount(), static_cast<int>(expected.size()));
}

TEST_F(BillsImport, DrawingImportRefusesRowsUnderANodeItPassesOver)
{
    const QStringList before = Codes();
    TKvBillsOpr opr;
    opr.SetMode(BillsImportMode::Drawings);
    BillsImportTree tree = TwoLeaves();
    // A skipped top node is not imported, so its two children would have no parent; the whole tree
    // is refused instead.
    tree.top[0].skipped = true;
    EXPECT_TRUE(opr.ImportDrawingBills(Bills(), tree));
    EXPECT_EQ(Codes(), before);
}

/// A priced bill under the first root, which a replace or an update removes.
class PricedImport : public BillsFixture<RationProject>
{
protected:
    // Prices a bill, imports over it in the chosen way, and expects no ration and no resource line
    // to remain.
    void ExpectNothingLeftOfThePricedBill(bool replace)
    {
        ApplyRation();
        const TKvBillsItem* root = &Earthwork();
        while (root->Parent())
            root = root->Parent();
        // An update replaces what lies below the first root, so the priced bill has to be there
        // for the test to mean anything.
        ASSERT_EQ(root, Tree().TopLevelNodes().front());
        // There must be lines before the import, or a count of 0 afterwards would say nothing.
        ASSERT_GT(Rations().GLJData().LineCount(), 0);

        TKvBillsOpr opr;
        // An ID of 1000 brings a new tree, while the root's own ID makes it an update. It is read
        // before the import, which rebuilds the tree and leaves the pointer unusable.
        BillsImportNode top{.id = replace ? 1000 : root->ID(), .code = u"100"_s, .name = u"100"_s};
        top.children = {{.id = 1001, .parentId = top.id, .code = u"101"_s, .name = u"101"_s}};
        ASSERT_FALSE(opr.ImportBills(Bills(), {.top = {top}}, replace));

        EXPECT_EQ(Rations().lmsRations().RecordCount(), 0);
        EXPECT_EQ(Rations().GLJData().LineCount(), 0);
    }
};

TEST_F(PricedImport, ReplaceTakesTheRationsOfEveryBillWithIt)
{
    ExpectNothingLeftOfThePricedBill(true);
}

TEST_F(PricedImport, UpdateTakesTheRationsOfTheReplacedBillsWithIt)
{
    ExpectNothingLeftOfThePricedBill(false);
}

} // namespace
} // namespace kovalt
