#pragma once

#include "data/dataset/record.h"

#include <algorithm>
#include <any>
#include <span>

namespace kovalt {

enum class HistoryKind : std::uint8_t { Added = 0, Changed = 1, Deleted = 2, EmptyGroup = 3 };

/// An object outside the dataset whose steps are filed in its history.
class IlmHistoryObject
{
public:
    virtual ~IlmHistoryObject() = default;

    /// One of its steps is being undone or redone; the operation manager's hook follows.
    virtual void ReplayHistory(const std::any& data) = 0;
};

/// One entry of a dataset's history, as the hooks see it while it is undone or redone.
struct HistoryStep
{
    TlmDataSet& dataSet;
    TlmDataRecord* record; // null for the step of an outside object
    HistoryKind kind;
    TlmDataRecord* contextRecord; // the record last added before this entry, within the same operation
    std::span<const int> fields;  // the positions of the restored fields, after a change entry
    const std::any* data;         // what an outside object filed

    bool Restored(int field) const { return std::ranges::find(fields, field) != fields.end(); }
    /// The outside object's data if it is a T, else null.
    template <typename T>
    const T* DataAs() const
    {
        return std::any_cast<T>(data);
    }
};

} // namespace kovalt
