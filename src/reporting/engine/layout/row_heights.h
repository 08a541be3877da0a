#pragma once

namespace kovalt {

struct ReportTemplate;

/// Makes the running rows of the flow or cross-tab at least as high as one line of the tallest text printed in
/// them, so that a large body font takes the room it needs instead of running over the rows around it. Rows that
/// hold their text already keep the height that the template gives them.
/// Returns whether the rows grew, which changes how many fit on a page.
bool FitRowsToTheirText(ReportTemplate& report);

} // namespace kovalt
