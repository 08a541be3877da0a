/*
 * Shares the cost of an apportionment bill among ordinary bills and checks percentages, amounts
 * and stored status. An ApportionRun starts from the status kept on the apportionment bill; ticks,
 * basis and typed percentages change only the run until Confirm writes the shares as items under
 * the accepting bills, fills the detail rows and stores the status text. A later run on the same
 * bill starts from that text. The other tests cover rounding, damaged status, bills that take no
 * tick, and the order of the rows.
 */
#include "data/history/operation_manager.h"
#include "model/apportionment/apportion_run.h"
#include "model/apportionment/apportionment_fixture.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/formulas/exprs_data.h"
#include "support/printers.h"

namespace kovalt {
namespace {

// Three leaves of 10,000, 20,000 and 40,000 under the works, and an apportionment bill of 2 units at 5,000.
class ApportionDialog : public ApportionmentProject
{
protected:
    void SetUp() override
    {
        ApportionmentProject::SetUp();
        // The amount doubles as the bill's code, which is why a later test expects "101-40000".
        for (const int amount : {10000, 20000, 40000}) {
            TKvBillsItem& leaf = AddBill({.code = QString::number(amount), .quantity = u"1"_s});
            AddItem(leaf.ID(), Currency::FromInteger(amount));
            m_leaves.push_back(leaf.ID());
        }
        m_item = FT().lmvFTBills().AppendRecord();
        FT().lmvFTBills().GotoRecord(m_item);
        m_item->SetName(u"拌和站"_s);
        m_item->SetUnits(u"处"_s);
        AddItem(m_item->ID(), 10000_yuan, m_item->ID());
        FT().CalcFTBill(*m_item);
        m_item->SetQuantity(2);
        FT().CalcFTBill(*m_item);
        // A failed assertion in SetUp keeps the test body from running on wrong figures.
        ASSERT_EQ(m_item->UnitPrice(), 5000);
    }

    TKvBillsItem& Leaf(int index) const { return Bill(m_leaves[index]); }

    // A share is an ordinary item of the leaf that carries the ID of the apportionment bill.
    // Without such an item the result is 0.
    double ShareOf(const TKvBillsItem& leaf) const
    {
        for (const TKvRationRecord& row : Rations().ListBillRations(leaf.ID())) {
            if (row.FTBillsItemID() == m_item->ID())
                return row.Quantity();
        }
        return 0;
    }

    std::vector<double> Percents(const ApportionRun& run) const
    {
        std::vector<double> percents;
        for (const AcceptingBill& row : run.Accepters())
            percents.push_back(run.PercentOf(row));
        return percents;
    }

    // IDs in the order of the amounts: index 0 is 10,000, 1 is 20,000 and 2 is 40,000.
    std::vector<int> m_leaves;
    TKvFTBillsRecord* m_item = nullptr;
};

TEST_F(ApportionDialog, SharesFollowTheBillAmounts)
{
    {
        ApportionRun run(Project(), m_item->ID());
        // The bills of the new project's template come after ours, at 0.
        run.SetSelected(*Project().BillsTree().FirstNode(), true);
        ASSERT_GT(run.Accepters().size(), 3u);
        std::vector<double> percents = Percents(run);
        percents.resize(3);
        // 10,000, 20,000 and 40,000 of 70,000, held to three decimals.
        EXPECT_EQ(percents, (std::vector{14.286, 28.571, 57.143}));
        EXPECT_EQ(run.PercentOf(run.Accepters()[3]), 0);
        EXPECT_EQ(run.Confirm(),
                  u"%1:14.286%; %2:28.571%; %3:57.143%"_s.arg(m_leaves[0]).arg(m_leaves[1]).arg(m_leaves[2]));
    }
    EXPECT_TRUE(m_item->AlreadyFT());
    // The percentage is first rounded to a rate of three decimals, then multiplied by the 2 units.
    // For the second leaf 28.571 % becomes 0.286, which gives 0.572 units, and at 5,000 each 2,860
    // yuan on top of its 20,000. The three shares, 1,430, 2,860 and 5,710, add up to the full
    // 10,000.
    const std::pair<double, Currency> expected[] = {{0.286, 11430_yuan}, {0.572, 22860_yuan}, {1.142, 45710_yuan}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ShareOf(Leaf(i)), expected[i].first);
        EXPECT_EQ(Leaf(i).GetTotalPriceValue(), expected[i].second);
    }
    // The detail row of the third leaf: 40,000 before and 45,710 with its share.
    const TKvFTDetailRecord& detail = *FT().lmvFTDetail().GetRecord(2);
    EXPECT_EQ(detail.FTSum(), 5710);
    EXPECT_EQ(detail.FTRate(), 0.571);
    EXPECT_EQ(detail.NewSum(), 45710);

