#pragma once

// 对照项目: the figures of another project beside the bills, to compare quantities and unit prices with.

namespace kovalt {

class TKvBillsTree;
class TKvProject;

/// The changes are rounded, and shown, to so many decimals.
inline constexpr int kComparisonPercentDecimals = 2;

/// Gives each bill the quantity and unit price of its counterpart in `source`, and how many per cent its own lie
/// above them; a 0 there is no figure, and gives no change. A top-level bill's counterpart has its ID; any other
/// bill's is the first child of the parent's counterpart with the same code and name, ignoring case, and in a bills
/// budget the same list code too. A bill without one has no figures to compare with. One undo step.
void LoadComparisonSource(TKvProject& project, const TKvBillsTree& source);

/// Whether some bill holds figures of a comparison project.
bool HasComparisonSource(const TKvProject& project);

} // namespace kovalt
