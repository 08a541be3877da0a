#pragma once

#include <QPoint>

class QScrollBar;
class QWheelEvent;

namespace kovalt {

class TWQGrid;

/// Keeps a grid's scroll bars and its first line in step. The bars count visible lines only.
class GridScroller
{
public:
    explicit GridScroller(TWQGrid& grid);

    /// Thousands of rows may be inserted or hidden one by one; the bars are worked out once, afterwards.
    void ScheduleUpdate();
    void UpdateBars();
    void FollowBar(Qt::Orientation along);
    void Wheel(QWheelEvent& event);
    /// Scrolls by visible lines, no further than to show the last one.
    void Step(Qt::Orientation along, int lines);

private:
    QScrollBar& Bar(Qt::Orientation along) const;
    int Position(Qt::Orientation along) const;
    int LastPosition(Qt::Orientation along) const;
    void ScrollTo(Qt::Orientation along, int position);
    void Turn(Qt::Orientation along, int angle, int linesPerNotch);

    TWQGrid& m_grid;
    QPoint m_wheelRest; // what a fine wheel or touchpad has turned short of a whole line
    bool m_scheduled = false;
    bool m_updating = false;
};

} // namespace kovalt
