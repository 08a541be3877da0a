/*
 * Checks how trees are built from rows of ID, parent and next sibling, and how edits keep tree,
 * records and listeners in step. The loading tests feed in shuffled or damaged tables and compare
 * the result with an outline, where brackets hold the children. The IdTree fixture starts from 1(2
 * 3(4 5) 6) 7, and its Expect checks both the outline and the rows followed by RowMirror. The last
 * test builds a TlmTree by hand, without a table.
 */
#include "tree_fixture.h"

#include "data/tree/record_tree.h"

#include <gmock/gmock.h>

namespace kovalt::test {
namespace {

using testing::ElementsAre;

std::string Loaded(const std::vector<StoredRow>& rows)
{
    OutlineTable table(rows);
    TlmDataView view(&table);
    OutlineTree tree;
    tree.SetDataView(&view);
    tree.SetActive(true);
    return Outline(tree);
}

TEST(TreeLoading, FollowsTheChainsInWhateverOrderTheRecordsCome)
{
    std::vector<StoredRow> rows = {{1, -1, 5}, {2, 1, 3}, {3, 1, 4}, {4, 1, -1}, {5, -1, -1}};
    // The rows start sorted by ID, so the loop passes through all 120 orders before
    // next_permutation wraps round and reports false.
    do
        ASSERT_EQ(Loaded(rows), "1(2 3 4) 5");
    while (std::ranges::next_permutation(rows, {}, &StoredRow::id).found);
}

TEST(TreeLoading, KeepsEveryRecordOfADamagedTable)
{
    // A row is ID, parent, next sibling, with -1 for none. Where 2 and 3 both want to stand before
    // 1, they do so in table order. The ring of parents is cut above 3, which becomes the top row,
    // and 4 stays under 1. The lost parent 9 gets a node though it has no record, which keeps 2
    // and 3 together.
    const std::pair<std::vector<StoredRow>, const char*> cases[] = {
        {{{3, -1, -1}, {1, -1, -1}, {2, -1, -1}}, "3 1 2"},               // no chain at all
        {{{1, -1, 2}, {2, -1, 3}, {3, -1, 1}}, "1 2 3"},                  // a ring of siblings
        {{{1, -1, 1}}, "1"},                                              // its own sibling
        {{{1, -1, -1}, {2, -1, 1}, {3, -1, 1}}, "2 3 1"},                 // two claim one place
        {{{1, -1, 3}, {2, -1, -1}, {3, 2, -1}}, "1 2(3)"},                // a sibling under another parent
        {{{1, 2, -1}, {2, 3, -1}, {3, 1, -1}, {4, 1, -1}}, "3(2(1(4)))"}, // a ring of parents
        {{{9, -1, -1}, {1, 2, 2}, {2, 1, 3}, {3, 9, -1}}, "9(1 2 3)"},    // siblings that name each other parent
        {{{9, -1, -1}, {3, 9, 1}, {1, 2, 2}, {2, 1, -1}}, "9(3 1 2)"},    // the same at the end of the chain
        {{{1, 2, 3}, {2, 1, -1}, {3, -1, -1}}, "1(2) 3"},                 // one at the top, the other below it
        {{{1, -1, -1}, {2, 9, 3}, {3, 9, -1}}, "1 9(2 3)"},               // a lost parent
    };
    for (const auto& [rows, outline] : cases)
        EXPECT_EQ(Loaded(rows), outline);
    // A row that is its own parent is refused, unlike the longer rings above.
    EXPECT_EQ(ErrorOf([] { Loaded({{1, 1, -1}}); }), u"加入节点的逻辑关系不正确"_s);
}

TEST(TreeLoading, FindsWhatARepairMustRewrite)
{
    // 9(1 2 3), but 1 and 2 name each other parent, and a second record takes the ID of 3.
    OutlineTable table({{9, -1, -1}, {1, 2, 2}, {2, 1, 3}, {3, 9, -1}, {3, 9, -1}});
    TlmDataView view(&table);
    OutlineTree tree;
    tree.SetDataView(&view);
    tree.SetActive(true);
    std::vector<int> stale;
    for (const TlmIDTreeNode* node : tree.StaleNodes())
        stale.push_back(node->ID());
    EXPECT_THAT(stale, ElementsAre(1, 2));
    EXPECT_THAT(tree.RingIDs(), ElementsAre(1, 2));
    ASSERT_EQ(tree.DuplicateRecords().size(), 1U);
    const TlmDataRecord* duplicate = tree.DuplicateRecords().front();

    EXPECT_EQ(tree.CheckAndRepair(), 2);
    // The record is kept and only renumbered, so the pointer taken earlier still matches. A
    // callback with a constant result will do because there is a single duplicate.
    tree.RenumberDuplicates([] { return 10; });
    EXPECT_EQ(Outline(tree), "9(1 2 3 10)");
    EXPECT_EQ(tree.FindNode(10)->GetRecord(), duplicate);
    EXPECT_TRUE(tree.StaleNodes().empty());
    EXPECT_TRUE(tree.DuplicateRecords().empty());
}

TEST(TreeLoading, NamesTheRowsOfRingsButNotOfBrokenChains)
{
    const std::pair<std::vector<StoredRow>, std::vector<int>> cases[] = {
        {{{1, -1, 2}, {2, -1, 3}, {3, -1, 1}}, {3}},       // a ring of siblings, opened after its last row
        {{{1, 2, -1}, {2, 3, -1}, {3, 1, -1}}, {1, 2, 3}}, // a ring of parents
        {{{1, -1, 2}, {2, 9, -1}, {3, -1, -1}}, {}},       // a sibling under a lost parent
        {{{1, -1, 7}, {2, -1, -1}}, {}},                   // a sibling that is gone
    };
    // The last two tables have wrong links too, but no circle, so RingIDs must not be read as a
    // list of all damage.
    for (const auto& [rows, inRings] : cases) {
        OutlineTable table(rows);
        TlmDataView view(&table);
        OutlineTree tree;
        tree.SetDataView(&view);
        tree.SetActive(true);
        EXPECT_EQ(tree.RingIDs(), inRings) << Outline(tree);
    }
}

TEST(TreeLoading, SurvivesAVeryDeepTable)
{
    constexpr int kDepth = 30000;
    std::vector<StoredRow> rows;
    // Row 0 names parent -1, which is none, and each later row hangs under the one before it, so
    // the last level is 29999. Code that called itself once per level could run out of stack here.
    for (int id = 0; id < kDepth; ++id)
        rows.push_back({id, id - 1, -1});
    OutlineTable table(rows);
    TlmDataView view(&table);
    view.Open();
    OutlineTree tree;
    // The view is already open, so attaching it loads the tree without a call of SetActive.
    tree.SetDataView(&view);
    EXPECT_EQ(tree.LastNode()->Level(), kDepth - 1);
    tree.DeleteNodeByID(1);
    EXPECT_EQ(table.RecordCount(), 1);
}

class IdTree : public testing::Test
{
protected:
    IdTree()
    {
        tree.SetDataView(&view);
        tree.SetActive(true);
        mirror.log.clear();
    }

