/*
 * Turns mouse presses, moves and releases on a grid into one gesture at a time. Press chooses the
 * state, Move records the mouse and runs a timer while it is outside the data area, and Follow
 * applies a position according to the state. The timer scrolls and then calls Follow again, so a
 * gesture goes on while the mouse stands still. Selecting changes the selection at once, whereas
 * moving and filling change only m_target until Release transfers the cells.
 */
#include "controls/grid/input/range_drag.h"

#include "controls/grid/clipboard/range_transfer.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_scroller.h"
#include "foundation/messages/guarded.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace kovalt {
namespace {

constexpr int kFirstScrollDelay = 30;

/// The further out the mouse is, the faster the grid scrolls.
int ScrollInterval(int distance)
{
    // The cap keeps the interval above zero: a distance of 0 gives 500 ms, 20 gives 300, and 49 or
    // more gives 10.
    return 500 - 10 * std::min(distance, 49);
}

} // namespace

RangeDrag::RangeDrag(TWQGrid& grid)
    : m_grid(grid)
{
    // The timer repeats by default, so a scroll that fails must cancel the gesture, or it would
    // fire and fail again.
    m_scrollTimer.callOnTimeout([this] {
        if (!RunGuarded([this] { AutoScroll(); }))
            Cancel();
    });
}

std::optional<CellRect> RangeDrag::Outline() const
{
    return m_state == State::Moving || m_state == State::Filling ? std::optional(m_target) : std::nullopt;
}

void RangeDrag::Cancel()
{
    // Asked before the state is reset, because an idle gesture has no outline and the old one
    // would stay on screen.
    if (Outline())
        m_grid.InvalidateAll();
    m_state = State::Idle;
    m_scrollTimer.stop();
}

void RangeDrag::StopSelecting()
{
    if (m_state == State::Selecting)
        Cancel();
}

void RangeDrag::Press(const QMouseEvent& event)
{
    // Read before Cancel clears the state. A press during a gesture, such as a second button, only
    // ends that gesture and selects nothing.
    const bool busy = IsActive() || m_grid.IsEditing();
    Cancel();
    if (!busy && !(event.button() == Qt::LeftButton && GrabRange(event.pos())))
        Select(event);
}

bool RangeDrag::GrabRange(QPoint position)
{
    const RangeHit hit = m_grid.Selection().HitTest(position);
    if (hit == RangeHit::None)
        return false;
    // The handle starts filling at once, but the border waits in AboutToMove until the mouse has
    // travelled. As the target starts as the range itself, a release without a move transfers
    // nothing.
    m_state = hit == RangeHit::FillHandle ? State::Filling : State::AboutToMove;
    m_target = m_grid.Selection().Range();
    m_reference = m_target.Nearest(m_grid.MouseToCell(position));
    m_pressPosition = position;
    m_grid.InvalidateAll();
    return true;
}

void RangeDrag::Select(const QMouseEvent& event)
{
    TSelection& selection = m_grid.Selection();
    const QPoint cell = m_grid.MouseToCell(event.pos());
    const CellArea area = m_grid.GetCellArea(cell);
    const CellRect range = selection.Range();
    const bool left = event.button() == Qt::LeftButton;
    // A press with another button on the range, or on a header beside it, leaves the range as it
    // is.
    const bool onRange = range.Contains(cell) || (area == CellArea::FixedCol && range.HasRow(cell.y())) ||
                         (area == CellArea::FixedRow && range.HasCol(cell.x()));
    if (area == CellArea::Outside || (!left && onRange))
        return;
    if (area == CellArea::Corner) {
        selection.SelectAll();
        return;
    }
    // Other buttons may still set the current cell below, but the state stays idle, so moving the
    // mouse does not extend anything.
    if (left)
        m_state = State::Selecting;
    if (area != CellArea::Data) {
        SelectLines(area == CellArea::FixedCol ? Qt::Vertical : Qt::Horizontal, cell, event.modifiers());
    } else if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        selection.SetSelectMode(SelectMode::Cells);
        selection.SetSelEnd(cell);
    } else {
        selection.SetCurrent(cell);
    }
}

