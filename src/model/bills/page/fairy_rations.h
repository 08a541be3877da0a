#pragma once

#include <QStringList>

namespace kovalt {

class TKvProject;

/// Adds the rations that the bills wizard names, in their order, to the list of the page in front: the rations of the
/// current bill, or on the apportionment page the apportionment's own list. One undo step; the number added.
int AddFairyRations(TKvProject& project, const QStringList& codes, int feeKind);

} // namespace kovalt
