#pragma once

#include "controls/adapters/columns/grid_column.h"

#include <vector>

namespace kovalt {

class TKvProject;

/// The columns of the bills grid as a project of that kind starts with them.
std::vector<GridColumn> BillsColumns(const TKvProject& project);

} // namespace kovalt
