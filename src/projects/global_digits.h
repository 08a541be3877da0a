#pragma once

namespace kovalt {

class TKvProjList;

/// After the general decimals have changed: the open projects that use them show them, and may be calculated anew.
void FollowGlobalDigits(TKvProjList& projects);

} // namespace kovalt
