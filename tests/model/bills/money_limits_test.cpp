#include "model/bills/bills_fixture.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"

namespace kovalt {
namespace {

// An amount holds a little over 9.2 × 10^14 yuan.
constexpr auto kOutOfRange = u"数值超出范围。";

TEST_F(Budget, AFigureThatNoAmountCanHoldIsRefusedWhereItIsTyped)
{
    TKvBillsItem& works = AddBill({.quantity = u"2"_s, .amount = u"8000000"_s});
    TKvBillsItem& next = AddBill({.amount = u"400000000000000"_s});
    Calculate();
    const QStringList calculated = Outline();

    const struct
    {
        TKvBillsItem& bill;
        QStringView field;
        QString text;
    } entries[] = {
        {works, u"TotalPrice", u"1000000000000000"_s},
        {works, u"TotalPrice", u"900000000000000"_s}, // its parent would hold 1.3 × 10^15
        {works, u"DesignQuantity", u"1e300"_s},
        {next, u"DesignQuantity", u"1e15"_s},
        {works, u"DesignPrice", u"1e300"_s},
        // A formula is refused for its size as the figure it works out to would be.
        {works, u"DesignQuantity", u"10^300"_s},
        {works, u"TotalPrice", u"10^300"_s},
    };
    for (const auto& entry : entries) {
        ExpectHint(QString::fromUtf16(kOutOfRange));
        Type(entry.bill, entry.field, entry.text);
        EXPECT_EQ(Outline(), calculated) << entry.text.toStdString();
    }
    EXPECT_EQ(works.Record().DesignQuantity(), 2);
    EXPECT_EQ(next.Record().DesignQuantity(), 0);
}

TEST_F(Bid, AQuantityThatNoAmountCanHoldIsRefusedWhereItIsTyped)
{
    TKvBillsItem& bill = AddBill({.code = u"101-1"_s, .quantity = u"2"_s, .unitPrice = u"3"_s});
    for (const QString& text : {u"1e300"_s, u"10^300"_s}) {
        ExpectHint(QString::fromUtf16(kOutOfRange));
        Type(bill, u"Quantity", text);
        EXPECT_EQ(bill.Record().Quantity(), 2) << text.toStdString();
        EXPECT_EQ(Total(bill.ID()), 6_yuan);
    }
}

class Overflowing : public Budget
{
protected:
    // The works and the owner's fee on them in the second and the third part: 9 × 10^14 of works fits an amount, but
    // the grand total over them does not.
    void SetUp() override
    {
        Budget::SetUp();
        m_works = &AddBill({.amount = u"8000000"_s});
        AddBill({.amount = u"=@582"_s, .parentId = FixedBill::Land});
        Calculate();
        m_calculated = Outline();
        m_bases = Bases();
    }

    QString Bases() const
    {
        const TKvProjProperty& property = Project().Property();
        return property.GetCacheProgressiveBase1().ToString() + u' ' + property.GetCacheProgressiveBase2().ToString();
    }

    TKvBillsItem* m_works = nullptr;
    QStringList m_calculated;
    QString m_bases;
};

TEST_F(Overflowing, ACalculationThatCannotFinishChangesNoFigure)
{
    Type(*m_works, u"TotalPrice", u"900000000000000"_s);
    const QStringList typed = Outline();
    const QString typing = Project().OpManager().GetUndoCaption();

    ExpectError(QString::fromUtf16(kOutOfRange));
    Calculate();
    EXPECT_EQ(Outline(), typed);
    EXPECT_EQ(Bases(), m_bases);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), typing); // no step of a calculation that did not happen

    Undo();
    EXPECT_EQ(Outline(), m_calculated);
    Calculate();
    EXPECT_EQ(Outline(), m_calculated);
}

TEST_F(Overflowing, AnEditWhoseTotalsCannotBeWorkedOutIsRefused)
{
    Project().SetRealTimeCalc(true);
    const QString calculation = Project().OpManager().GetUndoCaption();
    ExpectHint(QString::fromUtf16(kOutOfRange));
    Type(*m_works, u"TotalPrice", u"900000000000000"_s);
    EXPECT_EQ(Outline(), m_calculated);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), calculation);
    EXPECT_EQ(Bases(), m_bases);
}

} // namespace
} // namespace kovalt
