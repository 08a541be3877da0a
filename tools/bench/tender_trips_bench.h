#pragma once

#include <QString>

namespace kovalt::bench {

/// One step of the tenders suite, `<trip>:export:<folder>` or `<trip>:import:<folder>`: the export from the reference
/// section of the user's folder, or the reading back of what it left in the folder.
void RunTenderTripStep(const QString& step);

} // namespace kovalt::bench