void RangeDrag::SelectLines(Qt::Orientation along, QPoint header, Qt::KeyboardModifiers modifiers)
{
    TSelection& selection = m_grid.Selection();
    // A header can be a merged area, so the press stands for all the lines that it covers.
    const CellRect pressed = m_grid.Unions().Grow(CellRect::Of(header));
    int first = Along(along, pressed.TopLeft());
    int second = Along(along, pressed.LastCell());
    // Shift keeps the anchor and moves the other end to the far side of the header. With row 10
    // current, a header over rows 3 to 5 gives 3, and one over rows 12 to 14 gives 14.
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (first < Along(along, selection.Current()))
            second = first;
        first = TSelection::kUnchanged;
    }
    if (along == Qt::Vertical) {
        selection.SelectRows(first, second);
        return;
    }
    selection.SetSelectMode(SelectMode::Cols);
    selection.SelectCols(first, second);
    // Columns that do not cover the full data height count as cells, so a drag that follows
    // extends them by cell and may scroll vertically.
    const bool whole = selection.Range().Height() == m_grid.Layout().DataCells().Height();
    selection.SetSelectMode(whole ? SelectMode::Cols : SelectMode::Cells);
}

void RangeDrag::Move(QPoint position)
{
    if (!IsActive())
        return;
    // Kept as it came, outside the data area too, since Overshoot and the timer work from it.
    m_position = position;
    // A running timer is not restarted, or a steady stream of moves would keep putting off the
    // scroll.
    if (Overshoot(Qt::Horizontal) == 0 && Overshoot(Qt::Vertical) == 0)
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start(kFirstScrollDelay);
    Follow(position);
}

void RangeDrag::Follow(QPoint position)
{
    const QRect data = m_grid.GetDataRect();
    // CellRect ends are exclusive while QRect's right and bottom are inclusive, hence the added
    // ones. A mouse outside the data is treated as being at its edge.
    position = CellRect{data.left(), data.top(), data.right() + 1, data.bottom() + 1}.Nearest(position);
    // Only the timer scrolls, at its own pace.
    const TSelection::KeepScrollPosition keep(m_grid.Selection());
    const QPoint cell = m_grid.MouseToCell(position);
    if (m_state == State::AboutToMove) {
        // Measured from the true mouse position, not the clamped one. Once moving, the gesture
        // stays so, even back over its first cell.
        const QPoint travel = m_position - m_pressPosition;
        if (std::max(std::abs(travel.x()), std::abs(travel.y())) > QApplication::startDragDistance() &&
            cell != m_reference)
            m_state = State::Moving;
    }
    if (m_state == State::Selecting)
        ExtendTo(cell);
    else if (m_state == State::Moving)
        MoveTarget(cell);
    else if (m_state == State::Filling)
        FillTarget(position);
    if (Outline())
        m_grid.InvalidateAll();
}

void RangeDrag::ExtendTo(QPoint cell)
{
    TSelection& selection = m_grid.Selection();
    if (selection.GetSelectMode() == SelectMode::Rows)
        selection.SelectRows(TSelection::kUnchanged, cell.y());
    else if (selection.GetSelectMode() == SelectMode::Cols)
        selection.SelectCols(TSelection::kUnchanged, cell.x());
    else
        selection.SetSelEnd(cell);
}

void RangeDrag::MoveTarget(QPoint cell)
{
    const CellRect data = m_grid.Layout().DataCells();
    const QPoint wanted = cell - m_reference;
    // Right and bottom are exclusive. With data 1 to 11, a target 8 to 10 and a wanted shift of 2,
    // the target moves by 1 to 9 to 11. The reference moves by that same 1, so it stays on the
    // same cell of the target.
    const QPoint by(std::max(data.left - m_target.left, std::min(wanted.x(), data.right - m_target.right)),
                    std::max(data.top - m_target.top, std::min(wanted.y(), data.bottom - m_target.bottom)));
    m_target = m_target.Translated(by);
    m_reference += by;
}