    // Opened again, it shows what was stored, while the amounts still hold the shares: they go only on OK.
    {
        ApportionRun run(Project(), m_item->ID());
        EXPECT_EQ(Percents(run), (std::vector{14.286, 28.571, 57.143}));
        // Setting the basis works the rows out again from the present amounts: 11,430 of 80,000 is
        // 14.2875 %, shown as 14.288. Without the third leaf it is 11,430 of 34,290, or 33.333 %.
        // This run is never confirmed, so none of it is stored.
        run.SetBasis(ApportionBasis::BillAmount);
        EXPECT_EQ(Percents(run), (std::vector{14.288, 28.575, 57.138}));
        run.SetSelected(Leaf(2), false);
        EXPECT_EQ(Percents(run), (std::vector{33.333, 66.667}));
    }

    {
        // The block closes the undo step before anything is checked, so that the Undo below takes
        // back the whole cancellation.
        const UndoStep step(Project().OpManager(), u"取消分摊"_s);
        FT().CancelFT(m_item->ID());
    }
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 10000_yuan);
    EXPECT_EQ(Leaf(2).GetTotalPriceValue(), 40000_yuan);
    EXPECT_FALSE(m_item->AlreadyFT());
    Undo();
    EXPECT_EQ(Leaf(2).GetTotalPriceValue(), 45710_yuan);
}

// The shares by amount are worked out as they are asked for; a typed one stands until the rows are worked out again,
// and turning to the own percentages keeps what the rows showed.
TEST_F(ApportionDialog, AmountSharesStayWhenTypedOverAndWhenTheBasisTurnsCustom)
{
    ApportionRun run(Project(), m_item->ID());
    run.SetSelected(Leaf(0), true);
    run.SetSelected(Leaf(2), true);
    EXPECT_EQ(Percents(run), (std::vector{20.0, 80.0})); // 10,000 and 40,000 of 50,000
    EXPECT_TRUE(run.SetPercent(0, u"30"_s));
    // The other row is not adjusted to match, so the sum may leave 100.
    EXPECT_EQ(Percents(run), (std::vector{30.0, 80.0}));
    run.SetBasis(ApportionBasis::Custom);
    EXPECT_EQ(Percents(run), (std::vector{30.0, 80.0}));
    // Choosing the basis by amount again discards the typed 30.
    run.SetBasis(ApportionBasis::BillAmount);
    EXPECT_EQ(Percents(run), (std::vector{20.0, 80.0}));
    EXPECT_EQ(run.StatusText(), u"%1:20%; %2:80%"_s.arg(m_leaves[0]).arg(m_leaves[2]));
}

TEST_F(ApportionDialog, CustomPercentagesMayBeNegative)
{
    ApportionRun run(Project(), m_item->ID());
    run.SetBasis(ApportionBasis::Custom);
    run.SetSelected(Leaf(0), true);
    run.SetSelected(Leaf(1), true);
    // Under the custom basis a newly ticked row starts at 0.
    EXPECT_EQ(Percents(run), (std::vector{0.0, 0.0}));
    // Text that is no number is refused, and the row can still be typed over.
    EXPECT_FALSE(run.SetPercent(0, u"1.2.3"_s));
    EXPECT_TRUE(run.SetPercent(0, u"-10"_s));
    const QString status = run.Confirm();
    // The row left at 0 does not get into the status.
    EXPECT_EQ(status, u"%1:-10%"_s.arg(m_leaves[0]));
    // −10 % of 2 units is −0.2 units, and at 5,000 each that takes 1,000 off the 10,000.
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 9000_yuan);
    EXPECT_EQ(Leaf(1).GetTotalPriceValue(), 20000_yuan);

    // With nothing left to share, OK takes the earlier shares back.
    ApportionRun again(Project(), m_item->ID());
    again.SetBasis(ApportionBasis::ConcreteQuantity);
    EXPECT_EQ(Percents(again), (std::vector{0.0}));
    EXPECT_EQ(again.Confirm(), QString());
    EXPECT_FALSE(m_item->AlreadyFT());
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 10000_yuan);
}

