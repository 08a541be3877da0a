#pragma once

#include "controls/grid/cells/cell.h"

#include <QCursor>

#include <optional>

namespace kovalt {

/// Routes a grid's mouse events to line sizing, the range and the cells, and keeps the cursor and hover up to date.
class GridMouse
{
public:
    explicit GridMouse(TWQGrid& grid);

    void Handle(const QMouseEvent& event);
    void Leave();
    /// Abandons whatever the mouse was doing.
    void Cancel();

    void Capture(TwqCell& cell) { m_capture = cell.weak_from_this(); }
    void ReleaseCapture(const TwqCell& cell);

private:
    struct Sizing
    {
        Qt::Orientation along;
        int index = 0;
        int grabOffset = 0; // from the mouse to the border
        int startSize = 0;
    };

    void Press(const QMouseEvent& event);
    void PressCell(const QMouseEvent& event);
    bool EndEditForClick();
    void Move(const QMouseEvent& event);
    void Release(const QMouseEvent& event);
    std::shared_ptr<TwqCell> Receiver(QPoint position) const;
    std::optional<QPoint> CellAt(QPoint position) const;

    std::optional<Sizing> BorderAt(QPoint position) const;
    std::optional<Sizing> BorderAlong(Qt::Orientation along, int position) const;
    void Resize(QPoint position);
    void FinishSizing(const Sizing& sizing);

    void Hover(std::optional<QPoint> cell);
    void UpdateCursor(const QMouseEvent& event);

    TWQGrid& m_grid;
    std::optional<Sizing> m_sizing;
    std::optional<QPoint> m_hovered;
    std::weak_ptr<TwqCell> m_capture;
    std::optional<QCursor> m_cellCursor;
    bool m_swallowRelease = false;
};

} // namespace kovalt
