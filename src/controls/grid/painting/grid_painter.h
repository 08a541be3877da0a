#pragma once

#include "controls/grid/core/cell_rect.h"

#include <optional>

class QPainter;
class QRect;

namespace kovalt {

class TWQGrid;

/// Paints the part `area` of a grid's viewport. `dropOutline` marks where a dragged range would go.
void PaintGrid(TWQGrid& grid, QPainter& painter, const QRect& area, std::optional<CellRect> dropOutline);

} // namespace kovalt
