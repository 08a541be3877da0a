#pragma once

#include "controls/grid/core/cell_rect.h"

namespace kovalt {

class TWQGrid;

// What dropping a dragged range does to the cells. The texts travel over the clipboard, so that a view that takes
// over copying and pasting takes these over too.

/// Clears only those source cells whose text has arrived.
void MoveCells(TWQGrid& grid, CellRect source, CellRect target);
void DuplicateCells(TWQGrid& grid, CellRect source, CellRect target);
/// Repeats `source` downwards or to the right over the rest of `target`.
void RepeatCells(TWQGrid& grid, CellRect source, CellRect target);

} // namespace kovalt
