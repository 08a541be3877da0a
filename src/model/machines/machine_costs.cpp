/*
 * Copies the identity and the cost columns of one machine record to another. A missing source
 * writes zeros, so nothing of an earlier price survives in the target.
 */
#include "model/machines/machine_costs.h"

#include <span>

namespace kovalt {

namespace {

using Col = UnitPriceMachineRecord::Col;

void CopyAmounts(const TlmDataRecord* source, TlmDataRecord& target, std::span<const MoneyColumn> columns)
{
    for (const MoneyColumn column : columns)
        target.Set(column, source ? source->Get(column) : Currency{});
}

} // namespace

void SetMachineKey(UnitPriceMachineRecord& machine, const ResourceKey& key)
{
    machine.SetCode(key.code);
    machine.SetName(key.name);
    machine.SetSpecs(key.specs);
    machine.SetUnit(key.unit);
}

void CopyShiftComponents(const MachineCostRecord* source, MachineCostRecord& target)
{
    CopyAmounts(source, target, kFixedCostColumns);
    CopyAmounts(source, target, MachineCostRecord::kFuels);
    // RG and RGType belong together: the wages are RG times the price of that kind. Without a
    // source the kind becomes 0, the machine operator.
    target.SetRG(source ? source->RG() : Currency{});
    target.SetRGType(source ? source->RGType() : 0);
}

void CopyShiftPrice(const UnitPriceMachineRecord* source, UnitPriceMachineRecord& target)
{
    CopyShiftComponents(source, target);
    CopyAmounts(source, target, std::array{Col::YLCC, Col::DLRL, Col::BBFee, Col::KBFee, Col::Price});
}

} // namespace kovalt
