#pragma once

#include <QString>

namespace kovalt::datatool {

/// Builds the report templates of every source in the folder, for each edition and side that it is listed for, and
/// removes any other template from `outputFolder`. Bad input throws Error, and nothing is written.
void BuildReports(const QString& sourceFolder, const QString& outputFolder);

} // namespace kovalt::datatool
