#include "model/price_differences/price_diff_data.h"
#include "model/ration_fixture.h"
#include "model/rations/glj_record.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "support/printers.h"

namespace kovalt {
namespace {

// A bill of 100 t with 40 of them built in the first quarter, by a ration of 100 t that uses 0.5 t of cement a unit.
class QuarterOfCement : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        TKvBillsItem& bill = AddBill({.code = u"310-1"_s, .units = u"t"_s, .quantity = u"100"_s});
        TKvRationRecord& ration = ApplyRation(u"1-1-1-3"_s);
        Type(ration, u"Quantity", u"100"_s);
        Line(ration, kCement).SetQuantity(0.5);
        Type(Data().lmvBills(), *bill.GetRecord(), u"PeriodQty1", u"40"_s);
        Project().ProjectGLJ().GatherAmounts();
        Data().RefreshViews();
        TypeOnSite(u"PeriodBasePrice", u"300"_s);
        TypeOnSite(u"RiskRange", u"5"_s);
    }

    TKvPriceDiffData& Data() const { return Project().PriceDiff(); }
    void TypeOnSite(QStringView field, const QString& text)
    {
        Type(Data().lmvOnSite(), Resource(kCement), field, text);
    }
};

TEST_F(QuarterOfCement, OnlyThePriceBeyondTheRiskRangeIsMadeGood)
{
    Data().CalculatePriceDiff();
    EXPECT_DOUBLE_EQ(Resource(kCement).PeriodQuantity1(), 20);

    Data().SetCheckNegative(false);
    const std::pair<QString, double> prices[] = {{u"330"_s, 300}, {u"310"_s, 0}, {u"270"_s, -300}};
    for (const auto& [price, difference] : prices) {
        TypeOnSite(u"PeriodUnitPrice1", price);
        EXPECT_DOUBLE_EQ(Resource(kCement).PeriodTotalPrice1(), difference) << price.toStdString();
    }

    // A fall is not made good under 降价不补差.
    Data().SetCheckNegative(true);
    TypeOnSite(u"PeriodUnitPrice1", u"260"_s);
    EXPECT_DOUBLE_EQ(Resource(kCement).PeriodTotalPrice1(), 0);
}

} // namespace
} // namespace kovalt
