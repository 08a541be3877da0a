#pragma once

namespace kovalt {
class TKvProject;
} // namespace kovalt

namespace kovalt::bench {

/// Times 重新评分: grading every bill against the sample libraries, then the statistics. Each run is taken back.
void MeasureGrading(TKvProject& project);

} // namespace kovalt::bench
