#pragma once

#include "model/project/project_catalogue.h"

#include <vector>

namespace kovalt {

/// Reads a section's summary straight from its file, without opening it as a project.
/// Empty when the file does not open. Throws when its content makes no sense.
std::vector<SummaryValue> ParseFileSummary(const QString& fileName);

} // namespace kovalt
