#pragma once

#include "gather/gather_data.h"

namespace kovalt {

class SqlDatabase;

/// The daywork and ground-compensation sheets (kinds 9 and 11): a few fixed items per section in whole yuan, side by
/// side, with a gathered column.
class FixedItemsGather
{
public:
    explicit FixedItemsGather(TKvProjGatherDM& module);

    void Run();

    struct Item
    {
        QString num, code, name, unit;
        double total = 0;
    };

private:
    std::vector<Item> Dayworks(TKvProject& section) const;
    std::vector<Item> GroundCompensation(SqlDatabase& database) const;
    void Merge(int section, const Item& item);

    TKvProjGatherDM& m_module;
    GatherTable& m_table;
    int m_nextId = 0;
};

} // namespace kovalt
