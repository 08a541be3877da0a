#pragma once

#include "model/bills/page/price_elements.h"
#include "views/bills/panes/current_bill_pane.h"

namespace kovalt {

/// The fees of the current bill's rations, summed in one row (费用组成).
class TKvFrmBillsPrcElementView : public CurrentBillPane
{
    Q_OBJECT

public:
    explicit TKvFrmBillsPrcElementView(ProjectFrame& frame, QWidget* parent = nullptr);

private:
    void Gather(const TKvBillsItem* bill) override { m_elements.Gather(bill); }

    PriceElements m_elements;
};

} // namespace kovalt
