#pragma once

#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "views/common/main_frame.h"

namespace kovalt {

/// The node selected in the catalogue of projects, or null.
inline CatalogueNode* SelectedNode(const MainFrame& main)
{
    return main.GetWorkspace().Catalogue().Tree().GetSelectedNode();
}

} // namespace kovalt
