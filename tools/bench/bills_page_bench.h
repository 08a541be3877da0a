#pragma once

namespace kovalt {
class TKvProject;
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

/// Times the work of the bills page in a real project window. It leaves the project as it found it.
void MeasureBillsPage(Workspace& workspace, TKvProject& project);

} // namespace kovalt::bench
