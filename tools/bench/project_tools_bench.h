#pragma once

namespace kovalt {
class TKvProject;
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

/// Times the project dialogs that work over the whole project: the data check and the removal of tax. It leaves the
/// project as it found it.
void MeasureProjectTools(Workspace& workspace, TKvProject& project);

} // namespace kovalt::bench
