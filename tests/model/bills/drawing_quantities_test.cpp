/*
 * Covers drawing lines, which hang on a bill and are shown through a view that follows the current
 * bill. Lines are entered through that view with an expression as quantity, then cleaned up,
 * saved, copied into the bill's quantity or matched with imported XML. A test must therefore make
 * the right bill current before it reads Lines.
 */
#include "bills_fixture.h"
#include "model/bills/drawing_quantities.h"
#include "platform/xml.h"

namespace kovalt {
namespace {

class Drawings : public Bid
{
protected:
    TDrawingQuantityDM& Module() const { return Bills().DrawingQuantities(); }
    RecordView<TKvDrawingQuantityRecord>& View() const { return Module().lmvDrawingQuantity(); }

    // Inserts at a row of the current bill's view, then types the cells one by one as a user
    // would.
    TKvDrawingQuantityRecord& InsertLine(int row, const QString& name, const QString& quantity)
    {
        TKvDrawingQuantityRecord& line = *Command([&] { return View().InsertRecord(row); });
        Type(View(), line, u"Name", name);
        Type(View(), line, u"DQuantity1", quantity);
        return line;
    }

    QString Lines() const { return Module().CellsAsText(0, 99, {u"SerinalNo"_s, u"Name"_s, u"DQuantity1"_s}); }
};

TEST_F(Drawings, LinesBelongToTheirBillInTheirOrder)
{
    const int id = AddBill({}).ID();
    InsertLine(0, u"甲"_s, u"1.5"_s);
    InsertLine(1, u"丙"_s, {});
    InsertLine(2, u"丁"_s, u"4"_s);
    // Row 1 pushes 丙 to third place. The full-width brackets are stored as plain ones, and the
    // value is (2 + 3) × 4 = 20, which the refused "2x" leaves alone.
    TKvDrawingQuantityRecord& line = InsertLine(1, u"乙"_s, u"（2+3）*4"_s);
    ExpectWarning(u"输入的计算式不正确！"_s);
    Type(View(), line, u"DQuantity1", u"2x"_s);
    EXPECT_EQ(line.DQuantity1(), 20);

    AddBill({});
    EXPECT_EQ(View().RecordCount(), 0);
    // Works on the first bill although another is current: 丙 goes, and 丁 keeps number 4.
    Module().RemoveZeroLines();
    SaveAndReopen();
    Bill(id).MakeCurrent();
    EXPECT_EQ(Lines(), u"1\t甲\t1.5\r\n2\t乙\t(2+3)*4\r\n4\t丁\t4\r\n"_s);

    Command([&] { Tree().DeleteNodeByID(id); });
    EXPECT_EQ(Module().lmsDrawingQuantity().RecordCount() + Project().ExprsData().lmsExprs().RecordCount(), 0);
}

TEST_F(Drawings, KilogramsFillABillInTonnes)
{
    const int id = AddBill({.units = u"t"_s, .quantity = u"1+1"_s, .unitPrice = u"1000"_s}).ID();
    EXPECT_FALSE(Module().CanFillBillQuantity());
    Type(View(), InsertLine(0, u"钢筋"_s, u"500"_s), u"Units", u"kg"_s);
    Module().AddToBillQuantity();
    // 500 kg are 0.5 t: (1 + 1 + 0.5) × 1000. Setting instead of adding leaves 0.5 × 1000.
    EXPECT_EQ(GrandTotal(), 2500_yuan);
    EXPECT_EQ(CellText(id, u"Quantity"), u"2.5"_s);
    Module().SetBillQuantity();
    EXPECT_EQ(GrandTotal(), 500_yuan);
}

TEST_F(Drawings, AreImportedAndUpdatedByName)
{
    const TKvBillsItem& bill = AddBill({});
    const auto list = [](const char* text) { return XmlDocument::Parse(QByteArray(text)); };
    Module().ImportDrawings(bill, list(R"(<L><D Name="a" DesignText="2"/><D Name="b" DesignText="3"/></L>)").Root());
    Module().UpdateDrawings(bill, list(R"(<L><D Name="B" DesignText="7"/><D Name="b" DesignText="8"/></L>)").Root());
    // Names match without regard to case, and the first match wins: "B" sets 7 and the later "b"
    // with 8 changes nothing.
    EXPECT_EQ(Lines(), u"1\ta\t2\r\n2\tb\t7\r\n"_s);
}

} // namespace
} // namespace kovalt
