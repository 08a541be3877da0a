#pragma once

#include "model/rations/ration_data.h"

namespace kovalt {

/// Has the view show codes, kinds and expressions as the user knows them, and work out the expressions typed into it.
void ConnectCellTexts(TKvRationData& rations, TKvRationData::View& view);

} // namespace kovalt
