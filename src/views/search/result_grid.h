#pragma once

#include "controls/adapters/grid_adapter.h"

namespace kovalt {

class ProjectFrame;

/// A grid for a list of results, without row headers. A double click on a row calls `locate`.
TWQGrid* NewResultGrid(QStringView name, std::function<void()> locate);
/// Leaves only looking and copying. The column of names takes the spare width.
void SetUpResultList(TlmCustomGridDBA& adapter);

/// Shows the bill in the project window, or says that it is gone. `owner` is the start of that sentence:
/// "该定额所在的".
bool LocateBillOrExplain(ProjectFrame& frame, int billId, QStringView owner);

} // namespace kovalt
