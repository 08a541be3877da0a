#pragma once

#include "views/gather/project_file_picker.h"

#include <optional>

namespace kovalt {

/// Whether a side of a comparison may be a fixed-bills file: the reports compare them, the compare window does not.
enum class FixedBillsFiles { Refused, Taken };

/// Browses the projects for the file of one side of a comparison, opening on that construction project. Nothing when
/// the user cancels, or when the file is missing or no project file, which a warning then says.
std::optional<PickedProjectFile> BrowseCompareFile(QWidget* parent, TManageProjects& catalogue,
                                                   const QString& buildProjectName, FixedBillsFiles fixedBills);

/// How the pickers show a section: its construction project's full name, "\" and its own name.
QString CompareDisplayName(const PickedProjectFile& file);

} // namespace kovalt