    // The lookup is dereferenced unchecked, so pass an ID that is in the tree.
    OutlineNode& Node(int id) const { return *tree.FindNode(id); }
    void Expect(const std::string& outline) const
    {
        EXPECT_EQ(Outline(tree), outline);
        EXPECT_TRUE(IsSound(tree, mirror)) << outline;
    }

    OutlineTable table{kSampleRows};
    RecordView<OutlineRecord> view{table};
    OutlineTree tree;
    RowMirror mirror{tree};
};

TEST_F(IdTree, AddingAnnouncesTheRowAndThenTheWrites)
{
    // IDs 1 to 7 are taken, so a start at 1 still leads to 8. NewID reserves nothing, as Add then
    // gets the same 8.
    tree.SetNextID(1);
    EXPECT_EQ(tree.NewID(), 8);
    EXPECT_EQ(tree.Add(3, 5)->ID(), 8);
    // Node 8 goes in at row 4, counted from 0. Then 4 is written because its next sibling is now
    // 8, then 8 itself, then the parent 3, each followed by a change of its row.
    EXPECT_THAT(mirror.log, ElementsAre("inserted 4 1", "visible 8 1", "written 4 0", "changed 3 1", "written 8 1",
                                        "changed 4 1", "written 3 0", "changed 2 1"));
    tree.Add(7, 2); // 2 is no child of 7
    tree.SetAutoCreateKey(false);
    // EditState::Open hands the record back in the middle of its update, which the caller has to
    // end.
    OutlineRecord& open = *OutlineTree::ItemOf(tree.InsertWithID(20, kNoNode, 1, EditState::Open))->GetRecord();
    EXPECT_TRUE(open.IsUpdating());
    open.EndUpdate();
    EXPECT_FALSE(open.IsUpdating());
    Expect("20 1(2 3(4 8 5) 6) 7(9)");
}

TEST_F(IdTree, ARefusedOrFailedAdditionLeavesNothing)
{
    table.BeforeAddRecord = [](TlmDataRecord&) { return false; };
    EXPECT_EQ(tree.Add(1), nullptr);
    table.BeforeAddRecord = nullptr;
    tree.SetAutoCreateKey(false);
    EXPECT_EQ(ErrorOf([&] { tree.InsertWithID(9, 9); }), u"加入节点的逻辑关系不正确"_s);
    Expect("1(2 3(4 5) 6) 7");

    view.Close();
    EXPECT_EQ(ErrorOf([&] { tree.Add(1); }), u"无法在一个关闭的数据集上执行该操作"_s);
    tree.SetActive(false);
    tree.SetKeyFieldName(u"Lost"_s);
    EXPECT_EQ(ErrorOf([&] { tree.SetActive(true); }), u"Please assign key fields"_s);
    EXPECT_FALSE(tree.IsActive());
}

TEST_F(IdTree, DeletingMovesTheCurrentRecordOnlyWhenItGoes)
{
    Node(7).MakeCurrent();
    tree.DeleteNodeByID(2);
    EXPECT_EQ(view.CurrentRecord()->ID(), 7);
    Node(4).MakeCurrent();
    // The current record 4 lies inside the deleted branch, so the next remaining row, 6, becomes
    // current. Below, 7 has no row after it and the one before takes over.
    tree.DeleteNodeByID(3);
    EXPECT_EQ(view.CurrentRecord()->ID(), 6);
    Expect("1(6) 7");

    Node(7).MakeCurrent();
    tree.DeleteNodeByID(7);
    EXPECT_EQ(view.CurrentRecord()->ID(), 6);
    tree.DeleteChildren(&Node(1));
    EXPECT_EQ(view.CurrentRecord()->ID(), 1);
    Expect("1");
}

TEST_F(IdTree, ADeletionThatFailsHalfWayKeepsTheSurvivors)
{
    // The branch is deleted from its end: 5 is gone when the hook throws at 4, so 4 and its parent
    // 3 remain.
    table.BeforeDeleteRecord = ForRecord<OutlineRecord>([](OutlineRecord& record) {
        if (record.ID() == 4)
            throw Abort();
        return true;
    });
    EXPECT_THROW(tree.DeleteNodeByID(3), Abort);
    Expect("1(2 3(4) 6) 7");
}

TEST_F(IdTree, StepsAndTheirLimits)
{
    // Node 1 is at the top level, 2 has no sibling before it to go under, 4 is a first child and 7
    // a last row. The || reaches the later calls only while the earlier ones return false.
    EXPECT_FALSE(Node(1).UpLevel() || Node(2).DownLevel() || Node(4).MoveUp() || Node(7).MoveDown());
    // Going up, 3 takes the sibling after it along as its last child, so 6 changes its parent but
    // the order of the rows stays the same.
    EXPECT_TRUE(Node(3).UpLevel());
    Expect("1(2) 3(4 5 6) 7");
    Node(1).Collapse();
    EXPECT_TRUE(Node(3).MoveUp());
    Expect("3(4 5 6) 1(2) 7");
    EXPECT_TRUE(Node(7).DownLevel());
    Expect("3(4 5 6) 1(2 7)");
    // Node 1 was collapsed, so taking 7 in has opened it.
    EXPECT_TRUE(Node(7).Visible());
    EXPECT_TRUE(Node(4).MoveDown());
    Expect("3(5 4 6) 1(2 7)");
    tree.SetMoveEnabled(false);
    EXPECT_FALSE(Node(4).MoveDown());
}

TEST_F(IdTree, MovesGoAnywhereButIntoTheBranchItself)
{
    EXPECT_EQ(ErrorOf([&] { tree.MoveNode(1, 4, kNoNode); }), u"移动节点关系错误"_s);
    EXPECT_EQ(ErrorOf([&] { tree.ExchangeNodes(Node(4), Node(1)); }), u"移动节点关系错误"_s);
    EXPECT_EQ(ErrorOf([&] { tree.RestoreNodePosition(3, 3, kNoNode); }), u"操作移动节点关系错误"_s);
    Expect("1(2 3(4 5) 6) 7");
    // The arguments are the node, its new parent and the sibling it is to stand before.
    tree.MoveNode(3, kNoNode, 7);
    Expect("1(2 6) 3(4 5) 7");
    tree.ExchangeNodes(Node(1), Node(3));
    Expect("3(4 5) 1(2 6) 7");
    tree.ExchangeNodes(Node(7), Node(4));
    Expect("3(7 5) 1(2 6) 4");
    // Node 1 is in the tree already, so this moves it with its children 2 and 6 and adds no second
    // node.
    tree.InsertNode(1, 3, 5, Node(1).GetRecord(), WriteBack::Yes);
    Expect("3(7 1(2 6) 5) 4");
}

TEST_F(IdTree, RepairRewritesOnlyTheWrongLinks)
{
    // These writes go to the records alone; the tree keeps its own links, from which the repair
    // restores them.
    Node(2).GetRecord()->SetNextID(2);
    Node(5).GetRecord()->SetParentID(7);
    EXPECT_EQ(tree.CheckAndRepair(), 2);
    Expect("1(2 3(4 5) 6) 7");
}

TEST_F(IdTree, BranchesRememberWhetherTheyWereOpen)
{
    Node(2).Collapse();
    // Node 2 has no children, so nothing changes and nothing is announced.
    EXPECT_TRUE(mirror.log.empty());
    Node(3).Collapse();
    EXPECT_THAT(mirror.log, ElementsAre("state 3 2", "changed 2 1"));
    Node(1).Collapse();
    EXPECT_TRUE(Node(1).Expand());
    // Node 3 was closed before 1 was, and stays closed when 1 opens again.
    EXPECT_EQ(mirror.VisibleIds(), "12367");

    tree.ExpandToLevel(0);
    EXPECT_EQ(mirror.VisibleIds(), "17");
    // Node 5 is a leaf; expanding it opens 3 and 1 above it.
    Node(5).Expand();
    EXPECT_EQ(mirror.VisibleIds(), "1234567");
    tree.ExpandToLevel(1);
    EXPECT_EQ(mirror.VisibleIds(), "12367");
}

TEST_F(IdTree, LinkedTreesShareEditsAndIdsButNotTheRecordsLink)
{
    OutlineTree second;
    auto third = std::make_unique<OutlineTree>();
    second.LinkTree(tree, TlmIDTree::Structure::Copy);
    third->LinkTree(second, TlmIDTree::Structure::Copy);
    EXPECT_EQ(ErrorOf([&] { second.LinkTree(tree, TlmIDTree::Structure::Keep); }),
              u"Can not link by a linked IDTree"_s);

    const TlmIDTreeNode* added = tree.Add(7);
    tree.DeleteNodeByID(3);
    // Linked trees hand out the lowest free ID from 0: with 1 to 7 taken the new row gets 0, and
    // once 3, 4 and 5 are gone the next is 3.
    EXPECT_EQ(Outline(*third), "1(2 6) 7(0)");
    EXPECT_EQ(third->NewID(), 3);
    // The record points to its node in the tree where it was added, so a linked tree finds its own
    // node through NodeOf.
    EXPECT_EQ(added->GetRecord()->TreeNode(), added);
    EXPECT_EQ(second.NodeOf(added->GetRecord()), second.FindNode(0));

    // Destroying one linked tree must leave the other two sharing edits.
    third.reset();
    Node(7).MoveUp();
    EXPECT_EQ(Outline(second), "7(0) 1(2 6)");
}

TEST(RecordTree, ListsParentsBeforeTheirChildren)
{
    TlmTree tree;
    TlmTreeNode* a = tree.Add(nullptr, nullptr, nullptr);
    TlmTreeNode* b = tree.Add(nullptr, nullptr, nullptr);
    TlmTreeNode* c = tree.Add(a, nullptr, nullptr);
    // With no parent but a next sibling, d goes to the top level just before b, and so after a and
    // its child c.
    TlmTreeNode* d = tree.Add(nullptr, b, nullptr);
    EXPECT_THAT(std::vector(tree.Nodes().begin(), tree.Nodes().end()), ElementsAre(a, c, d, b));
    EXPECT_EQ(b->FlatIndex(), 3);
    EXPECT_EQ(c->Level(), 1);
    EXPECT_EQ(a->NextSibling(), d);
    tree.Clear();
    EXPECT_EQ(tree.FirstNode(), nullptr);
}

} // namespace
} // namespace kovalt::test
