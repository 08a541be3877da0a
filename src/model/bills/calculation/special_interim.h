#pragma once

#include "data/dataset/column.h"

namespace kovalt {

class TKvProject;

/// 暂估价: the leaves that are marked as provisional, and the provisionally priced resources of all other bills.
Currency CalcSpecialInterimAmount(TKvProject& project, Side side);

} // namespace kovalt
