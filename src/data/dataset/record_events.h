#pragma once

#include "data/dataset/record.h"

#include <functional>

namespace kovalt {

using TlmRecordEvent = std::function<void(TlmDataRecord&)>;
using TlmValueEvent = std::function<void(TlmValue)>;
// These two veto by returning false.
using TlmAllowRecordEvent = std::function<bool(TlmDataRecord&)>;
using TlmAllowValueEvent = std::function<bool(TlmValue, const Variant& newValue)>;

/// The hooks that both a dataset and a view offer to their owner. A view's run first, and only for its dataset's event
/// record. None runs while the dataset loads, or while another one about the same record is running.
struct RecordEvents
{
    TlmAllowRecordEvent BeforeAddRecord;
    TlmRecordEvent AfterAddRecord;
    TlmAllowRecordEvent BeforeDeleteRecord;
    TlmRecordEvent AfterDeleteRecord;
    TlmAllowValueEvent BeforeValueChange;
    TlmValueEvent AfterValueChanged;
    /// After a change outside an edit, and at the end of any edit of a record that has unsaved changes.
    TlmRecordEvent AfterRecordChanged;
};

/// What a dataset tells its views.
enum class DataChange { Added, Changed, Deleted, OpenedOrClosed, Refreshed, UndoneOrRedone };

/// Whether a new record comes back inside an edit that the caller ends.
enum class EditState { Closed, Open };

} // namespace kovalt
