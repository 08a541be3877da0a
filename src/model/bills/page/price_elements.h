#pragma once

#include "data/dataset/data_view.h"

namespace kovalt {

class TKvBillsItem;

/// The fees of all rations under a bill, summed in one row whose fields are named like those of a ration.
class PriceElements
{
public:
    PriceElements();
    Q_DISABLE_COPY_MOVE(PriceElements)

    TlmDataView& View() { return m_view; }

    /// Without a bill, or without rations, there is no row.
    void Gather(const TKvBillsItem* bill);

private:
    TlmDataSet m_table;
    TlmDataView m_view;
};

} // namespace kovalt
