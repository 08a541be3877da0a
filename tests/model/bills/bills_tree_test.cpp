/*
 * Edits the bill tree in the ways a user can, by levels, moves, insertions, deletions and codes,
 * and checks totals, order and messages. Structural tests compare outlines, which hold both the
 * tree's links and the stored ones, before and after undo and redo. Others break links on purpose,
 * or detach the tree and attach it again, to see how it is rebuilt from the records. Nodes may be
 * replaced by such steps, so bills are mostly kept by ID.
 */
#include "bills_fixture.h"
#include "model/bills/editing/undo_repair.h"
#include "model/rations/ration_data.h"

namespace kovalt {
namespace {

TEST_F(Budget, AThousandNewBillsPassOverTheFunctionNumbers)
{
    const int parent = AddBill({}).ID();
    for (int count = 0; count < 1000; ++count) {
        const int id = AddBill({.amount = u"1"_s, .parentId = parent}).ID();
        // New IDs have to jump over the range 500 to 999. A thousand bills are enough to run into
        // it wherever the numbering starts below.
        ASSERT_TRUE(id < 500 || id > 999) << id;
    }
    Calculate();
    // Each child adds 1, so a bill whose ID was mistaken for something else would be missing from
    // the sum, here or after reopening.
    EXPECT_EQ(Total(parent), 1000_yuan);
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(Total(parent), 1000_yuan);
}

TEST_F(Bid, StructuralEditsKeepTheTotalsAndAreUndoneAndRedone)
{
    AddBill({.amount = u"1"_s});
    const int road = AddBill({.amount = u"20"_s, .parentId = Chapter(2)}).ID();
    AddBill({.amount = u"300"_s, .parentId = Chapter(2)});
    AddBill({.amount = u"4000"_s, .parentId = Chapter(3)});
    const int second = Chapter(2);
    const int third = Chapter(3);
    int added = 0;
    // The order matters, since each edit builds on the one before. Chapter 2 holds 20 + 300 and
    // moves under the added bill, which then totals 320; chapter 3 follows with 4000, making 4320.
    // When chapter 2 moves up again, chapter 3 comes after it and becomes its child, so chapter 2
    // has the 4320 and the added bill 0. Deleting chapter 3 leaves 1 + 320 = 321, and deleting
    // chapter 2 leaves 1.
    const std::function<bool()> edits[] = {
        [&] { return Bill(second).MakeCurrent() && (added = Tree().InsertBill(BillPlace::Before)->ID()); },
        [&] { return Bill(second).DownLevel() && Total(added) == 320_yuan; },
        [&] { return Bill(third).DownLevel() && Total(added) == 4320_yuan; },
        [&] { return Bill(second).UpLevel() && Total(added) == 0_yuan && Total(second) == 4320_yuan; },
        [&] { return Bill(second).MoveUp() && Bill(road).MoveDown(); },
        [&] { return Tree().DeleteNodeByID(third) && GrandTotal() == 321_yuan; },
        [&] { return Tree().DeleteNodeByID(second) && GrandTotal() == 1_yuan; },
    };
    // Entry n is the outline after n edits, entry 0 the start, so undoing edit n must bring back
    // entry n - 1.
    std::vector states{Outline()};
    for (const auto& edit : edits) {
        ASSERT_TRUE(Command(edit)) << states.size();
        states.push_back(Outline());
    }

    int rebuilds = 0;
    // Connected after the edits, so it counts just what undo and redo cause. They have to change
    // the tree in place, without attaching it anew.
    QObject::connect(&Bills(), &TKvBillsData::TreeAttached, [&] { ++rebuilds; });
    for (size_t step = std::size(edits); step > 0; --step) {
        Undo();
        ASSERT_EQ(Outline(), states[step - 1]) << step;
    }
    for (size_t step = 1; step < states.size(); ++step) {
        Redo();
        ASSERT_EQ(Outline(), states[step]) << step;
    }
    EXPECT_EQ(rebuilds, 0);
    SaveAndReopen();
    EXPECT_EQ(Outline(), states.back());
}

TEST_F(Bid, AParentThatLosesItsLastChildIsEmpty)
{
    const int parent = AddBill({.amount = u"0"_s}).ID();
    TKvBillsItem& child = AddBill({.amount = u"100"_s, .parentId = parent});
    Command([&] { Tree().DeleteNode(&child); });
    EXPECT_EQ(GrandTotal(), 0_yuan);
    // The deleted bill was the current one or near it, so the current bill and the selected node
    // must still agree.
    EXPECT_EQ(Bills().GetCurrentBill(), Tree().GetSelectedNode());
}

TEST_F(Bid, PricedAndPredefinedBillsKeepTheirPlace)
{
    const int parent = AddBill({}).ID();
    TKvBillsItem& priced = AddBill({.amount = u"5"_s, .parentId = parent});
    TKvBillsItem& next = AddBill({.parentId = parent});
    const QStringList before = Outline();

    // Moving down would make it a child of the priced bill, whose typed amount leaves no room for
    // children.
    EXPECT_FALSE(next.DownLevel());
    // Moving up would turn the sibling after it into its child, which a typed amount forbids as
    // well.
    EXPECT_FALSE(priced.CanUpLevel());
    ExpectWarning(u"该清单项有计算公式或者直接输入了金额值，所以不能升级。"_s);
    EXPECT_FALSE(priced.UpLevel());
    ExpectWarning(u" 父项有用户直接输入的金额或者计算公式"_s);
    EXPECT_FALSE(Tree().AddItem(priced.ID()));
    Bill(FixedBill::GrandTotal).MakeCurrent();
    ExpectWarning(u" 请在100章至700章下添加子项。  "_s);
    EXPECT_FALSE(Tree().AddItem(kNoNode));
    // Both calls must refuse; the move is tried once the deletion has returned false.
    EXPECT_FALSE(Tree().DeleteNodeByID(FixedBill::DayWorkLabour) || Bill(FixedBill::DayWork).MoveUp());
    EXPECT_EQ(Outline(), before);

    for (const int head : {FixedBill::DayWorkMaterial, FixedBill::ProvisionalSum}) {
        Bill(head).MakeCurrent();
        // For these predefined bills, inserting after means inserting below: the new bill becomes
        // a child of the head, not its sibling.
        EXPECT_EQ(Tree().InsertBill(BillPlace::After)->ParentID(), head);
    }
}

TEST_F(Bid, ChecksExplainThemselves)
{
    // A plain amount does not stand in the way of a ration; the amounts and unit prices given as
    // 2+3 below do.
    EXPECT_TRUE(Bills().CanAddRation(AddBill({.amount = u"5"_s}).ID()));
    const std::pair<int, QString> refusals[] = {
        {Chapter(2), u"只能在最低一级的清单项下面套用定额！"_s},
        {FixedBill::DayWorkLabour, u"请直接在清单列表中的计日工"_s},
        {AddBill({.amount = u"2+3"_s}).ID(), u"本项目已有金额计算式"_s},
        {AddBill({.unitPrice = u"2+3"_s}).ID(), u"本项目已有单价计算式"_s},
    };
    for (const auto& [id, message] : refusals) {
        ExpectHint(message);
        EXPECT_FALSE(Bills().CanAddRation(id));
    }

    // The arguments are the first and last row. A single row gets a question that depends on the
    // bill, several rows get the general one.
    ExpectQuestion(u"该清单项是固定ID清单，有子项，确认要删除该清单项及其下面的所有子项吗？\r\n提示："_s, Answer::Ok);
    EXPECT_TRUE(Bills().ConfirmDeleteBills(1, 1));
    ExpectQuestion(u"确认要删除所选清单项吗？"_s, Answer::Cancel);
    EXPECT_FALSE(Bills().ConfirmDeleteBills(2, 3));
    EXPECT_EQ(Bills().PreviousFixedRootID(FixedBill::ProvisionalSum), FixedBill::DayWork);
}

// A budget's bills are its items (分项), and come from its 项目表.
TEST_F(Budget, TheDeleteQuestionSpeaksOfItems)
{
    // The question takes rows, while the fixed bills are known by ID.
    const auto rowOf = [this](int id) { return Tree().IndexOfNode(Tree().FindItem(id)); };
    const int specialFees = rowOf(FixedBill::SpecialFees);
    ExpectQuestion(u"该分项是固定ID分项，有子项，确认要删除该分项及其下面的所有子项吗？\r\n"
                   u"提示：固定ID分项可以从右侧的项目表中重新添加，"_s,
                   Answer::Ok);
    EXPECT_TRUE(Bills().ConfirmDeleteBills(specialFees, specialFees));
    const int firstPart = rowOf(FixedBill::BuildingWorks);
    ExpectQuestion(
        u"该分项有子项，确认要删除该分项及其下面的所有子项吗？\r\n注意：所选分项中含有预定义项，不会被删除。"_s,
        Answer::Cancel);
    EXPECT_FALSE(Bills().ConfirmDeleteBills(firstPart, firstPart));
}

TEST_F(Bid, PastedCodesFindTheirPlace)
{
    const TKvBillsItem& anchor = Bill(Chapter(7));
    Bill(Chapter(7)).MakeCurrent();
    QStringList placed;
    // Each code is placed relative to the ones before it: 702-1 goes below 702, -a and -b below
    // 702-1, 702-2 back beside 702-1, and the chapter to the first level.
    for (const QString& code : {u"702"_s, u"702-1"_s, u"-a"_s, u"-b"_s, u"702-2"_s, u"703"_s, u"第800章"_s}) {
        TKvBillsItem* item = Bills().InsertBillByCode(&anchor, code);
        ASSERT_TRUE(item);
        // Stored before the next insertion, because the following codes find their place by it.
        item->Record().SetCode(code);
        placed << u"%1:%2"_s.arg(item->Level()).arg(item->GetFullCode());
    }
    EXPECT_EQ(placed.join(u' '), u"2:702 3:702-1 4:702-1-a 4:702-1-b 3:702-2 2:703 1:第800章"_s);
}

TEST_F(Bid, CodesAreNumberedAndToggled)
{
    TKvBillsItem& parent = AddBill({.code = u"203-1"_s});
    for (int count = 0; count < 27; ++count)
        AddBill({.parentId = parent.ID()});
    Bills().NumberChildCodes(parent, u"A"_s, u"008"_s);
    // Counting starts at 008, so the third child gets 010: the width of the start number is kept.
    EXPECT_EQ(parent.GetChild(2)->GetCode(), u"A010"_s);
    Bills().RenumberSubtreeCodes();
    // The 27th child comes after z, so its letters start again as aa.
    EXPECT_EQ(parent.LastChild()->GetCode(), u"-aa"_s);
    EXPECT_EQ(Bills().GetCodePath(parent.GetChild(3)->ID()), u"203-1-d"_s);
    // The first toggle shows the full path and the second goes back to the short code.
    for (const QString& code : {u"203-1-d"_s, u"-d"_s}) {
        Bills().ToggleFullCodes();
        EXPECT_EQ(parent.GetChild(3)->GetCode(), code);
    }
}

TEST_F(Bid, BillsWithoutAParentGoWhenTheFileIsOpened)
{
    TKvBillsItem& lost = AddBill({.code = u"201"_s, .name = u"孤立"_s});
    const int child =
        AddBill({.code = u"-a"_s, .quantity = u"2+3"_s, .unitPrice = u"10"_s, .parentId = lost.ID()}).ID();
    // No bill has this ID, so the branch hangs nowhere once the tree is built from the records on
    // opening.
    lost.Record().SetParentID(4242);
    SaveAndReopen();

    const std::vector<OrphanBill> orphans = Bills().TakeOrphanBills();
    ASSERT_EQ(orphans.size(), 2u);
    // The child's code is indented by two spaces, and its quantity is the result of 2+3.
    EXPECT_EQ(orphans[0].IndentedCode() + orphans[1].IndentedCode() + orphans[1].quantity, u"201  -a5"_s);
    // The records have gone with the nodes, and so has the child's formula, checked below.
    EXPECT_EQ(Tree().Count(), Bills().GetBillsRecordCount());
    EXPECT_FALSE(Project().ExprsData().FindExprRecord(ExprOwner::Bill, child));
    EXPECT_EQ(GrandTotal(), 0_yuan);
}

TEST_F(Bid, AnImportIntoTheDetachedTreeIsUndone)
{
    const int chapter = Chapter(2);
    const QStringList before = Outline();
    Command([&] {
        // Records are added while no tree listens, and attaching builds the nodes from them. All
        // of it lies in one step, so a single undo has to bring back the old outline.
        Bills().DetachTree();
        {
            BillsTable& table = Project().BillsModule().lmsBills();
            // The inner block ends the bulk update before the tree is attached again.
            const BulkUpdate bulk(table);
            // The child comes before its parent.
            for (const int parentId : {Bills().NewBillID() + 1, chapter}) {
                table.AddRecord([&](TKvBillsRecord& bill) {
                    bill.SetParentID(parentId);
                    bill.SetNextSiblingID(kNoNode);
                });
            }
        }
        Bills().AttachTree();
    });
    // Two descendants, so the first record was hung below the second although its parent came
    // later.
    ASSERT_EQ(Bill(chapter).DescendantCount(), 2);
    const QStringList after = Outline();
    Undo();
    EXPECT_EQ(Outline(), before);
    Redo();
    EXPECT_EQ(Outline(), after);
}

TEST_F(Bid, BrokenLinksAreDescribed)
{
    const int first = AddBill({}).ID();
    const int second = AddBill({}).ID();
    EXPECT_EQ(DescribeLinkFaults(Tree(), first), QString());
    // The bill becomes its own next sibling. Now both bills name it as their successor, reported
    // once from each side, and following the links never ends, which is the third message.
    Bill(second).Record().SetNextSiblingID(second);
    EXPECT_EQ(DescribeLinkFaults(Tree(), first),
              u"项目节/清单项[%1, %2]后兄弟[%2]重复。\r\n项目节/清单项[%2, %1]后兄弟[%2]重复。\r\n"
              u"项目节/清单项[%1]后兄弟死循环。"_s.arg(first)
                  .arg(second));
}

TEST_F(Bid, CollapsedRowsSurviveAnInsertion)
{
    AddBill({});
    AddBill({.parentId = Chapter(2)});
    Bill(Chapter(2)).Collapse();
    // The state is saved before the insertion and belongs to rows, not bills.
    Bills().SaveExpandState();
    const int row = AddBill({}).FlatIndex();
    Bills().DetachTree();
    Bills().AttachTree();
    // One row was added, so the saved marks from that place on move by one. Without this the
    // collapsed mark would sit on the wrong row.
    Bills().ShiftExpandState(row - 1, 1);
    EXPECT_TRUE(Bill(Chapter(1)).GetExpanded());
    EXPECT_FALSE(Bill(Chapter(2)).GetExpanded());
}

TEST_F(Budget, InsertedBillsComeFromTheItemList)
{
    // The first function looks up a code that the tree has already worked out; the second gives
    // the first item below a code.
    const StandardBillSource list{[](const QString& code) {
                                      return StandardBillItem{code, u"后项"_s, u"m"_s};
                                  },
                                  [](const QString& code) {
                                      return StandardBillItem{code + u"01"_s, u"首项"_s, {}};
                                  }};
    Bill(FixedBill::BuildingWorks).FirstChild()->MakeCurrent();
    ExpectHint(u"请先点击右上角“项目表”"_s);
    // Without a list there is nothing to take the item from, so a hint appears and no bill is
    // added.
    EXPECT_FALSE(Tree().InsertBill(BillPlace::Child));
    EXPECT_EQ(Tree().InsertBill(BillPlace::Child, &list)->GetCode(), u"10101"_s);
    // The code after 10101 is 10102, and the name found for it also goes into the undo caption.
    const TKvBillsItem* next = Tree().InsertBill(BillPlace::After, &list);
    EXPECT_EQ(next->GetCode() + next->GetName(), u"10102后项"_s);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"插入后项"_s);
}

TEST_F(Budget, TheRelatedBillMirrorsItsSource)
{
    const int parent = AddBill({.code = u"111"_s, .name = u"机电"_s}).ID();
    TKvBillsItem& source =
        AddBill({.code = u"1"_s, .name = u"风机"_s, .units = u"台"_s, .quantity = u"4"_s, .parentId = parent});
    Type(source, u"B_Code", u"801A"_s);
    // Done twice to show that the second call does not add another bill, as the child count of 1
    // confirms.
    for (int time = 0; time < 2; ++time)
        Command([&] { Tree().CreateRelatedBill(source); });

    const TKvBillsItem& mirror = Bill(source.Record().RelateBillID());
    EXPECT_EQ(Bills().GetCurrentBill(), &mirror);
    EXPECT_EQ(mirror.Parent(), Bill(2).FirstChild());
    EXPECT_EQ(mirror.Parent()->ChildCount(), 1);
    EXPECT_EQ(mirror.GetB_Code(), u"801B"_s);

    // Later edits of the source must reach the mirror and its equipment without another call. The
    // design quantity of 6 takes the place of the original 4.
    Type(source, u"Name", u"射流风机"_s);
    Type(source, u"DesignQuantity", u"6"_s);
    const auto equipment = Project().RationData().ListBillRations(mirror.ID());
    ASSERT_EQ(equipment.size(), 1);
    EXPECT_EQ(equipment.front().Name(), u"射流风机"_s);
    EXPECT_EQ(equipment.front().Quantity(), 6);
    EXPECT_EQ(mirror.GetCalcQuantity(), 6);
}

TEST_F(Budget, BridgesAreSummarisedSideBySide)
{
    const TKvBillsItem& bridges = AddBill({.code = u"10404"_s});
    for (const auto& [code, quantity] : {std::pair{u"1040401"_s, u"10"_s}, {u"1040402"_s, u"5"_s}}) {
        const int bridge = AddBill({.code = code, .parentId = bridges.ID()}).ID();
        AddBill({.code = code + u"01"_s, .quantity = quantity, .unitPrice = u"3"_s, .parentId = bridge});
    }
    Calculate();
    TKvBillsModule& module = Project().BillsModule();
    // A summary of one bridge is built first; the single record found below shows that the second
    // build leaves none of it beside its own.
    module.BuildCodeSummary(*bridges.FirstChild());
    module.BuildCodeSummary(bridges);

    ASSERT_EQ(module.lmvXX().RecordCount(), 1);
    QStringList cells;
    for (const Variant& value :
         module.lmvXX().GetRecord(0)->GetValues(u"XXCode;SumQuantity;SumTotalPrice;TotalPrice_2"))
        cells << value.ToString();
    // The digits that tell the bridges apart become XX, so both items fall into one row: 10 + 5 =
    // 15 in quantity and 15 × 3 = 45 in price. The last figure is the second bridge's share, 5 × 3
    // = 15.
    EXPECT_EQ(cells.join(u' '), u"1-10404-10404XX-10404XX01 15 45 15"_s);
}

} // namespace
} // namespace kovalt
