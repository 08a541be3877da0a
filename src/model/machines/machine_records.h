#pragma once

#include "libraries/unit_prices/unit_price_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_PROJECT_MACHINE_COLUMNS(COLUMN, TWINS) \
    KOVALT_FILE_MACHINE_COLUMNS(COLUMN, TWINS) COLUMN(Visible, Boolean) COLUMN(LibID, Integer)
// clang-format on

/// What a machine's shift costs; its ID is that of the resource.
class TKvMachinePriceRecord : public UnitPriceMachineRecord
{
public:
    using UnitPriceMachineRecord::UnitPriceMachineRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJECT_MACHINE_COLUMNS)

    ResourceKey KeyParts() const { return {Code(), Name(), Specs(), Unit()}; }
};

/// A further resource (ID) that a machine (OwnerID) consumes in a shift.
class TKvMachineDetailRecord : public UnitPriceMachineDetailRecord
{
public:
    using UnitPriceMachineDetailRecord::UnitPriceMachineDetailRecord;
};

/// The day's wage of a kind of operator; Code is a machine's RGType.
class MachineLabourRecord : public UnitPriceLabourRecord
{
public:
    using UnitPriceLabourRecord::UnitPriceLabourRecord;
};

} // namespace kovalt
