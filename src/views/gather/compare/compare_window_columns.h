#pragma once

#include "controls/adapters/columns/grid_column.h"
#include "views/gather/compare/project_compare_window.h"

#include <span>

namespace kovalt {

/// The compare window's grid for its mode.
std::span<const GridColumn> CompareWindowColumns(CompareWindowMode mode);

/// The window's caption for its mode.
QString CompareWindowCaption(CompareWindowMode mode);

/// In the material mode, the first column of each side's group, whose caption carries the side's totals.
inline constexpr const char* kMaterialGroupFields[] = {"SourceAmount", "DifferAmount", "CompareAmount"};

} // namespace kovalt
