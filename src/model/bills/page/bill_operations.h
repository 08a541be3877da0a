#pragma once

#include <QString>

// The commands of the bills page. Each is one undo step, and those that destroy figures ask first.

namespace kovalt {

class TKvProject;

void NumberChildrenOfCurrentBill(TKvProject& project, const QString& prefix, const QString& start);
void RenumberAllBills(TKvProject& project);

enum class QuantityKind { Bill, Design, Ration };
void ClearAllQuantities(TKvProject& project, QuantityKind kind);
void ClearRationQuantitiesOfCurrentBill(TKvProject& project);
void ClearComparison(TKvProject& project);

/// With its rations and all below it.
void CalculateCurrentBill(TKvProject& project);

/// Makes the counterpart of the current bill current. Without one, creates those of the bill and all below it.
void FollowOrCreateRelatedBills(TKvProject& project);

bool CanSaveCurrentBillAsTemplate(const TKvProject& project);
/// Asks for a file and writes the codes of the bill's rations to it.
void SaveCurrentBillAsTemplate(TKvProject& project);

} // namespace kovalt
