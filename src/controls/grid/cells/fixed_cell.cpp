#include "controls/grid/cells/fixed_cell.h"

#include "controls/grid/grid.h"
#include "controls/grid/painting/grid_colors.h"

#include <QPainter>

namespace kovalt {

bool TWqProFixedCell::HeadsSelectedRows() const
{
    const CellRect bounds = GetBounds();
    const CellRect range = Grid().Selection().Range();
    return bounds.right == Grid().FixedColCount() && bounds.top < range.bottom && range.top < bounds.bottom;
}

bool TWqProFixedCell::HeadsSelectedCols() const
{
    const CellRect bounds = GetBounds();
    const CellRect range = Grid().Selection().Range();
    return bounds.bottom == Grid().FixedRowCount() && bounds.left < range.right && range.left < bounds.right;
}

QString TWqProFixedCell::HeaderText() const
{
    if (QString text = GetDisplayText(); !text.isEmpty())
        return text;
    const TWQGrid& grid = Grid();
    const QPoint inData = Coord() - QPoint(grid.FixedColCount(), grid.FixedRowCount());
    if (inData.y() == -1 && inData.x() >= 0 && grid.HasOption(goFixedRowShowNo))
        return QString::number(inData.x() + grid.FixedRowFirstNo());
    // Rows run on without gaps where collapsed branches or filtered rows are hidden.
    if (inData.x() == -1 && inData.y() >= 0 && grid.HasOption(goFixedColShowNo))
        return QString::number(grid.VisibleRowsBefore(Coord().y()) - grid.VisibleRowsBefore(grid.FixedRowCount()) +
                               grid.FixedColFirstNo());
    return {};
}

void TWqProFixedCell::Draw(QPainter& painter, const QRect& rect)
{
    const bool rows = HeadsSelectedRows();
    if (rows || HeadsSelectedCols()) {
        const GridColors colors(Grid());
        const bool whole = Grid().Selection().GetSelectMode() == (rows ? SelectMode::Rows : SelectMode::Cols);
        painter.fillRect(rect, whole ? colors.selectedHeader : colors.litHeader);
        painter.fillRect(rows ? QRect(rect.right() + 1, rect.top(), 1, rect.height() + 1)
                              : QRect(rect.left(), rect.bottom() + 1, rect.width() + 1, 1),
                         colors.frame);
    }
    const CellFont font = Font();
    painter.setFont(font.font);
    painter.setPen(font.color);
    DrawText(painter, rect, HeaderText(), TextWrap::Words);
}

} // namespace kovalt