void RangeDrag::FillTarget(QPoint position)
{
    const CellRect range = m_grid.Selection().Range();
    QPoint cell = m_grid.MouseToCell(position);
    if (cell.x() < range.left || cell.y() < range.top)
        return;
    // A cell counts once the mouse has passed its middle.
    const QPoint middle = m_grid.GetCellsRect(CellRect::Of(cell)).center();
    // In the left half of column 5, for example, the mouse still counts as being in column 4.
    cell -= QPoint(position.x() < middle.x() ? 1 : 0, position.y() < middle.y() ? 1 : 0);

    const QPoint distance = position - m_grid.GetCellsRect(range).topLeft();
    m_target = range;
    // Each call starts from the range and changes one side only. Downwards it may also shrink, but
    // at least the top row stays; to the right it only grows.
    if (cell.x() < range.right || distance.x() < distance.y())
        m_target.bottom = std::max(range.top, cell.y()) + 1;
    else
        m_target.right = cell.x() + 1;
}

int RangeDrag::Overshoot(Qt::Orientation along) const
{
    // Whole rows have nothing to gain from scrolling sideways, nor whole columns from scrolling
    // down.
    const SelectMode wholeLines = along == Qt::Horizontal ? SelectMode::Rows : SelectMode::Cols;
    if (m_grid.Selection().GetSelectMode() == wholeLines)
        return 0;
    const GridAxis& axis = m_grid.Layout().Axis(along);
    const int position = Along(along, m_position);
    // With a client size of 200, position 200 gives 1 and 203 gives 4; with a fixed extent of 20,
    // position 15 gives -5.
    return position >= axis.client ? position - axis.client + 1 : std::min(0, position - axis.FixedExtent());
}

void RangeDrag::AutoScroll()
{
    const QPoint before = m_grid.TopLeft();
    int distance = 0;
    for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        if (const int overshoot = Overshoot(along)) {
            m_grid.m_scroller->Step(along, overshoot > 0 ? 1 : -1);
            distance = std::max(distance, std::abs(overshoot) - 1);
        }
    }
    // Nothing moved, so the end is reached; a later Move outside the data area starts the timer
    // again.
    if (m_grid.TopLeft() == before)
        m_scrollTimer.stop();
    else
        m_scrollTimer.start(ScrollInterval(distance));
    Follow(m_position);
}

void RangeDrag::Release(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    // State and target are taken before Cancel, which clears both. A plain selection has no
    // outline, so its target equals the source and nothing is transferred.
    const State state = m_state;
    const CellRect source = m_grid.Selection().Range();
    const CellRect target = Outline().value_or(source);
    Cancel();
    if (target == source)
        return;
    if (state == State::Filling) {
        Drop(target, [&] {
            // The flag is set back as soon as the cells are repeated, also when that throws, and
            // so before OnAfterDragDrop fires.
            const QScopedValueRollback filling(m_grid.m_fillPaste, true);
            RepeatCells(m_grid, source, target);
        });
    } else if (Allows(m_grid.OnCanDragRange, target)) {
        const auto transfer = event.modifiers().testFlag(Qt::ControlModifier) ? DuplicateCells : MoveCells;
        Drop(target, [&] { transfer(m_grid, source, target); });
    }
}

void RangeDrag::Drop(CellRect target, const std::function<void()>& transfer)
{
    Fire(m_grid.OnBeforeDragDrop, target);
    try {
        transfer();
        m_grid.Selection().SetCurrent(target.TopLeft());
        m_grid.Selection().SetSelEnd(target.LastCell());
    } catch (...) {
        // Views open an undo step before the drop and rely on this to close it.
        Fire(m_grid.OnAfterDragDrop, target);
        throw;
    }
    Fire(m_grid.OnAfterDragDrop, target);
}

} // namespace kovalt