// 1.5 units at 6,666.67 (10,000 / 1.5): a third of it is 1.5 × 0.333 = 0.4995 units, 3,330.0017 yuan. The share is an
// item like any other, so the calculation prices it at the quantity digits: 0.500 units, 3,333.335, 3,333 to the yuan.
// The detail row keeps the amount that was shared.
TEST_F(ApportionDialog, AThirdOfAnOddQuantityIsPricedAtTheQuantityDigits)
{
    m_item->SetQuantity(1.5);
    FT().CalcFTBill(*m_item);
    ASSERT_EQ(m_item->UnitPrice(), 6666.67);
    // Returns nothing, as ASSERT_TRUE needs a function without a return value. On the second call
    // the run opens on the status that the first one stored.
    const auto shareAThird = [this] {
        ApportionRun run(Project(), m_item->ID());
        run.SetBasis(ApportionBasis::Custom);
        run.SetSelected(Leaf(0), true);
        ASSERT_TRUE(run.SetPercent(0, u"33.333"_s));
        EXPECT_EQ(run.Confirm(), u"%1:33.333%"_s.arg(m_leaves[0]));
    };
    // Quantity and amount of the share.
    const auto share = [this] {
        for (const TKvRationRecord& row : Rations().ListBillRations(m_leaves[0])) {
            if (row.FTBillsItemID() == m_item->ID())
                return std::pair{row.Quantity(), row.BuildingFee()};
        }
        return std::pair{0.0, Currency{}};
    };
    // Fetches the record on every call, so that a check after sharing again does not read an old
    // one.
    const auto detail = [this]() -> const TKvFTDetailRecord& { return *FT().lmvFTDetail().GetRecord(0); };

    // Without real-time calculation Confirm writes the raw share, and the leaf's total stays as it
    // was.
    Project().SetRealTimeCalc(false);
    shareAThird();
    EXPECT_EQ(share(), std::pair(0.4995, Currency::Parse(u"3330.0017")));
    EXPECT_EQ(detail().FTSum(), 3330);
    EXPECT_EQ(detail().FTRate(), 0.333);
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 10000_yuan); // until the user calculates
    Calculate();
    EXPECT_EQ(share(), std::pair(0.5, 3333_yuan));
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 13333_yuan);

    Project().SetRealTimeCalc(true);
    shareAThird();
    EXPECT_EQ(share(), std::pair(0.5, 3333_yuan));
    EXPECT_EQ(Leaf(0).GetTotalPriceValue(), 13333_yuan);
    EXPECT_EQ(detail().FTSum(), 3330);
    // Sharing a second time does not count the earlier share: the old sum is 10,000 again, not
    // 13,333.
    EXPECT_EQ(detail().OldSum(), 10000);
    EXPECT_EQ(detail().NewSum(), 13330);
    // NewSum adds the shared 3,330, while TotalSum has the share as it was priced, 3,333.
    EXPECT_EQ(detail().TotalSum(), 13333);
}

