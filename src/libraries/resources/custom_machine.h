#pragma once

#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_CUSTOM_MACHINE_COLUMNS(COLUMN, TWINS) \
    KOVALT_MACHINE_COST_COLUMNS(COLUMN, TWINS) KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(Price, Currency) COLUMN(New, Boolean)

#define KOVALT_FUEL_PRICE_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(Price, Currency) \
    COLUMN(Type, Integer) COLUMN(DetailType, Integer) COLUMN(Name2, WideString) COLUMN(Unit2, WideString)
// clang-format on

class CustomMachineRecord : public MachineCostRecord
{
public:
    using MachineCostRecord::MachineCostRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_CUSTOM_MACHINE_COLUMNS)
};

/// The operators, or a fuel (table MMPrice).
class FuelPriceRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FUEL_PRICE_COLUMNS)
};

/// The machines that no ration library describes, and the base prices of operators and fuels. It is only read.
class TKvCustomMachine
{
public:
    TKvCustomMachine();

    /// A missing file gives a hint and leaves it empty; one that cannot be read throws.
    void Open(const QString& fileName);

    /// From here, else from the user's library, else null.
    const MachineCostRecord* FindMachine(QStringView key) const;
    const FuelPriceRecord* FindFuel(QStringView key) const;
    /// 0 when there is none.
    Currency GetFuelPrice(QStringView key) const;

    const RecordTable<CustomMachineRecord>& MachinePrice() const { return m_machines; }
    const RecordTable<FuelPriceRecord>& MMPrice() const { return m_fuels; }

private:
    RecordTable<CustomMachineRecord> m_machines;
    RecordTable<FuelPriceRecord> m_fuels;
};

TKvCustomMachine& GetCustomMachine();

} // namespace kovalt
