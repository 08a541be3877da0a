#pragma once

#include "controls/grid/grid_events.h"

#include <QTimer>

namespace kovalt {

/// Shows a grid's hints: the view's own, texts that do not fit their cells, and the size of a line being dragged.
class GridHints
{
public:
    explicit GridHints(TWQGrid& grid);

    void SetPause(int milliseconds) { m_pause.setInterval(milliseconds); }
    /// The mouse came to rest on another cell.
    void Hover(QPoint position);
    void Hide();
    void ShowSize(Qt::Orientation along, int pixels, QPoint position);

    /// The hint for a position of the viewport; its text is empty when there is none.
    GridHint HintAt(QPoint position) const;

private:
    void Show(const GridHint& hint);

    TWQGrid& m_grid;
    QTimer m_pause;
    QPoint m_position;
    bool m_shown = false;
};

QString SizeHintText(Qt::Orientation along, int pixels, int dotsPerInch);

} // namespace kovalt
