/*
 * Checks what a user may do to bills on the page: which cells accept typing, when an amount keeps
 * its formula, and how clearing, pasting, templates and summed resources act. The tests on
 * PricedBills first apply a ration, whose amounts follow the quantity of the bill it prices.
 * Questions, hints and file dialogs are announced before the call that raises them, because the
 * call needs the answer while it runs. Results are checked against worked figures, or against a
 * second way to the same state.
 */
#include "model/bills/bills_fixture.h"
#include "model/bills/page/bill_entry.h"
#include "model/bills/page/bill_operations.h"
#include "model/bills/page/bill_resources.h"
#include "model/bills/page/price_elements.h"
#include "model/bills/page/sheet_paste.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

using PricedBills = BillsFixture<RationProject>;

// A parent refuses its quantity until the project allows editing parents, while its name stays
// open. Static bills close the code of a leaf but not its unit price; the lock closes that as
// well.
TEST_F(Bid, ParentsAndFixedBillsRefuseTheirCells)
{
    TKvBillsItem& leaf = AddBill({.code = u"101"_s});
    EXPECT_FALSE(MayEditBillCell(*leaf.Parent(), u"Quantity"));
    EXPECT_TRUE(MayEditBillCell(*leaf.Parent(), u"Name"));
    Project().Property().SetAllowEditParent(true);
    EXPECT_TRUE(MayEditBillCell(*leaf.Parent(), u"Quantity"));

    Project().Property().SetStaticBills(1);
    EXPECT_FALSE(MayEditBillCell(leaf, u"Code"));
    EXPECT_TRUE(MayEditBillCell(leaf, u"UnitPrice"));
    leaf.Record().SetLocked(true);
    EXPECT_FALSE(MayEditBillCell(leaf, u"UnitPrice"));
}

TEST_F(Bid, OnlyAnAmountWithAReferenceStaysAFormula)
{
    TKvBillsItem& bill = AddBill({.code = u"101"_s});
    // The amount holds no reference, so just its result, 3.5 × 3200 = 11200, is kept. The one
    // below refers to the chapters' total and adds 11200 × 0.02 = 224.
    EnterBillText(bill, u"TotalPrice", u"金额 (F)"_s, u"=3.5*3200"_s);
    EXPECT_FALSE(bill.HasFormula());
    EXPECT_EQ(GrandTotal(), 11200_yuan);

    EnterBillText(Bill(FixedBill::ProvisionalSum), u"TotalPrice", u"金额 (F)"_s, u"={各章清单合计}*0.02"_s);
    EXPECT_EQ(GrandTotal(), 11424_yuan);
}

TEST_F(Bid, PriceOnTheLimitIsWithinIt)
{
    TKvBillsItem& bill = AddBill({.code = u"101"_s, .quantity = u"1"_s});
    bill.Record().SetLimitedPrice(100);
    // A limit of 100 with a tolerance of 0.1 gives the range 90 to 110, both ends included.
    for (const auto& [price, strays] :
         {std::pair{u"89.99"_s, true}, {u"90"_s, false}, {u"110"_s, false}, {u"110.01"_s, true}}) {
        Type(bill, u"UnitPrice", price);
        EXPECT_EQ(StraysFromReferencePrice(bill, 0.1), strays) << price.toStdString();
    }
}

TEST_F(PricedBills, ClearingQuantitiesAsksAndCanBeUndone)
{
    ApplyRation();
    for (const QuantityKind kind : {QuantityKind::Bill, QuantityKind::Ration}) {
        const Currency total = GrandTotal();
        // Cancel is tried first, while there is still something to clear, and must leave the total
        // alone.
        ExpectQuestion(u"确定清空所有工程量？"_s, Answer::Cancel);
        ClearAllQuantities(Project(), kind);
        EXPECT_EQ(GrandTotal(), total);
        ExpectQuestion(u"确定清空所有工程量？"_s, Answer::Ok);
        ClearAllQuantities(Project(), kind);
        EXPECT_EQ(kind == QuantityKind::Bill ? Earthwork().Record().Quantity() : GrandTotal().ToDouble(), 0);
        Undo();
        EXPECT_EQ(GrandTotal(), total);
        EXPECT_EQ(Earthwork().Record().Quantity(), 1000);
    }
}

