#pragma once

#include "reporting/engine/page/output_data.h"

#include <QStringList>

#include <vector>

namespace kovalt {

class TKvProject;

/// The reports of a bid package. They look as their templates say, in a frame, whatever the user's print settings.
/// A template that does not exist is skipped.
std::vector<TPrintComOutputData> BuildTemplateOutputs(TKvProject& project, const QStringList& templateFiles);

} // namespace kovalt
