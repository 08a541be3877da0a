#pragma once

#include "data/dataset/record_table.h"
#include "data/provider/custom_provider.h"

#include <concepts>

// Writing a table's rows afresh only where that changes them, so that a file written again with the same rows is
// still the file that others have read.

namespace kovalt {

/// Whether the table holds the rows of `wanted`, value for value in the fields of `wanted`, in the order in which
/// the table is stored: by its key, or as the rows were added when it has none.
bool HoldsTheSameRows(const TlmDataSet& table, const TlmDataSet& wanted);

/// A table of the same record class, in memory, to be filled and then compared with the table.
template <typename Record>
class RowsWanted : public RecordTable<Record>
{
public:
    explicit RowsWanted(const RecordTable<Record>& like)
        : RecordTable<Record>(like.Name())
    {
        OpenInMemory(*this);
    }
};

/// Empties the table and fills it, unless it holds already what `fill` gives an empty table.
template <typename Record, std::invocable<RecordTable<Record>&> Filler>
void RefillRows(RecordTable<Record>& table, Filler&& fill)
{
    RowsWanted<Record> wanted(table);
    fill(wanted);
    if (HoldsTheSameRows(table, wanted))
        return;
    const ControlsLock lock(table);
    table.DeleteAll();
    fill(table);
}

} // namespace kovalt
