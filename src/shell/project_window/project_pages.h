#pragma once

#include "views/common/project_frame.h"

#include <span>
#include <vector>

namespace kovalt {

class ProjectView;

/// A button of a side bar.
struct SideItem
{
    QStringView caption;
    QStringView icon;
    QStringView billsProjectCaption; // where a bills project has another word for it

    QString CaptionIn(const TKvProject& project) const;
};

/// A page of the project window.
struct PageEntry
{
    ProjectPage page;
    SideItem item;
    QStringView commandId;
    QStringView commandCaption;
    /// The pages of its lower pane, from 1 on.
    std::vector<SideItem> details;
    /// Null where the project has no such page.
    ProjectView* (*create)(ProjectFrame&);
    /// Null when every project has the page.
    bool (*offeredIn)(const TKvProject&) = nullptr;
    /// A page without one is reached by its command only.
    bool inSideBar = true;

    bool IsOfferedIn(const TKvProject& project) const { return !offeredIn || offeredIn(project); }
};

/// In the order of the side bar.
std::span<const PageEntry> ProjectPages();

} // namespace kovalt
