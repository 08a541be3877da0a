/*
 * Loads the machine and fuel price tables from a library file and finds their rows by resource
 * key. A machine that is not found here is sought in the user's library, while a fuel is not.
 */
#include "libraries/resources/custom_machine.h"

#include "data/schema/upgrades.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/paths.h"

namespace kovalt {

TKvCustomMachine::TKvCustomMachine()
    : m_machines(u"MachinePrice"_s)
    , m_fuels(u"MMPrice"_s)
{
    m_machines.AddIndex(u"idxSort", kResourceKeyFields);
    m_fuels.AddIndex(u"idxSort", kResourceKeyFields);
}

void TKvCustomMachine::Open(const QString& fileName)
{
    if (!CheckLibraryFileExists(fileName))
        return;
    const std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(fileName);
    // Must come before the tables are read, so that they meet the current layout. It changes the
    // copy in memory, not the file.
    UpgradeMachineCalcData(*database);
    ReadLibraryTable(m_machines, *database);
    ReadLibraryTable(m_fuels, *database);
}

const MachineCostRecord* TKvCustomMachine::FindMachine(QStringView key) const
{
    if (const CustomMachineRecord* machine = FindByResourceKey(m_machines, key))
        return machine;
    return GetGLJLib().FindMachinePrice(key);
}

const FuelPriceRecord* TKvCustomMachine::FindFuel(QStringView key) const
{
    return FindByResourceKey(m_fuels, key);
}

Currency TKvCustomMachine::GetFuelPrice(QStringView key) const
{
    const FuelPriceRecord* fuel = FindFuel(key);
    // A fuel listed at price 0 gives the same result as a missing one; FindFuel tells the two
    // apart.
    return fuel ? fuel->Price() : Currency{};
}

TKvCustomMachine& GetCustomMachine()
{
    // The merge of custom machine data writes and reopens this same path, so both places must
    // change together.
    return Libraries::Current().Shared<TKvCustomMachine>(
        [](TKvCustomMachine& machines) { machines.Open(GetAppPath() + u"Data/MachineCalcData.dat"_s); });
}

} // namespace kovalt
