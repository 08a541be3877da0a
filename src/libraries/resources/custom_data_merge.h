#pragma once

#include <QString>

// Custom machines and concrete mixes that arrive with a construction-project package.

namespace kovalt {

/// Adds to the user's custom machine data (Data/MachineCalcData.dat) the machines and fuel prices of another such file
/// that it lacks. What the user has already keeps its figures. Returns the number of rows added.
int MergeCustomMachineFile(const QString& fileName);

/// The same for the user's concrete mixes (Data/ConcreteData.dat): a mix that the user lacks comes with its
/// composition; one that the user has keeps the user's.
int MergeCustomConcreteFile(const QString& fileName);

} // namespace kovalt
