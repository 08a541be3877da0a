#pragma once

#include "model/bills/bills_item.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/model_fixture.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "support/printers.h"

namespace kovalt {

/// A new bills project on the sample fee standard.
class FeesProject : public BillsProject
{
protected:
    TKvFeeRates& Rates() const { return Project().FeeRates(); }
    TFeeCalc& Calculator() const { return Project().FeeCalc(); }
    ProjectFeeRecord& Kind(int code) const { return *Rates().FindFeeKind(code); }
    QString Caption(int itemId) const { return Calculator().FindParam(itemId)->caption; }

    void SetParam(int itemId, const QString& text, int minorId = 0)
    {
        EXPECT_TRUE(Calculator().SetParamText(itemId, minorId, text)) << text.toStdString();
    }
    void TypeRate(int code, QStringView field, const QString& text)
    {
        Type(Rates().lmvFees(), Kind(code), field, text);
    }

    /// Ten units of a ration of fee kind 1. Each takes 3.2 days of labour and 2 shifts of an excavator, which has
    /// 2 operators and burns 73 kg of diesel.
    TKvBillsItem& AddExcavation()
    {
        TKvBillsItem& bill = AddBill({.name = u"挖土方"_s, .units = u"m3"_s, .quantity = u"10000"_s});
        const TKvRationRecord* ration = Project().RationData().AppendRation(u"1-1-9-2"_s, 1);
        EXPECT_TRUE(ration && ration->Quantity() == 10);
        Calculate();
        return bill;
    }
    TKvProjectGLJRecord& Resource(const QString& code) const
    {
        TKvProjectGLJRecord* resource = Project().ProjectGLJ().FindByCode(code);
        if (!resource)
            throw Error(u"The project has no resource %1"_s.arg(code));
        return *resource;
    }
};

} // namespace kovalt
