#pragma once

#include "model/apportionment/ft_bills_data.h"
#include "model/model_fixture.h"
#include "model/rations/ration_data.h"

namespace kovalt {

class ApportionmentProject : public BillsProject
{
protected:
    TKvFTBillsData& FT() const { return Project().FTBillsData(); }
    TKvRationData& Rations() const { return Project().RationData(); }

    /// A quantity-price item of the bill, or of the apportionment bill when the two IDs are the same.
    TKvRationRecord& AddItem(int billId, Currency price, int ftBillId = 0) const
    {
        TKvRationRecord& row = *Rations().NewItemRecord([&](TKvRationRecord& item) {
            item.SetBillsItemID(billId);
            item.SetUnitDirectFee(price);
            item.SetFTBillsItemID(ftBillId);
            item.SetFTItemFlag(billId == ftBillId);
        });
        Rations().CalculateRation(row, WithBill::Yes);
        return row;
    }
};

} // namespace kovalt
