#pragma once

#include "data/dataset/record_table.h"

#include <algorithm>

namespace kovalt {

/// Copies the columns with which both tables begin, as when one record class derives from the other. Null stays null.
inline void CopyValues(const TlmDataRecord& source, TlmDataRecord& target, std::initializer_list<int> except = {})
{
    for (int column = 0; column < std::min(source.ValueCount(), target.ValueCount()); ++column) {
        const TlmValue from = source.GetValue(column);
        const TlmValue to = target.GetValue(column);
        if (from.GetFieldName() != to.GetFieldName())
            return;
        if (std::ranges::count(except, column) == 0)
            to.Assign(from);
    }
}

/// Fills the record in one edit; a new one when it is null.
template <typename Record, std::invocable<Record&> Filler>
void EditOrAdd(RecordTable<Record>& table, std::type_identity_t<Record>* record, Filler&& fill)
{
    if (!record) {
        table.AddRecord(fill);
        return;
    }
    const RecordEdit edit(*record);
    fill(*record);
}

} // namespace kovalt
