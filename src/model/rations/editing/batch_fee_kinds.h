#pragma once

#include <span>

namespace kovalt {

class TKvProject;

/// Which rations a new fee kind reaches.
enum class FeeKindReach {
    ChosenRows,
    /// Every row of the project whose code is that of a chosen row.
    SameCodeEverywhere,
};

/// Gives the rows the fee kind as one undo step "批量修改定额取费类别", recalculates them, and then their bills once
/// when the project calculates in real time.
void SetRationsFeeKind(TKvProject& project, std::span<const int> rationIds, int feeKind, FeeKindReach reach);

} // namespace kovalt
