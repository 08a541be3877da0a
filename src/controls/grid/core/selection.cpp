/*
 * Keeps the current cell, the opposite end of the selection and the range between them. MoveTo
 * asks the host and moves the current cell, SetSelEnd moves the end, and RefreshRange derives the
 * range from both, grown over merged cells in cell mode. Host calls can change the grid or the
 * selection in between, so the order of steps matters and cells are checked again after them.
 */
#include "controls/grid/core/selection.h"

#include <QRect>

namespace kovalt {

using enum TGridDir;

TSelection::KeepScrollPosition::KeepScrollPosition(TSelection& selection)
    : m_selection(selection)
{
    m_selection.DisableScrollIntoView();
}

TSelection::KeepScrollPosition::~KeepScrollPosition()
{
    m_selection.EnableScrollIntoView();
}

TSelection::TSelection(const GridLayout& layout, const TUnions& unions, SelectionHost& host)
    : m_layout(layout)
    , m_unions(unions)
    , m_host(host)
{
}

void TSelection::SetCurrent(QPoint cell)
{
    // Set before the move, since MoveTo snaps to merged cells only in this mode; a refused move
    // brings the old mode back.
    const SelectMode mode = std::exchange(m_mode, SelectMode::Cells);
    if (!MoveTo(cell))
        m_mode = mode;
}

bool TSelection::MoveTo(QPoint cell)
{
    if (m_mode == SelectMode::Cells)
        cell = m_unions.SnapToOwner(cell);
    // Going nowhere still shrinks the range to the current cell and counts as success, so Span
    // goes on to set its end.
    if (cell == m_current || !m_layout.DataCells().Contains(cell)) {
        SetSelEnd(m_current);
        return true;
    }
    // Saving the cell that is left can take rows away.
    if (!m_host.LeaveCurrent(cell) || !m_layout.DataCells().Contains(cell)) {
        // LeaveCurrent has already run, so the cell that stays current has to be entered again.
        m_host.EnterCurrent();
        return false;
    }
    m_current = cell;
    if (m_scrollLocks == 0)
        m_host.Reveal(cell);
    SetSelEnd(cell);
    m_host.EnterCurrent();
    m_host.NotifyCurrentChanged();
    // Uses m_current rather than `cell`, because the host calls above may have moved the selection
    // on.
    SetSelEnd(m_current);
    return true;
}

void TSelection::SetSelEnd(QPoint cell)
{
    if (!m_layout.DataCells().Contains(cell))
        return;
    if (m_scrollLocks == 0 && cell != m_end && cell != m_current)
        m_host.Reveal(cell);
    m_end = cell;
    RefreshRange();
}

void TSelection::RefreshRange()
{
    CellRect range = CellRect::Spanning(m_current, m_end);
    if (m_mode == SelectMode::Cells)
        range = m_unions.Grow(range);
    // Stores the new range before the host hears of it, and stays silent when nothing changed.
    if (std::exchange(m_range, range) != range)
        m_host.RangeChanged();
}

void TSelection::Span(QPoint current, QPoint end)
{
    if (MoveTo(current))
        SetSelEnd(end);
}

TGridDir TSelection::Resolve(TGridDir direction) const
{
    if (direction == gdAuto)
        direction = m_host.EnterDirection();
    return direction == gdAuto ? gdDown : direction;
}

// Steps over the whole block to the next visible line, keeping the other coordinate. The result
// can lie outside the data cells; MoveTo and SetSelEnd cope with that.
QPoint TSelection::Beyond(QPoint from, const CellRect& block, TGridDir direction) const
{
    switch (direction) {
    case gdLeft:
        return {m_layout.cols.sizes.VisibleAtOrBefore(block.left - 1), from.y()};
    case gdRight:
        return {m_layout.cols.sizes.VisibleAtOrAfter(block.right), from.y()};
    case gdUp:
        return {from.x(), m_layout.rows.sizes.VisibleAtOrBefore(block.top - 1)};
    case gdDown:
        return {from.x(), m_layout.rows.sizes.VisibleAtOrAfter(block.bottom)};
    default:
        return from;
    }
}

void TSelection::MoveCurrent(TGridDir direction)
{
    // Starts from the edge of the range, not from the current cell: with columns 2 to 4 selected,
    // a move to the right lands on column 5.
    QPoint target = Beyond(m_current, m_range, Resolve(direction));
    // Behind the last column the move wraps to the first visible data column of the next visible
    // row.
    if (target.x() >= m_layout.cols.Count()) {
        target = {m_layout.cols.sizes.VisibleAtOrAfter(m_layout.cols.fixed),
                  m_layout.rows.sizes.VisibleAtOrAfter(target.y() + 1)};
    }
    // The host gets the direction as it was asked for, so gdAuto arrives unresolved.
    m_host.RedirectMove(target, direction);
    SetCurrent(target);
}

void TSelection::ExtendRange(TGridDir direction)
{
    direction = Resolve(direction);
    const bool sideways = direction == gdLeft || direction == gdRight;
    if (m_mode == (sideways ? SelectMode::Rows : SelectMode::Cols))
        SetSelectMode(SelectMode::Cells);

    // Merged areas that touch the range are passed as a whole. With one over columns 3 and 4 and
    // the end in column 3, a step to column 4 would grow back to the same range; this one goes to
    // column 5.
    CellRect passed = CellRect::Of(m_end);
    for (const CellRect& area : m_unions.Items()) {
        if (area.Intersects(m_range))
            passed = passed.United(area);
    }
    SetSelEnd(Beyond(m_end, passed, direction));
}

void TSelection::SelectRows(int first, int second)
{
    const CellRect data = m_layout.DataCells();
    const KeepScrollPosition keep(*this);
    // Worked out before the move, because MoveTo pulls m_end to the current cell. data.right is
    // exclusive, and Nearest turns it into the last column.
    const QPoint end = data.Nearest({data.right, second == kUnchanged ? m_end.y() : second});
    const SelectMode mode = std::exchange(m_mode, SelectMode::Rows);
    if (!MoveTo(data.Nearest({data.left, first == kUnchanged ? m_current.y() : first}))) {
        m_mode = mode;
        return;
    }
    SetSelectMode(SelectMode::Rows);
    SetSelEnd(end);
}

void TSelection::SelectCols(int first, int second)
{
    const CellRect data = m_layout.DataCells();
    const KeepScrollPosition keep(*this);
    Span(data.Nearest({first == kUnchanged ? m_current.x() : first, data.top}),
         data.Nearest({second == kUnchanged ? m_end.x() : second, data.bottom}));
}

void TSelection::SelectAll()
{
    const KeepScrollPosition keep(*this);
    Span(m_layout.DataCells().TopLeft(), m_layout.DataCells().LastCell());
}

void TSelection::SelectRect(QPoint first, QPoint second)
{
    // If the second corner is already current, starting there spares the host a change of cell.
    if (m_current == second)
        std::swap(first, second);
    Span(first, second);
}

void TSelection::SetSelectMode(SelectMode mode)
{
    m_mode = mode;
    RefreshRange();
    // RefreshRange is silent when the range stays equal, but the host must learn of the new mode
    // as well.
    m_host.RangeChanged();
}

RangeHit TSelection::HitTest(QPoint position) const
{
    // A range that is scrolled under the headers cannot be grabbed there.
    if (!m_layout.DataRect().adjusted(-2, -2, 4, 4).contains(position))
        return RangeHit::None;
    // A cell's rectangle starts on its left and top grid lines, so the closing lines lie one pixel
    // further.
    const QRect outline = m_layout.CellsRect(m_range).adjusted(0, 0, 1, 1);
    // Tested before the border, which it overlaps. With the corner at 100 it covers 97 to 103.
    if (QRect(outline.right() - 3, outline.bottom() - 3, 7, 7).contains(position))
        return RangeHit::FillHandle;
    const bool onBand =
        outline.adjusted(-2, -2, 2, 2).contains(position) && !outline.adjusted(3, 3, -3, -3).contains(position);
    return onBand ? RangeHit::Border : RangeHit::None;
}

void TSelection::SetTint(const SelectionTint& tint)
{
    m_tint = tint;
    m_host.RangeChanged();
}

void TSelection::ClampToGrid()
{
    const CellRect data = m_layout.DataCells();
    if (data.Contains(m_current) && data.Contains(m_end)) {
        RefreshRange();
        return;
    }
    // If data rows now end at 5, a selection from row 4 to row 8 becomes 4 to 5, with the top-left
    // cell current.
    const CellRect range = CellRect::Spanning(data.Nearest(m_current), data.Nearest(m_end));
    const KeepScrollPosition keep(*this);
    MoveTo(range.TopLeft());
    // A cell that is gone cannot stay current, even if the move was refused or no data cell is left.
    if (!data.Contains(m_current))
        m_current = range.TopLeft();
    // Set directly and after MoveTo, which moved the end; SetSelEnd would ignore a cell outside
    // the data.
    m_end = range.LastCell();
    RefreshRange();
}

void TSelection::Translate(QPoint by)
{
    // Both ends shift together without asking the host or checking bounds.
    m_current += by;
    m_end += by;
    RefreshRange();
}

} // namespace kovalt