TEST_F(ApportionDialog, DamagedStatusKeepsWhatReads)
{
    // Four entries, of which only the third can be used: the first has an unreadable percentage,
    // the second an unreadable ID, and the last names a bill that does not exist.
    m_item->SetAccepter(u"%1:abc%; x:5%; %2:60%; 99999:10%"_s.arg(m_leaves[0]).arg(m_leaves[1]));
    m_item->SetFTMode(7);
    ApportionRun run(Project(), m_item->ID());
    // An unknown mode falls back to the bill amounts. The stored 60 is kept all the same; worked
    // out by amount, a single row would have 100 %.
    EXPECT_EQ(run.Basis(), ApportionBasis::BillAmount);
    ASSERT_EQ(run.Accepters().size(), 1u);
    EXPECT_EQ(run.Accepters()[0].billId, m_leaves[1]);
    EXPECT_EQ(run.PercentOf(run.Accepters()[0]), 60);
    EXPECT_TRUE(run.IsSelected(Leaf(1)));
    EXPECT_FALSE(run.IsSelected(Leaf(0)));
}

TEST_F(ApportionDialog, FormulaBillsAndLaterTopBillsTakeNoTick)
{
    TKvBillsItem& parent = *Leaf(0).Parent();
    // Marks the second leaf as a bill whose figures come from a formula.
    Leaf(1).Record().SetCalcFlag(1);
    TKvBillsItem* summary = Project().BillsTree().FirstNode()->NextSibling();
    ASSERT_NE(summary, nullptr);

    ApportionRun run(Project(), m_item->ID());
    EXPECT_TRUE(run.IsLocked(Leaf(1)));
    EXPECT_FALSE(run.CanSelect(Leaf(1)));
    EXPECT_FALSE(run.CanSelect(*summary));
    // Ticking a bill that cannot be selected is ignored without an error.
    run.SetSelected(*summary, true);
    EXPECT_FALSE(run.IsSelected(*summary));

    run.SetSelected(parent, true);
    // Ticking the parent passes over the formula bill, leaving the first and the third leaf.
    ASSERT_EQ(run.Accepters().size(), 2u);
    EXPECT_EQ(run.Accepters()[1].billId, m_leaves[2]);
    EXPECT_EQ(run.CodeOf(run.Accepters()[1]), Project().BillsData().GetBillFullCode(m_leaves[2]));
    // Takes the row's position in the list, not a bill ID.
    run.RemoveAccepter(0);
    EXPECT_EQ(run.Accepters().size(), 1u);
}

TEST_F(ApportionDialog, PriceFormulasAndLockedFixedBillsTakeNoTickFromTheirParent)
{
    TKvBillsItem& parent = AddBill({.code = u"101-1"_s});
    // The one child without formula or lock, there to show that the parent's tick does reach its
    // children.
    const int plain = AddBill({.code = u"a"_s, .quantity = u"1"_s, .parentId = parent.ID()}).ID();
    // Formulas alone, as an older file may hold them, without the bill's CalcFlag.
    const int amountFormula = AddBill({.code = u"b"_s, .parentId = parent.ID()}).ID();
    Project().ExprsData().SetExpr(AmountFormulaKey(amountFormula), u"2+3"_s, 5);
    const int priceFormula = AddBill({.code = u"c"_s, .parentId = parent.ID()}).ID();
    Project().ExprsData().SetExpr({ExprOwner::Bill, ExprKind::UnitPrice, priceFormula}, u"2+3"_s, 5);
    TKvBillsItem& locked = AddBill({.code = u"d"_s, .parentId = parent.ID()});
    locked.Record().SetLocked(true);

    std::vector<int> ticked;
    const auto tickParent = [&] {
        // A new run each time, so that the second call is made under the changed project property.
        ApportionRun run(Project(), m_item->ID());
        run.SetSelected(parent, true);
        ticked.clear();
        for (const AcceptingBill& row : run.Accepters())
            ticked.push_back(row.billId);
    };
    // Locked bills are only held in a fixed-bills file.
    tickParent();
    EXPECT_EQ(ticked, (std::vector{plain, locked.ID()}));
    // From here on the lock counts, and the locked bill drops out of the rows.
    Project().Property().SetStaticBills(1);
    tickParent();
    EXPECT_EQ(ticked, (std::vector{plain}));
    EXPECT_TRUE(ApportionRun(Project(), m_item->ID()).IsLocked(Bill(amountFormula)));
    EXPECT_TRUE(ApportionRun(Project(), m_item->ID()).IsLocked(Bill(priceFormula)));
}

