#pragma once

namespace kovalt {

class ProjectFrame;

/// The dialog 项目属性. OK stores the values, recalculates what they affect and has the views apply them.
void ShowProjectProportiesForm(ProjectFrame& frame);

} // namespace kovalt
