/*
 * Sets up grids that work without an adapter, and keeps one chosen column as wide as the free
 * space allows. SetUpPlainGrid gives the columns their starting widths, so StretchColumn has to
 * come after it: the stretcher takes the width it finds as its lower limit.
 */
#include "views/common/plain_grid.h"

#include "controls/grid/grid.h"

#include <QMouseEvent>

namespace kovalt {
namespace {

class ColumnStretcher : public QObject
{
public:
    ColumnStretcher(TWQGrid& grid, int col)
        : QObject(&grid)
        , m_grid(grid)
        , m_col(col)
        , m_least(grid.GetColWidth(col))
    {
        grid.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued, so that the widths change after the grid has handled the resize itself, not in
        // the middle of it.
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, &ColumnStretcher::Stretch, Qt::QueuedConnection);
        return false;
    }

private:
    void Stretch()
    {
        const int others = m_grid.GetVisibleColsWidth() - m_grid.GetColWidth(m_col);
        // With a viewport of 500 and 300 taken by the others, the column gets 199; at 350 it would
        // get 49, so a least width of 100 holds instead.
        m_grid.SetColWidth(m_col, std::max(m_least, m_grid.viewport()->width() - others - 1));
    }

    TWQGrid& m_grid;
    int m_col;
    int m_least;
};

} // namespace

void SetUpPlainGrid(TWQGrid& grid, std::span<const PlainColumn> columns)
{
    grid.SetOptions(goColSizing | goAlwaysShowSelection | goCellNotMaintainData | goShowTreeLine);
    grid.SetFixedColCount(0);
    grid.SetColCount(static_cast<int>(columns.size()));
    grid.SetRowCount(grid.FixedRowCount());
    for (int col = 0; const PlainColumn& column : columns) {
        grid.GetCell(col, 0).SetText(column.title.toString());
        grid.SetColWidth(col, column.width);
        grid.SetColAlign(col, ToTextAlign(column.align));
        grid.SetCellAlign(col++, 0, TextAlign::MiddleCenter);
    }
}

void StretchColumn(TWQGrid& grid, int col)
{
    // The grid is its QObject parent and deletes it.
    new ColumnStretcher(grid, col);
}

bool IsLeftDoubleClick(const QMouseEvent& event)
{
    return event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton;
}

} // namespace kovalt
