/*
 * Checks how a price range typed in percent is stored, read back and applied to unit prices. The
 * typed 7.5 is kept as the fraction 0.075, which is then the allowed distance to either side of
 * the bill's limited price.
 */
#include "model/bills/bills_item.h"
#include "model/bills/page/bill_entry.h"
#include "model/bills/page/reference_price.h"
#include "model/model_fixture.h"
#include "model/project/project_properties.h"

namespace kovalt {
namespace {

using ReferencePrice = BillsProject;

TEST_F(ReferencePrice, TheRangeIsTypedInPercentAndMarksPricesBeyondIt)
{
    ApplyReferencePrice(Project(), {.show = true, .rangeText = u"7.5"_s});
    EXPECT_TRUE(Project().Property().GetDisLimitedPrice());
    EXPECT_EQ(Project().Property().GetLimitedPercent(), 0.075);
    EXPECT_EQ(ReadReferencePrice(Project()).rangeText, u"7.5");

    TKvBillsItem& bill = AddBill({.code = u"101"_s, .quantity = u"1"_s});
    bill.Record().SetLimitedPrice(100);
    // Around 100 the limits are 92.50 and 107.50. Both still belong to the range; a hundredth
    // beyond them strays.
    for (const auto& [price, strays] :
         {std::pair{u"92.49"_s, true}, {u"92.50"_s, false}, {u"107.50"_s, false}, {u"107.51"_s, true}}) {
        Type(bill, u"UnitPrice", price);
        EXPECT_EQ(StraysFromReferencePrice(bill, Project().Property().GetLimitedPercent()), strays)
            << price.toStdString();
    }

    // Text that is no number leaves a range of 0.
    ApplyReferencePrice(Project(), {.show = false, .rangeText = u"七"_s});
    EXPECT_FALSE(Project().Property().GetDisLimitedPrice());
    EXPECT_EQ(Project().Property().GetLimitedPercent(), 0);
}

} // namespace
} // namespace kovalt
