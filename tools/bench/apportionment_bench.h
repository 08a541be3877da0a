#pragma once

namespace kovalt {
class TKvProject;
} // namespace kovalt

namespace kovalt::bench {

/// Times the apportion dialog: ticking the first top-level bill, and its OK. It leaves the shares in the project.
void MeasureApportionment(TKvProject& project);

} // namespace kovalt::bench