TEST_F(PricedBills, CalculatingAChapterReachesItsRations)
{
    ApplyRation();
    Project().SetRealTimeCalc(false);
    Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 500_yuan);
    // The price belongs to a ration of the bill below, so calculating the chapter has to descend
    // to it.
    Earthwork().Parent()->MakeCurrent();
    CalculateCurrentBill(Project());
    const Currency total = GrandTotal();
    EXPECT_GT(total, 266690_yuan); // 300 t at 100 more, and their tax
    // A full calculation must find nothing left to change.
    Calculate();
    EXPECT_EQ(GrandTotal(), total);
}

TEST_F(PricedBills, PastedQuantityReachesTheRationsAndNoChildGoesBelowThem)
{
    ApplyRation();
    PasteBillSheet(Project(), {{u"Quantity"_s}, {{u"2000"_s}}, Earthwork().FlatIndex()}, {});
    const Currency total = GrandTotal();
    // Typing has to start from the same state as the paste did, or the two totals could not be
    // compared.
    Undo();
    Type(Earthwork(), u"Quantity", u"2000"_s);
    EXPECT_EQ(total, GrandTotal());

    ExpectHint(u"该清单下套有定额，不允许插入子项。"_s);
    PasteBillSheet(Project(), {{u"Code"_s}, {{u"-a"_s}}}, {PastePosition::Child});
    EXPECT_TRUE(Earthwork().IsLeaf());
}

TEST_F(PricedBills, TemplateHoldsTheRationCodes)
{
    ApplyRation();
    const QString path = GetAppPath() + u"土方.txt"_s;
    // The existing file brings up the question about overwriting, and its old content must be gone
    // afterwards.
    ReplaceFile(path, "old");
    ExpectFileDialog(path);
    ExpectQuestion(u"分项模板已经存在, 是否覆盖: 土方.txt"_s, Answer::Ok);
    SaveCurrentBillAsTemplate(Project());
    EXPECT_EQ(ReadTextFile(path).trimmed(), u"1-1-1-1"_s);
}

TEST_F(PricedBills, ResourcesAndFeesAreSummedOverTheBranch)
{
    ApplyRation(); // 100 × (2 labour, 3 cement, 0.5 bulldozer, base price 1600)
    const TKvBillsItem& other = AddBill({.code = u"203-2"_s, .units = u"m3"_s, .quantity = u"500"_s});
    BillResources resources(Project());
    PriceElements elements;
    elements.Gather(&other);
    EXPECT_EQ(elements.View().RecordCount(), 0);
    ApplyRation(u"1-1-1-2"_s); // 5 × 20 labour

    const auto amounts = [&](const TKvBillsItem* bill) {
        resources.Gather(bill);
        QStringList rows;
        for (const BillResourceRecord& row : resources.View().Records())
            rows << u"%1:%2"_s.arg(row.Code()).arg(row.Amount());
        return rows.join(u' ');
    };
    EXPECT_EQ(amounts(&other), u"1001001:100"_s);
    // Labour is 100 × 2 from the first bill and 5 × 20 from the second. The rest comes from the
    // first bill alone: 100 × 3, 100 × 0.5 and 100 × 1600.
    EXPECT_EQ(amounts(other.Parent()), u"1001001:300 5509001:300 8001002:50 9999001:160000"_s);

    const auto fee = [&](QStringView name) {
        elements.Gather(&Bill(FixedBill::Chapters));
        return elements.View().GetRecord(0)->ValueByName(name).GetAsCurrency();
    };
    EXPECT_EQ(fee(u"LabourFee"), 36000_yuan);
    EXPECT_EQ(fee(u"DirectFee"), 197000_yuan); // + 300 × 400 + 50 × 820

    // Row 0 is the labour of the bill gathered last, here the parent, so no other gather of the
    // resources may come between. The new price raises the fee to 300 × 130 = 39000.
    resources.View().SetCellText(0, BillResourceRecord::Col::BudgetPrice, u"130"_s);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"修改分项工料机“人工”单价为130.00"_s);
    EXPECT_EQ(Project().Property().GetString(kLabourPriceProperty), u"130"_s);
    EXPECT_EQ(fee(u"LabourFee"), 39000_yuan);
    EXPECT_EQ(amounts(nullptr), QString());
}

} // namespace
} // namespace kovalt
