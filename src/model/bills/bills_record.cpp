#include "model/bills/bills_record.h"

#include "model/bills/bills_item.h"

namespace kovalt {

TKvBillsItem* TKvBillsRecord::GetBillsItem() const
{
    // While the bills tree is detached, the link may be another tree's.
    return dynamic_cast<TKvBillsItem*>(TreeNode());
}

void TKvBillsRecord::SetPricing(BillPricing pricing)
{
    if (pricing == BillPricing::Derived)
        Clear(Col::CalcFlag);
    else
        SetCalcFlag(static_cast<int>(pricing));
}

} // namespace kovalt
