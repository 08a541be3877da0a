#pragma once

#include "model/project/related_files.h"

#include <QString>

#include <optional>

class QWidget;

namespace kovalt {

class TManageProjects;

/// Chooses one of a construction project's fee-rate or unit-price files, which the user may first copy from another
/// construction project or import. Gives its path. `fileName` is the path to select at first.
std::optional<QString> BrowseRelaFile(TManageProjects& catalogue, const QString& buildProjectPath, RelatedFileType type,
                                      const QString& fileName, QWidget* parent);

} // namespace kovalt