// Rows follow the tree, not the order in which the bills were made, and each code is made from those above it.
TEST_F(ApportionDialog, RowsComeInTreeOrderWithTheirFullCodes)
{
    Leaf(0).Parent()->Record().SetCode(u"101"_s);
    TKvBillsItem& parent = AddBill({.code = u"101-1"_s});
    TKvBillsItem& a = AddBill({.code = u"a"_s, .quantity = u"1"_s, .parentId = parent.ID()});
    TKvBillsItem& b = AddBill({.code = u"b"_s, .quantity = u"1"_s, .parentId = parent.ID()});
    // Blanks and the leading hyphen must not show in the full code, which is expected to end in
    // "-1-b".
    b.Record().SetCode(u" -b "_s);
    // The last argument puts the new bill before a, so the bill made last comes first in the tree.
    TKvBillsItem& c = *Project().BillsTree().AddItemWithID(Project().BillsData().NewBillID(), parent.ID(), a.ID());
    c.Record().SetCode(u"c"_s);
    c.Record().SetName(u"丙"_s);
    c.Record().SetQuantity(1);
    AddItem(a.ID(), 10000_yuan);
    AddItem(b.ID(), 25000_yuan);
    AddItem(c.ID(), 5000_yuan);

    ApportionRun run(Project(), m_item->ID());
    run.SetSelected(parent, true);
    const auto rows = [&run] {
        QStringList texts;
        for (const AcceptingBill& row : run.Accepters())
            texts << u"%1 %2 %3"_s.arg(row.treeRow).arg(run.CodeOf(row)).arg(run.PercentOf(row));
        return texts.join(u", "_s);
    };
    const int first = parent.FlatIndex() + 1;
    // 5,000, 10,000 and 25,000 of 40,000.
    EXPECT_EQ(rows(), u"%1 101-1-c 12.5, %2 101-1-a 25, %3 101-1-b 62.5"_s.arg(first).arg(first + 1).arg(first + 2));
    EXPECT_EQ(run.Accepters()[0].billId, c.ID());
    EXPECT_EQ(run.NameOf(run.Accepters()[0]), u"丙"_s);

    // A tick elsewhere keeps these, and the percentages are taken over all rows.
    run.SetSelected(Leaf(2), true);
    EXPECT_EQ(rows(), u"%1 101-40000 50, %2 101-1-c 6.25, %3 101-1-a 12.5, %4 101-1-b 31.25"_s.arg(Leaf(2).FlatIndex())
                          .arg(first)
                          .arg(first + 1)
                          .arg(first + 2));
    // Taking the tick from the parent removes its three rows, and the one that is left takes
    // everything.
    run.SetSelected(parent, false);
    EXPECT_EQ(rows(), u"%1 101-40000 100"_s.arg(Leaf(2).FlatIndex()));
}

// Rows of a stored status are ticked, so a later tick lists them again in their place.
TEST_F(ApportionDialog, StoredRowsStayTickedBesideNewOnes)
{
    // Writes the status directly, as if an earlier run had stored it.
    m_item->SetAccepter(u"%1:70%"_s.arg(m_leaves[2]));
    m_item->SetFTMode(static_cast<int>(ApportionBasis::Custom));
    ApportionRun run(Project(), m_item->ID());
    // A tick builds the list anew from the ticked bills; a stored row that was not ticked would be
    // lost at this point.
    run.SetSelected(Leaf(0), true);
    ASSERT_EQ(run.Accepters().size(), 2u);
    EXPECT_EQ(run.Accepters()[0].billId, m_leaves[0]);
    EXPECT_EQ(run.Accepters()[1].billId, m_leaves[2]);
    run.SetBasis(ApportionBasis::BillAmount);
    // Changing the basis replaces the stored 70 with the third leaf's part by amount, 40,000 of
    // 50,000.
    EXPECT_EQ(Percents(run), (std::vector{20.0, 80.0}));
}

} // namespace
} // namespace kovalt
