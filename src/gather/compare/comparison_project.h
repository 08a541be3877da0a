#pragma once

#include <QString>

namespace kovalt {

class TKvProject;

/// Puts the figures of that section file beside the project's bills as its 对照项目 (LoadComparisonSource). False,
/// after a warning, when the file cannot be opened or is of the other family; a file that was not open is closed
/// again.
bool LoadComparisonProject(TKvProject& project, const QString& fileName);

} // namespace kovalt
