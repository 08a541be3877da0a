#pragma once

#include "model/machines/machine_records.h"

namespace kovalt {

/// Small tools are charged as a sum of money, and have no shift.
inline const QString kSmallToolsCode = u"8099001"_s;

/// A gas that a machine may burn through its own column or through its composition, but not through both.
struct MachineGas
{
    QStringView name;
    QStringView fieldName;
    MoneyColumn column;
};

inline constexpr std::array<MachineGas, 3> kMachineGases = {{
    {u"煤气", u"MeiQ", MachineCostRecord::Col::MeiQ},
    {u"液化气", u"YHQ", MachineCostRecord::Col::YHQ},
    {u"天然气", u"TRQ", MachineCostRecord::Col::TRQ},
}};

inline constexpr std::array<MoneyColumn, 4> kFixedCostColumns = {
    MachineCostRecord::Col::ZJ, MachineCostRecord::Col::DXL, MachineCostRecord::Col::JCXL,
    MachineCostRecord::Col::AZFZ};

void SetMachineKey(UnitPriceMachineRecord& machine, const ResourceKey& key);
/// The fixed costs, the operators and the fuels; all 0 without a source.
void CopyShiftComponents(const MachineCostRecord* source, MachineCostRecord& target);
/// The same with the tax and the results.
void CopyShiftPrice(const UnitPriceMachineRecord* source, UnitPriceMachineRecord& target);

} // namespace kovalt
