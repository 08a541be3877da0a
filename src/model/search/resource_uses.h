#pragma once

#include "model/search/result_list.h"
#include "model/search/search_records.h"

namespace kovalt {

class TKvProject;

/// Lists the rations and items that use the resource under their bills, all in the project's order.
/// Those of apportionment bills are left out.
void FillResourceUses(ResultList<ResourceUse>& list, TKvProject& project, int resourceId);

} // namespace kovalt
