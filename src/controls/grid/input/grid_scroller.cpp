/*
 * Keeps the scroll bars and the first visible line of a grid in step. Positions count visible
 * lines after the fixed ones, not pixels. Layout changes reach the bars through UpdateBars, bar
 * movements reach the grid through FollowBar, and m_updating keeps the first from setting off the
 * second.
 */
#include "controls/grid/input/grid_scroller.h"

#include "controls/grid/grid.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

namespace kovalt {
namespace {

constexpr int kUsualWheelLines = 3;

} // namespace

GridScroller::GridScroller(TWQGrid& grid)
    : m_grid(grid)
{
}

QScrollBar& GridScroller::Bar(Qt::Orientation along) const
{
    return *(along == Qt::Horizontal ? m_grid.horizontalScrollBar() : m_grid.verticalScrollBar());
}

int GridScroller::Position(Qt::Orientation along) const
{
    const GridAxis& axis = m_grid.Layout().Axis(along);
    return axis.sizes.VisibleBefore(axis.first) - axis.sizes.VisibleBefore(axis.fixed);
}

int GridScroller::LastPosition(Qt::Orientation along) const
{
    const GridAxis& axis = m_grid.Layout().Axis(along);
    const int first = axis.FirstToShow(axis.sizes.VisibleAtOrBefore(axis.Count() - 1), Visibility::Fully);
    // Never less than the present position, or the bar's range would cut it off.
    return std::max(Position(along), axis.sizes.VisibleBefore(first) - axis.sizes.VisibleBefore(axis.fixed));
}

void GridScroller::ScheduleUpdate()
{
    // Several requests before the event loop runs again end in one update.
    if (!std::exchange(m_scheduled, true))
        QMetaObject::invokeMethod(
            &m_grid, [this] { UpdateBars(); }, Qt::QueuedConnection);
}

void GridScroller::UpdateBars()
{
    // Cleared first, so that a change during the update can schedule another.
    m_scheduled = false;
    const QScopedValueRollback updating(m_updating, true);
    for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        // The range comes before the value, which the bar would otherwise clamp to the old range.
        Bar(along).setRange(0, LastPosition(along));
        Bar(along).setPageStep(m_grid.Layout().Axis(along).Page());
        Bar(along).setValue(Position(along));
    }
}

void GridScroller::FollowBar(Qt::Orientation along)
{
    if (!m_updating)
        ScrollTo(along, Bar(along).value());
}

void GridScroller::ScrollTo(Qt::Orientation along, int position)
{
    // At the very start hidden lines stay within the view, so that they appear when they are shown again.
    const GridAxis& axis = m_grid.Layout().Axis(along);
    const int first = position <= 0 ? axis.fixed : axis.sizes.Step(axis.fixed, position);
    m_grid.SetTopLeft(WithAlong(along, m_grid.TopLeft(), first));
}

void GridScroller::Step(Qt::Orientation along, int lines)
{
    // Zero must not reach ScrollTo, which could still shift the first line.
    if (lines != 0)
        ScrollTo(along, std::min(Position(along) + lines, LastPosition(along)));
}

void GridScroller::Turn(Qt::Orientation along, int angle, int linesPerNotch)
{
    // Keeps what is short of a full notch of 120 for the next turn: an angle of 50 at 3 lines
    // makes 150, which scrolls one line and leaves 30.
    const int turned = Along(along, m_wheelRest) + angle * linesPerNotch;
    m_wheelRest = WithAlong(along, m_wheelRest, turned % QWheelEvent::DefaultDeltasPerStep);
    Step(along, -turned / QWheelEvent::DefaultDeltasPerStep);
}

void GridScroller::Wheel(QWheelEvent& event)
{
    const int lines = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : kUsualWheelLines;
    Turn(event.modifiers().testFlag(Qt::ControlModifier) ? Qt::Horizontal : Qt::Vertical, event.angleDelta().y(),
         lines);
    Turn(Qt::Horizontal, event.angleDelta().x(), 1);
    event.accept();
}

} // namespace kovalt
