/*
 * Returns a bill's full code only for a nonblank code in a bills project, otherwise its own code.
 */
#include "gather/bills/item_codes.h"

#include "model/bills/bills_item.h"
#include "model/project/project.h"

namespace kovalt {

QString PairingCode(const TKvBillsItem& bill)
{
    if (!bill.Project().IsBillsProject() || bill.GetCode().trimmed().isEmpty())
        return bill.GetCode();
    return bill.GetFullCode();
}

} // namespace kovalt
