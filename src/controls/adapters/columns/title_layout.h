#pragma once

#include "controls/adapters/columns/grid_column.h"

#include <span>
#include <vector>

namespace kovalt {

/// The header cells that the titles of neighbouring columns share, with the first title in column 0. A heading that
/// the titles only imply does not reach from the `frozen` columns into those that scroll.
std::vector<CellRect> MergedTitleCells(std::span<const TlmGridColumnTitle* const> titles, int rowCount, int frozen);

} // namespace kovalt
