#pragma once

#include "projects/workspace.h"

#include <optional>

class QWidget;

namespace kovalt {

/// Asks for all that Workspace::NewProject needs, proposing that construction project. One whose name was typed is
/// created on OK.
std::optional<NewProjectRequest> ExecuteNewProjForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent);

} // namespace kovalt
