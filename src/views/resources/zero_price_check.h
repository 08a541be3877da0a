#pragma once

namespace kovalt {

class ProjectFrame;

/// Lists, in the one window that there is for it, the resources that are used but have no budget price.
/// False, and no window, when there are none.
bool ShowZeroPriceCheck(ProjectFrame& frame);
/// An open window turns to this project.
void RefreshZeroPriceCheck(ProjectFrame& frame);

} // namespace kovalt
