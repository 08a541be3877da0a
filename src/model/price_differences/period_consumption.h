#pragma once

#include <map>

namespace kovalt {

class TKvProject;

/// How much labour and material one period consumes, going by the share of each bill that is built in it.
class PeriodConsumption
{
public:
    PeriodConsumption(TKvProject& project, int period);

    // In this order: each adds to what those before it have stored in the resources.
    void GatherRationLines();
    void AddMachineFuel();
    void AddSelfMadeMaterials();

private:
    void Add(int resourceId, long double quantity);

    TKvProject& m_project;
    int m_period;
    std::map<int, long double> m_shifts; // by the machine's resource ID
};

} // namespace kovalt
