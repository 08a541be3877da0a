#pragma once

namespace kovalt {

class TKvProject;
struct ClipDocument;

/// The grid of the sub-item view that copies or pastes a ration list.
enum class RationViewKind { Rations = 0, Equipment = 2 };

/// Pastes a ration list under the current bill, after `row` of the grid's rows (before the first when -1), as one
/// undo step "粘贴". Gives the number of rows pasted; 0 when nothing was, after telling the user why.
int PasteRations(TKvProject& project, const ClipDocument& document, int row, RationViewKind grid);

} // namespace kovalt
