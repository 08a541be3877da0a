#pragma once

#include "controls/grid/cells/check_box_cell.h"

#include <QStringView>

#include <span>

class QMouseEvent;

namespace kovalt {

class TWQGrid;

struct PlainColumn
{
    QStringView title;
    int width = 100;
    Qt::Alignment align = Qt::AlignLeft;
};

/// For a grid without an adapter, whose texts come from `OnGetCellText`: one row of titles, no row numbers, no rows.
void SetUpPlainGrid(TWQGrid& grid, std::span<const PlainColumn> columns);

/// From now on the column takes the width that the others leave, but no less than it has now.
void StretchColumn(TWQGrid& grid, int col);

/// Whether the event is a double click with the left button.
bool IsLeftDoubleClick(const QMouseEvent& event);

/// The check box of a list to pick from: the first click ticks it.
class TickCell : public TWqCheckBoxCell
{
public:
    bool WantsFirstClick() const override { return true; }
};

} // namespace kovalt
