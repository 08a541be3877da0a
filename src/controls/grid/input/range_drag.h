#pragma once

#include "controls/grid/core/cell_rect.h"

#include <QTimer>

#include <functional>
#include <optional>

class QMouseEvent;

namespace kovalt {

class TWQGrid;

/// The mouse gestures on a grid's range: selecting, moving it by its border, and filling from its handle.
class RangeDrag
{
public:
    explicit RangeDrag(TWQGrid& grid);

    void Press(const QMouseEvent& event);
    void Move(QPoint position);
    void Release(const QMouseEvent& event);
    void Cancel();
    void StopSelecting();

    bool IsActive() const { return m_state != State::Idle; }
    bool IsMoving() const { return m_state == State::Moving; }
    /// Where the cells would go if they were dropped now.
    std::optional<CellRect> Outline() const;

private:
    enum class State { Idle, Selecting, AboutToMove, Moving, Filling };

    bool GrabRange(QPoint position);
    void Select(const QMouseEvent& event);
    void SelectLines(Qt::Orientation along, QPoint header, Qt::KeyboardModifiers modifiers);
    void Follow(QPoint position);
    void ExtendTo(QPoint cell);
    void MoveTarget(QPoint cell);
    void FillTarget(QPoint position);

    /// How far the mouse is before (negative) or beyond the data area, counting from 1.
    int Overshoot(Qt::Orientation along) const;
    void AutoScroll();

    void Drop(CellRect target, const std::function<void()>& transfer);

    TWQGrid& m_grid;
    QTimer m_scrollTimer;
    State m_state = State::Idle;
    QPoint m_position; // of the mouse
    QPoint m_pressPosition;
    QPoint m_reference; // the cell that the target last moved with
    CellRect m_target;
};

} // namespace kovalt
