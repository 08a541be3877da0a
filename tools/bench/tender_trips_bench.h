#pragma once

#include <QString>

namespace kovalt::bench {

/// One step of the tenders suite, `<trip>:<adjust, export or import>:<folder>`: the bidder's adjustment saved in the
/// reference section of the user's folder, the export from that section, or the reading back of what the export left
/// in the folder.
void RunTenderTripStep(const QString& step);

} // namespace kovalt::bench
