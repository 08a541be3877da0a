#include "model/ration_fixture.h"
#include "model/rations/ration_record.h"

namespace kovalt {
namespace {

// An amount holds a little over 9.2 × 10^14 yuan.
constexpr auto kOutOfRange = u"数值超出范围。";

/// The ration 1-1-1-1 of 100 × 10 m3 under the bill of 1000 m3, and beside it a quantity-price item of 1000 at 100.
class EntryLimits : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        m_ration = &ApplyRation();
        m_item = TypeNewRow(Rations().lmvRations(), u"Name", u"钢筋"_s);
        Type(*m_item, u"BuildingUnitPrice", u"100"_s);
    }

    QStringList Figures() const
    {
        const auto editText = [this](const TKvRationRecord& row, int column) {
            TKvRationData::View& view = Rations().lmvRations();
            return view.GetCellEditText(view.IndexOf(&row), column);
        };
        return {QString::number(m_ration->Quantity()), editText(*m_ration, TKvRationRecord::Col::Quantity),
                m_ration->BuildingFee().ToString(),    QString::number(m_item->Quantity()),
                m_item->UnitDirectFee().ToString(),    m_item->BuildingFee().ToString(),
                Earthwork().Totals().total.ToString(), GrandTotal().ToString()};
    }

    TKvRationRecord* m_ration = nullptr;
    TKvRationRecord* m_item = nullptr;
};

TEST_F(EntryLimits, AFigureThatNoAmountCanHoldIsRefusedWhereItIsTyped)
{
    // The rations grid takes digits and operators only, so there a figure of that size is typed out in full.
    const QString huge = u'1' + QString(300, u'0');
    const QString quadrillion = u"1000000000000000"_s;
    TKvRationData::View& rations = Rations().lmvRations();
    TKvRationData::View& items = Rations().sdvCountPrice();
    const struct
    {
        TKvRationRecord& row;
        TKvRationData::View& view;
        QStringView field;
        QString text;
    } entries[] = {
        {*m_ration, rations, u"Quantity", huge},
        {*m_ration, rations, u"Quantity", quadrillion}, // a tenth of it in 10 m3 would fit, but not what was typed
        // A sound formula is refused for its size, as the figure it works out to would be.
        {*m_ration, rations, u"Quantity", u"10^300"_s},
        {*m_ration, rations, u"Quantity", u"QDL*10^15"_s},
        // These fit an amount, but the fees worked out from them would not.
        {*m_ration, rations, u"Quantity", u"500000000000000"_s},
        {*m_item, rations, u"Quantity", u"50000000000000"_s},
        {*m_item, rations, u"Quantity", quadrillion},
        {*m_item, rations, u"BuildingUnitPrice", huge},
        {*m_item, rations, u"BuildingUnitPrice", u"10^300"_s},
        {*m_item, rations, u"UnitDirectFee", quadrillion},
        {*m_item, items, u"Quantity", u"1e300"_s},
        {*m_item, items, u"Quantity", u"1e15"_s},
        {*m_item, items, u"Quantity", u"10^300"_s},
        {*m_item, items, u"UnitDirectFee", u"1e300"_s},
        {*m_item, items, u"UnitDirectFee", u"10^20"_s},
    };
    for (const bool realTime : {true, false}) {
        Project().SetRealTimeCalc(realTime);
        Calculate();
        const QStringList calculated = Figures();
        for (const auto& entry : entries) {
            SCOPED_TRACE(
                u"%1 %2, real time %3"_s.arg(entry.field, entry.text, realTime ? u"on" : u"off").toStdString());
            ExpectHint(QString::fromUtf16(kOutOfRange));
            Type(entry.view, entry.row, entry.field, entry.text);
            EXPECT_EQ(Figures(), calculated);
        }
    }
}

TEST_F(EntryLimits, ALargeFigureThatCanBeHeldIsTaken)
{
    for (const bool realTime : {true, false}) {
        SCOPED_TRACE(realTime ? "real time on" : "real time off");
        Project().SetRealTimeCalc(realTime);
        Type(*m_ration, u"Quantity", u"1000000000"_s);
        EXPECT_EQ(m_ration->Quantity(), 1e8); // in 10 m3
        Type(Rations().sdvCountPrice(), *m_item, u"Quantity", u"10^9"_s);
        EXPECT_EQ(m_item->Quantity(), 1e9);
        Calculate();
        // 2 labour at 120, 3 cement at 400 and half a bulldozer shift at 820 make 1850 a 10 m3.
        EXPECT_EQ(m_ration->DirectFee(), Currency::FromInteger(185'000'000'000));
        EXPECT_EQ(m_item->MaterialFee(), Currency::FromInteger(100'000'000'000));

        Type(*m_ration, u"Quantity", u"QDL"_s);
        Type(*m_item, u"Quantity", u"1000"_s);
    }
}

} // namespace
} // namespace kovalt
