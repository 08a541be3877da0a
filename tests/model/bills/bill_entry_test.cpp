/*
 * Checks what happens when a value is typed or pasted into a cell of a bill: which entries are
 * taken, which are refused and with what message, and which other figures move with them. Expected
 * messages are registered before the entry that raises them. Most tests then compare the grand
 * total, so a wrong quantity, price or roll-up shows in one number, while cell texts show whether
 * an expression was kept. Tests that save and reopen go back to their bills by ID.
 */
#include "bills_fixture.h"
#include "foundation/settings/config_info.h"
#include "model/bills/page/sheet_paste.h"

namespace kovalt {
namespace {

TEST_F(Bid, ExpressionsPriceABillAndComeBackForEditing)
{
    // The quantity expression gives 100 and the price is rounded to 12.35, so the total is 1235.
    const int id = AddBill({.quantity = u"12.5*8"_s, .unitPrice = u"12.345"_s}).ID();
    EXPECT_EQ(Bill(id).Record().Quantity(), 100);
    EXPECT_EQ(Bill(id).Record().UnitPrice(), 12.35_yuan);
    EXPECT_EQ(GrandTotal(), 1235_yuan);

    SaveAndReopen();
    EXPECT_EQ(CellText(id, u"Quantity"), u"12.5*8"_s);
    EXPECT_EQ(CellText(id, u"TotalPrice", TextPurpose::Display), u"1,235"_s);
    EXPECT_EQ(Bill(id).Record().Flag(), 1);
    // The typed number equals the value of 12.5*8, so only the cell text can show that the
    // expression is gone.
    Type(Bill(id), u"Quantity", u"100"_s);
    EXPECT_FALSE(CellText(id, u"Quantity").contains(u'*'));
}

TEST_F(Bid, RefusedEntriesChangeNothing)
{
    TKvBillsItem& bill = AddBill({.quantity = u"12.5*8"_s, .unitPrice = u"12+0.35"_s});
    // The same broken text meets two different rules: price and quantity reject it as an
    // expression, but the amount is refused earlier because the unit price holds an expression,
    // whatever is typed.
    const std::pair<QStringView, QString> refusals[] = {{u"UnitPrice", u"输入的计算式不正确！"_s},
                                                        {u"Quantity", u"输入的计算式不正确！"_s},
                                                        {u"TotalPrice", u"该项目有单价计算式，不能直接修改金额。"_s}};
    for (const auto& [field, message] : refusals) {
        ExpectError(message);
        Type(bill, field, u"1+"_s);
    }
    ExpectHint(u"不能输入计算式，请直接输入数值。"_s);
    Type(bill, u"StandardPrice", u"3*4"_s);
    // The amount of a chapter is the sum of its bills, so this entry has no effect. No message is
    // registered for it.
    Type(Bill(Chapter(1)), u"TotalPrice", u"7"_s);

    // Calculating first shows that no refused value was stored: 100 × 12.35 is still 1235.
    Calculate();
    EXPECT_EQ(GrandTotal(), 1235_yuan);
    EXPECT_EQ(CellText(bill.ID(), u"Quantity"), u"12.5*8"_s);
    EXPECT_EQ(CellText(bill.ID(), u"UnitPrice"), u"12+0.35"_s);
}

TEST_F(Bid, TypedAmountsGetAQuantityAndCanBeCleared)
{
    // An amount without a quantity is given the quantity 1, so the unit price equals the amount,
    // 36.
    TKvBillsItem& bill = AddBill({.amount = u"12*3"_s});
    EXPECT_EQ(bill.Record().Quantity(), 1);
    EXPECT_EQ(bill.Record().MemoStr(), u"12*3"_s);
    EXPECT_EQ(bill.Record().UnitPrice(), 36_yuan);

    ExpectError(u"请检查是否忘了在计算式前面输入等于号="_s);
    // Without a leading equals sign this is not read as a formula. The text is kept as the last
    // invalid expression, and the old amount stays.
    Type(bill, u"TotalPrice", u"F3*2"_s);
    EXPECT_EQ(Project().BillsModule().LastInvalidExpression(), u"F3*2"_s);
    ExpectError(u"该项目有金额计算式，不能直接修改单价。"_s);
    Type(bill, u"UnitPrice", u"5"_s);
    EXPECT_EQ(CellText(bill.ID(), u"TotalPrice"), u"12*3"_s);

    // A plain number replaces the expression 12*3, which lifts the ban on changing the other
    // figures.
    Type(bill, u"TotalPrice", u"123456789"_s);
    EXPECT_EQ(GrandTotal(), 123456789_yuan);
    Type(bill, u"Quantity", u"0"_s);
    EXPECT_EQ(GrandTotal(), 0_yuan) << "the total follows the unit price";
    Type(bill, u"TotalPrice", u"50"_s);
    Type(bill, u"TotalPrice", {});
    EXPECT_EQ(GrandTotal(), 0_yuan);
}

TEST_F(Bid, MarksPassToDescendantsAndALockHolds)
{
    TKvBillsItem& bill = AddBill({.name = u"挖土方"_s, .quantity = u"5"_s});
    TKvBillsItem& works = Bill(FixedBill::Chapters);
    // This mark is passed down from the chapters to the bill before the lock is set.
    Type(works, u"IsCreatePriceAnalysis", u"False"_s);
    Type(works, u"Locked", u"True"_s);
    // Under the lock of an ancestor, marks, name and quantity are refused, while unit price and
    // interim type can still be entered. The total shows both: the old quantity 5 times the new
    // price 2 is 10, where an accepted 6 would give 12. The price is typed with a full-width space
    // in front and a plain one behind, and both are ignored.
    Type(*bill.Parent(), u"IsSpecialInterim", u"True"_s);
    Type(bill, u"Name", u"挖石方"_s);
    Type(bill, u"Quantity", u"6"_s);
    Type(bill, u"UnitPrice", u"　2 "_s);
    Type(bill, u"InterimType", u"工程设备"_s);

    EXPECT_FALSE(bill.Record().IsCreatePriceAnalysis());
    EXPECT_FALSE(bill.Parent()->Record().IsSpecialInterim());
    EXPECT_EQ(bill.GetName(), u"挖土方"_s);
    EXPECT_EQ(GrandTotal(), 10_yuan);
    EXPECT_EQ(bill.Record().InterimType(), 2);
    EXPECT_EQ(CellText(bill.ID(), u"InterimType", TextPurpose::Display), u"工程设备"_s);
}

TEST_F(Bid, RoadLengthIsOfferedToAllBillsOfThatUnit)
{
    TKvBillsItem& first = AddBill({.units = u"公路公里"_s, .unitPrice = u"100"_s});
    AddBill({.units = u"公路公里"_s, .unitPrice = u"10"_s});
    AddBill({.units = u"km"_s, .quantity = u"1"_s, .unitPrice = u"1"_s});
    ExpectQuestion(u"是否将所有单位等于\"公路公里\"的项目的工程量都设为该值?"_s, Answer::Ok);
    Type(first, u"Quantity", u"2.5"_s);
    // 2.5 × 100 + 2.5 × 10 + 1 = 276: the bill in km keeps its quantity. One undo takes back both
    // road quantities, which leaves 1.
    EXPECT_EQ(GrandTotal(), 276_yuan);
    Undo();
    EXPECT_EQ(GrandTotal(), 1_yuan);
}

TEST_F(Bid, PastedRoadLengthPricesAllBillsOfThatUnit)
{
    TKvBillsItem& first = AddBill({.units = u"公路公里"_s, .unitPrice = u"100"_s});
    AddBill({.units = u"公路公里"_s, .unitPrice = u"10"_s});
    ExpectQuestion(u"是否将所有单位等于"_s, Answer::Ok);
    // A pasted quantity raises the same question as a typed one and also reaches the second bill,
    // which lies outside the pasted row: 250 + 25 = 275.
    PasteBillSheet(Project(), {.fields = {u"Quantity"_s}, .rows = {{u"2.5"_s}}, .firstRow = first.FlatIndex()},
                   {PastePosition::TextOnly});
    EXPECT_EQ(GrandTotal(), 275_yuan);
}

TEST_F(Bid, SummaryBillsAndTheTenderSide)
{
    AddBill({.quantity = u"10"_s, .unitPrice = u"100"_s});
    Type(AddBill({.amount = u"300"_s}), u"IsSpecialInterim", u"True"_s);
    AddBill({.quantity = u"4"_s, .unitPrice = u"5"_s, .parentId = FixedBill::DayWorkLabour});
    Type(Bill(FixedBill::ProvisionalSum), u"TotalPrice", u"={各章清单合计}*0.1"_s);

    Bills().CalculateAll(Side::Tender);
    // The chapters come to 1000 + 300 = 1300. Row 2 picks out the marked 300 and row 3 is the
    // rest, so neither is added again. The provisional sum is a tenth of 1300, and the grand total
    // is 1300 + 20 + 130 = 1450.
    const std::pair<int, Currency> totals[] = {{1, 1300_yuan}, {2, 300_yuan}, {3, 1000_yuan},
                                               {4, 20_yuan},   {8, 130_yuan}, {9, 1450_yuan}};
    for (const auto& [id, total] : totals) {
        EXPECT_EQ(Total(id), total) << id;
        EXPECT_EQ(Bill(id).GetTotalPriceValue(Side::Tender), total) << id;
    }
}

// Working everything out again after an undo finds the figures that are there: no change, so the undone step can
// still be redone. The grand total of a bid keeps its own price cells at 0, as a whole calculation first wrote them.
TEST_F(ModelFixture, AWholeCalculationThatChangesNoFigureKeepsWhatCouldBeRedone)
{
    for (const ProjectType type : {ProjectType::Bills, ProjectType::Budget}) {
        NewProject(type, u"标段%1"_s.arg(static_cast<int>(type)));
        TKvBillsItem& bill = AddBill({.quantity = u"2"_s, .unitPrice = u"100"_s});
        Calculate();
        const Currency before = GrandTotal();
        Type(bill, u"Quantity", u"3"_s);
        const Currency after = GrandTotal();
        Undo();

        // Had this calculation recorded a change, the step undone above would no longer be there
        // to redo.
        Project().BillsData().CalculateAll();
        EXPECT_EQ(GrandTotal(), before);
        ASSERT_EQ(Project().OpManager().RedoCount(), 1) << static_cast<int>(type);
        Redo();
        EXPECT_EQ(GrandTotal(), after);
    }

    NewProject(ProjectType::Bills, u"新标段"_s);
    AddBill({.quantity = u"2"_s, .unitPrice = u"100"_s});
    Project().BillsData().CalculateAll();
    const TKvBillsRecord& grandTotal = Bill(FixedBill::GrandTotal).Record();
    EXPECT_EQ(grandTotal.TotalPrice(), 200_yuan);
    // A stored 0 and an empty cell differ here, so the test asks for null instead of comparing
    // values.
    EXPECT_FALSE(grandTotal.IsNull(TKvBillsRecord::Col::UnitPrice));
    EXPECT_FALSE(grandTotal.IsNull(TKvBillsRecord::Col::RationTotalPrice));
}

TEST_F(Bid, LimitsLieAroundTheStandardPrice)
{
    TKvBillsItem& bill = AddBill({.quantity = u"1"_s, .unitPrice = u"105"_s});
    Type(bill, u"StandardPrice", u"100"_s);
    EXPECT_EQ(CellText(bill.ID(), u"CapsPrice", TextPurpose::Display), u"105"_s);
    EXPECT_EQ(CellText(bill.ID(), u"LowerPrice", TextPurpose::Display), u"95"_s);
    // The limits lie 5 % either side of 100. The upper limit itself is still allowed, and a
    // hundredth beyond either limit counts as a violation. The check reads the state left by the
    // tender calculation, which therefore runs after each new price.
    for (const auto& [price, violates] : {std::pair{u"105"_s, false}, {u"105.01"_s, true}, {u"94.99"_s, true}}) {
        Type(bill, u"UnitPrice", price);
        Bills().CalculateAll(Side::Tender);
        EXPECT_EQ(Bills().HasLimitViolation(), violates);
    }
}

TEST_F(Bid, ChildrenFollowTheCodeOfTheirParent)
{
    GetConfigInfo().SetAutoChildrenCode(true);
    TKvBillsItem& parent = AddBill({.code = u"202"_s});
    const TKvBillsItem& child = AddBill({.code = u"202-1"_s, .parentId = parent.ID()});
    // Only the parent's part of the child's code changes. The child's own part, 1, stays.
    Type(parent, u"Code", u"203"_s);
    EXPECT_EQ(child.GetCode(), u"203-1"_s);
    EXPECT_EQ(child.Record().CodeID(), u"1"_s);
}

TEST_F(Budget, AnIndicatorPricesTheDesignQuantity)
{
    TKvBillsItem& bill = AddBill({.unitPrice = u"12.344"_s});
    const int id = bill.ID();
    ExpectHint(u"不能输入计算式"_s);
    Type(bill, u"DesignPrice", u"3*4"_s);
    SaveAndReopen();
    Calculate();
    // The design quantity also becomes the quantity of the bill. The price is rounded before it is
    // multiplied: 200 × 12.34 = 2468, whereas 12.344 would give 2468.8.
    Type(Bill(id), u"DesignQuantity", u"200"_s);
    Calculate();
    EXPECT_EQ(Total(id), 2468_yuan);

    SaveAndReopen();
    const TKvBillsRecord& stored = Bill(id).Record();
    EXPECT_EQ(stored.Quantity(), 200);
    EXPECT_EQ(stored.UnitPrice(), 12.34_yuan);
    EXPECT_EQ(stored.Flag(), 2);
    EXPECT_EQ(stored.ChapterID(), id);
}

// Without real-time calculation as well: 73333.33 × 1.5 = 109999.995, which the whole-yuan amount rounds to 110000.
TEST_F(Budget, ATypedIndicatorPricesTheBillAtOnce)
{
    TKvBillsItem& bill = AddBill({.quantity = u"1.5"_s, .amount = u"120000"_s});
    const int works = bill.ParentID();
    const Currency before = Total(works);
    Type(bill, u"DesignPrice", u"73333.33"_s);
    EXPECT_EQ(Total(bill.ID()), 110000_yuan);
    // The parent is already lower by 120000 − 110000 before the test calls Calculate().
    EXPECT_EQ(Total(works), before - 10000_yuan);
    EXPECT_EQ(bill.Record().DesignPrice(), 73333.33);

    Calculate();
    EXPECT_EQ(Total(bill.ID()), 110000_yuan) << "the calculation comes to the same";
}

} // namespace
} // namespace kovalt
