/*
 * Adds up the fees of the rations under a bill and shows the sums as a single row of an in-memory
 * table. The constructor builds the table from the element list, and each Gather empties and
 * refills it, so the view always belongs to the last bill given.
 */
#include "model/bills/page/price_elements.h"

#include "data/provider/custom_provider.h"
#include "model/bills/bills_item.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"

#include <array>

namespace kovalt {

namespace {

using Col = TKvRationRecord::Col;

struct Element
{
    QStringView name;
    MoneyColumn column;
};

// The position here is also the field index in the table and the index of the sum, so a line added
// here needs no other change.
constexpr Element kElements[] = {
    {u"LabourFee", Col::LabourFee},
    {u"MaterialFee", Col::MaterialFee},
    {u"MachineFee", Col::MachineFee},
    {u"DirectFee", Col::DirectFee},
    {u"RationDirectFee", Col::RationDirectFee},
    {u"OtherDirectFee", Col::OtherDirectFee},
    {u"ManageFee", Col::ManageFee},
    {u"LocaleFee", Col::LocaleFee},
    {u"Profit", Col::Profit},
    {u"Tax", Col::Tax},
};
constexpr int kElementCount = std::size(kElements);

} // namespace

PriceElements::PriceElements()
    : m_view(&m_table)
{
    for (const Element& element : kElements)
        m_table.Fields().Add({{element.name, FieldType::Currency}});
    // The fields have to be defined before the table is opened.
    OpenInMemory(m_table);
    m_view.Open();
}

void PriceElements::Gather(const TKvBillsItem* bill)
{
    const ControlsLock lock(m_table);
    m_table.DeleteAll();
    if (!bill)
        return;

    std::array<Currency, kElementCount> sums;
    bool hasRations = false;
    const auto add = [&, &rations = bill->Project().RationData()](const TKvBillsItem& owner) {
        // Only bills without children contribute rations.
        if (owner.HasChildren())
            return;
        for (const TKvRationRecord& ration : rations.ListBillRations(owner.ID())) {
            // Kept apart from the sums: rations whose fees are all 0 still produce a row.
            hasRations = true;
            for (int index = 0; index < kElementCount; ++index)
                sums[index] += ration.Get(kElements[index].column);
        }
    };
    add(*bill);
    for (const TKvBillsItem* below : bill->Descendants())
        add(*below);
    if (!hasRations)
        return;

    const TlmDataRecord* row = m_table.AddRecord();
    for (int index = 0; index < kElementCount; ++index)
        row->GetValue(index).SetAsCurrency(sums[index]);
}

} // namespace kovalt
