#pragma once

#include "model/project/project.h"
#include "views/common/project_frame.h"

// What the commands of several areas ask before they are offered.

namespace kovalt {

inline bool OnBillsPage(ProjectFrame& frame)
{
    return frame.Project().ActiveView() == ProjectPage::Bills;
}

} // namespace kovalt
