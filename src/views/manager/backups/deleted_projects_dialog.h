#pragma once

class QWidget;

namespace kovalt {

class TManageProjects;

/// Lists the sections that were deleted, to restore them or remove them for good.
void ShowDeletedProjectsForm(TManageProjects& catalogue, QWidget* parent);

} // namespace kovalt
