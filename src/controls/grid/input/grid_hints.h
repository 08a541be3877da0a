#pragma once

#include "controls/grid/grid_events.h"
#include "foundation/numbers/typed_figures.h"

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
    /// Tells the user at once, beside the cell, what it takes; for a key that the cell cannot use.
    void TellAtCell(QPoint cell, const QString& text);

    /// The hint for a position of the viewport; its text is empty when there is none.
    GridHint HintAt(QPoint position) const;

private:
    void Show(const GridHint& hint);

    TWQGrid& m_grid;
    QTimer m_pause;
    QPoint m_position;
    bool m_shown = false;
};

/// For a key typed into a figure cell: a key that no figure holds is told at once at the current cell. The cell keeps
/// it, and refuses the entry as a whole when it is no figure.
void TellUnlessFigureKey(TWQGrid& grid, QChar key, FigureKind kind = FigureKind::Decimal);
/// Tells at the current cell what it takes, for a key that it has dropped.
void TellRefusedKey(TWQGrid& grid, FigureKind kind);

QString SizeHintText(Qt::Orientation along, int pixels, int dotsPerInch);

} // namespace kovalt
