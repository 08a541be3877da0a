#pragma once

#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "views/common/project_frame.h"

#include <functional>

// What the commands of several areas ask before they are offered.

namespace kovalt {

inline bool OnBillsPage(ProjectFrame& frame)
{
    return frame.Project().ActiveView() == ProjectPage::Bills;
}

/// On the bills page with a bill selected.
inline bool OnBill(ProjectFrame& frame)
{
    return OnBillsPage(frame) && frame.Project().BillsData().GetCurrentBill();
}

/// A caption in which "%1" stands for 清单 or 分项.
inline std::function<QString(ProjectFrame&)> WithItemCaption(const QString& pattern)
{
    return [pattern](ProjectFrame& frame) { return pattern.arg(frame.Project().GetItemCaption()); };
}

} // namespace kovalt
