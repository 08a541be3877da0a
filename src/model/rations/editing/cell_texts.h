#pragma once

#include "model/rations/ration_data.h"

namespace kovalt {

/// Has the view show codes, kinds and expressions as the user knows them, and work out the expressions typed into it.
/// 人工, 材料 or 机械 for a quantity-price item's kind; empty for any other number.
QString ItemKindName(int kind);

void ConnectCellTexts(TKvRationData& rations, TKvRationData::View& view);

} // namespace kovalt
