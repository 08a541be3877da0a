#pragma once

#include <QString>

namespace kovalt {
class TKvProject;
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

/// Times the forward and the reverse tender adjustment. With a folder it leaves there the project after a reverse
/// target on bill 1, as tender.zvp.
void MeasureTender(Workspace& workspace, TKvProject& project, const QString& keepFolder);

} // namespace kovalt::bench
