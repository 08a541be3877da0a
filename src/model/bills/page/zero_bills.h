#pragma once

#include <span>
#include <vector>

namespace kovalt {

class TKvProject;

/// What the scan looks for. Budgets measure by design quantity and price, bills projects by quantity and unit price.
enum class ZeroBillsScan {
    /// Before a data file is exported: a coded bill without quantity.
    Check,
    /// A coded bill without quantity, price or amount, that may go.
    CleanUp,
};

/// The childless bills that the scan finds, in tree order; other project types have none. Every bill found, parents
/// included, is marked `DeleteForZero`. The marks are kept with the project but are no undo step of their own, and
/// join none of the user's. A clean-up passes over bills with rows of their own and bills of the unit 总额.
std::vector<int> FindZeroBills(TKvProject& project, ZeroBillsScan scan);

/// Clears the mark on the bills and on all above them, outside the undo history as well.
void IgnoreZeroBills(TKvProject& project, std::span<const int> billIds);

/// Deletes those bills, each with all below it, as one undo step "清理数量和单价为0的清单" (or 分项). Bills that have
/// gone meanwhile, or that a clean-up would no longer find, are passed over. Gives how many went.
int ClearZeroBills(TKvProject& project, std::span<const int> billIds);

} // namespace kovalt
