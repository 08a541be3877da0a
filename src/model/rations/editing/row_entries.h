#pragma once

#include "model/rations/ration_record.h"

// Small steps that the editing rules and the commands share.

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// Whether the value was entered in the edit that is being processed.
inline bool IsEntered(const TKvRationRecord& row, ColumnId column)
{
    return row.GetValue(column).Changed();
}

inline void MarkEntered(TKvRationRecord& row, ColumnId column, bool entered = true)
{
    row.GetValue(column).SetChanged(entered);
}

/// The bill whose quantity "QDL" means in an entry: the row's own, or the current one for an apportioned row.
const TKvBillsItem* BillOfEntry(const TKvProject& project, const TKvRationRecord& row);

void SetReportCodes(TKvRationRecord& row, const QString& prefix, const QString& code);
/// Fills the row from that library. False, with the reason shown, when the library lacks the code.
bool LoadFromLibrary(TKvProject& project, TKvRationRecord& row, const QString& code, int libId);

QString AddedRationCaption(const QString& code);
QString ReplacedRationCaption(const QString& code);

} // namespace kovalt
