#pragma once

#include "reporting/engine/page/output_data.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kovalt {

class TKvProject;
class TlmDataView;

/// The reports of a bid package. They look as their templates say, in a frame, whatever the user's print settings.
/// A template that does not exist is skipped. `otherViews` answers the data views that are not the project's own.
std::vector<TPrintComOutputData> BuildTemplateOutputs(TKvProject& project, const QStringList& templateFiles,
                                                      const std::function<TlmDataView*(int number)>& otherViews = {});

} // namespace kovalt
