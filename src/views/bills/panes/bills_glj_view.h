#pragma once

#include "model/bills/page/bill_resources.h"
#include "views/bills/panes/current_bill_pane.h"

namespace kovalt {

/// The resources that the current bill and all below it consume (清单工料).
class TKvFrmBillsGLJView : public CurrentBillPane
{
    Q_OBJECT

public:
    explicit TKvFrmBillsGLJView(ProjectFrame& frame, QWidget* parent = nullptr);

private:
    void Gather(const TKvBillsItem* bill) override { m_resources.Gather(bill); }

    BillResources m_resources;
};

} // namespace kovalt
