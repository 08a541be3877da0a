/*
 * Follows the quantity of a ration from the typed text to the stored number and back to the text
 * shown on editing. Entries are in the natural unit and are divided by the size of the ration's
 * unit, so 1000 typed for a ration counted in tens is stored as 100. QDL stands for the bill's
 * quantity, and changing the bill evaluates such rows again. Rows marked with IsGatherQ turn the
 * direction round and supply the bill's quantity themselves.
 */
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/ration_fixture.h"
#include "model/rations/quantities.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class RationQuantities : public RationProject
{
protected:
    // The row must be in the current view, since its cell is found by its position there.
    QString EditText(const TKvRationRecord& row)
    {
        TKvRationData::View& view = Rations().lmvRations();
        return view.GetCellEditText(view.IndexOf(&row), view.FindColumn(u"Quantity")->Index());
    }
};

TEST(QuantityExpression, BillQuantityKeepsItsSignAndSize)
{
    // Pasting -3 into the text would make -3^2 come out as -9, so the value has to enter as a
    // signed whole. The tiny quantity must likewise not be rounded first, or the product would be
    // 0 and not 2. A faulty expression yields 0.
    EXPECT_EQ(TKvRationData::EvalQuantityExpr(u"qdl^2"_s, 3, -3), 9);
    EXPECT_EQ(TKvRationData::EvalQuantityExpr(u"10-QDL*2"_s, 3, -3), 16);
    EXPECT_EQ(TKvRationData::EvalQuantityExpr(u"（QDL）*1000000"_s, 3, 0.000002), 2);
    EXPECT_EQ(TKvRationData::EvalQuantityExpr(u"QDL+"_s, 3, 5), 0);
}

TEST_F(RationQuantities, EntriesAreInNaturalUnitsAndFollowTheBill)
{
    struct Case
    {
        QString entry;
        double quantity;
        QString shown;
        double afterDoubling;
        QString shownAfter;
    };
    TKvRationRecord& ration = ApplyRation();
    // A plain number or product scales when the bill doubles, and its text becomes the new value:
    // 20*5 turns into 200. An expression with QDL keeps its text, trimmed and in capitals, and
    // gives (2000 + 50) / 10 = 205. An empty entry counts as 0.
    for (const Case& c : {Case{u"15"_s, 1.5, u"15"_s, 3, u"30"_s}, Case{u"20*5"_s, 10, u"20*5"_s, 20, u"200"_s},
                          Case{u" qdl+50"_s, 105, u"QDL+50"_s, 205, u"QDL+50"_s}, Case{{}, 0, u"0"_s, 0, u"0"_s}}) {
        SCOPED_TRACE(c.entry.toStdString());
        Type(Earthwork(), u"Quantity", u"1000"_s);
        Type(ration, u"Quantity", c.entry);
        EXPECT_EQ(ration.Quantity(), c.quantity);
        EXPECT_EQ(EditText(ration), c.shown);
        Type(Earthwork(), u"Quantity", u"2000"_s);
        EXPECT_EQ(ration.Quantity(), c.afterDoubling);
        EXPECT_EQ(EditText(ration), c.shownAfter);
        EXPECT_EQ(Line(ration, kLabour).RationItemQuantity(), c.afterDoubling);
        EXPECT_EQ(GrandTotal().IsZero(), c.afterDoubling == 0);
    }
}

TEST_F(RationQuantities, TypedQuantityStaysWhenRowsDoNotScale)
{
    GetConfigInfo().SetAutoBillQuantity(false);
    GetConfigInfo().SetAutoConvertAmount(false);
    TKvRationRecord& ration = ApplyRation();
    // With both settings off, 5*10 is stored as 50 without division by ten and does not follow the
    // bill. Only the coefficient does: 50 of the 200 units the bill would now give is 0.25.
    Type(ration, u"Quantity", u"5*10"_s);
    Type(Earthwork(), u"Quantity", u"2000"_s);
    EXPECT_EQ(ration.Quantity(), 50);
    EXPECT_EQ(ration.QuantityXS(), 0.25);
    EXPECT_EQ(EditText(ration), u"5*10"_s);
}

