#pragma once

#include <QString>

// What the user may type into the bills grid, and how that enters the undo list.

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// Whether the rows were handed out by an owner, and may not be added, deleted or moved.
bool HasFixedRows(const TKvProject& project);

/// The rules of the text itself still apply afterwards.
bool MayEditBillCell(const TKvBillsItem& bill, QStringView field);

/// Stores a text by the rules of its column, without an undo step.
void WriteBillCell(TKvBillsItem& bill, QStringView field, const QString& text);
/// The same as one undo step, named after the column's title. A refused text leaves no step.
void EnterBillText(TKvBillsItem& bill, QStringView field, const QString& title, const QString& text);

/// The undo caption for deleting so many rows, the first of which is the current bill.
QString DeleteBillsCaption(const TKvProject& project, int rowCount);

/// Whether the current bill is the last one of the chapters, where Enter starts a new bill.
bool IsAtEndOfChapters(const TKvProject& project);
void AddBillAfterCurrent(TKvProject& project);

// What the checks of the page mark. Bills without a code are headings or notes.
bool LacksQuantity(const TKvBillsItem& bill);
bool LacksUnitPrice(const TKvBillsItem& bill);
/// `tolerance` is a fraction of the reference price.
bool StraysFromReferencePrice(const TKvBillsItem& bill, double tolerance);

} // namespace kovalt
