#pragma once

#include <QString>

// What a grid of rations, items or equipment may offer, and what its edits are called in the undo list.
// A null row stands for the blank rows below the records.

namespace kovalt {

class TKvBillsItem;
class TKvProject;
class TKvRationRecord;

bool CanHoldEquipment(const TKvBillsItem& bill);

/// For a column that is not read-only.
bool CanEditRationCell(const TKvProject& project, const TKvRationRecord* row, QStringView field);
bool CanEditEquipmentCell(const TKvProject& project, const TKvRationRecord* row, QStringView field);

/// Each says why when it refuses.
bool CheckBillTakesEntries(const TKvProject& project);
bool CheckRationEntry(const TKvProject& project, const TKvRationRecord* row, const QString& text);

/// What precedes the column's title in the caption of a typed entry.
QString RationEntryVerb(const TKvRationRecord* row, QStringView field);
QString DeleteRowCaption(const TKvRationRecord& row);

/// Without blanks, with "QDL" in capitals and with plain brackets.
QString NormalizeQuantityExpression(QString text);
/// With the current bill's quantity for "QDL".
bool IsValidQuantityExpression(const TKvProject& project, const QString& text);

} // namespace kovalt
