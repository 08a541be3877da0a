#pragma once

#include <QString>

namespace kovalt {

class TdsGatherTree;
class TTempGclTree;

/// Writes the gathered trees into the file for the outside metering system, in one transaction. The file is
/// replaced only when the whole export has succeeded. Throws on failure.
void ExportMeteringDatabase(TdsGatherTree& gatherTree, TTempGclTree& tempTree, const QString& fileName);

} // namespace kovalt