TEST_F(RationQuantities, FaultyExpressionIsRefusedAndReported)
{
    TKvRationRecord& ration = ApplyRation();
    QStringList refused;
    QObject::connect(&Rations(), &TKvRationData::ExpressionEntered, [&](bool failed, const QString& text) {
        if (failed)
            refused << text;
    });
    for (const QString& entry : {u"1+"_s, u"pi"_s, u"1/0"_s})
        Type(ration, u"Quantity", entry);
    // The text is reported in capitals, and the old quantity and expression stay.
    EXPECT_EQ(refused, QStringList({u"1+"_s, u"PI"_s, u"1/0"_s}));
    EXPECT_EQ(ration.Quantity(), 100);
    EXPECT_EQ(EditText(ration), u"QDL"_s);
}

TEST_F(RationQuantities, CoefficientRewritesTheExpression)
{
    TKvRationRecord& ration = ApplyRation();
    Type(ration, u"QuantityXS", u"0.5"_s);
    EXPECT_EQ(ration.Quantity(), 50);
    EXPECT_EQ(EditText(ration), u"QDL*0.5"_s);
    // A negative bill quantity passes through the rewritten expression: -400 × 0.5 / 10 = -20.
    Type(Earthwork(), u"Quantity", u"-400"_s);
    EXPECT_EQ(ration.Quantity(), -20);
}

TEST_F(RationQuantities, TonnesUnderABillInKilograms)
{
    TKvBillsItem& bill = AddBill({.code = u"403-1"_s, .units = u"kg"_s, .quantity = u"2500"_s});
    TKvRationRecord& ration = ApplyRation(u"1-1-1-3"_s);
    // The factor between the units is written into the expression, 2500 × 0.001. Gathering applies
    // it the other way round, so 4 t make 4000 kg.
    EXPECT_EQ(ration.Quantity(), 2.5);
    EXPECT_EQ(EditText(ration), u"QDL*0.001"_s);

    Type(ration, u"Quantity", u"4"_s);
    Type(ration, u"IsGatherQ", u"True"_s);
    EXPECT_EQ(bill.GetCalcQuantity(), 4000);
    EXPECT_EQ(ration.Quantity(), 4);
}

TEST_F(RationQuantities, BillIsGatheredFromItsMarkedRows)
{
    TKvRationRecord& first = ApplyRation();
    TKvRationRecord& second = ApplyRation(u"1-1-1-2"_s);
    const TKvRationRecord& follower = ApplyRation(u"1-1-1-4"_s);
    Type(first, u"Quantity", u"300"_s);
    Type(second, u"Quantity", u"500"_s);
    // The bill drops to 300, yet the second row keeps its 5 units of a hundred: gathering does not
    // scale typed quantities as an edit of the bill does.
    Type(first, u"IsGatherQ", u"True"_s);
    EXPECT_EQ(Earthwork().GetCalcQuantity(), 300);
    EXPECT_EQ(second.Quantity(), 5);

    ExpectQuestion(u"确定要替换清单工程量吗？"_s, Answer::Cancel);
    Type(second, u"IsGatherQ", u"True"_s);
    EXPECT_FALSE(second.IsGatherQ());
    ExpectQuestion(u"确定要替换清单工程量吗？"_s, Answer::Ok);
    Type(second, u"IsGatherQ", u"True"_s);
    // Both marked rows count in natural units, 300 + 500. The follower, still on QDL, gets 800 /
    // 10 = 80.
    EXPECT_EQ(Earthwork().GetCalcQuantity(), 800);
    EXPECT_EQ(follower.Quantity(), 80);

    Rations().lmvRations().DeleteRecord(&first);
    EXPECT_EQ(Earthwork().GetCalcQuantity(), 500);
    // Typing a quantity into the bill ends the gathering, so the mark is cleared.
    Type(Earthwork(), u"Quantity", u"1000"_s);
    EXPECT_FALSE(second.IsGatherQ());
}

} // namespace
} // namespace kovalt
