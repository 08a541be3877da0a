/*
 * Decides on each press who owns the mouse: a line border being sized, the frame of the selection,
 * or a cell. Later moves and the release follow that choice through m_sizing, the range drag and
 * m_capture, the cell that has asked for the mouse. A move without the left button abandons all
 * three. A press on another cell must first end the running edit, and goes no further if that
 * fails. Hovering and the cursor are brought up to date with each move.
 */
#include "controls/grid/input/grid_mouse.h"

#include "controls/grid/cells/edit_cell.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_hints.h"
#include "controls/grid/input/range_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kovalt {
namespace {

// Pixels on either side of a border within which it can be grabbed.
constexpr int kBorderReach = 4;

QCursor MakeCellCursor(qreal pixelRatio)
{
    constexpr int kSide = 16;
    // Sized in device pixels, while the drawing below keeps to 16 logical ones: a ratio of 1.5
    // gives an image of 24.
    QPixmap image(QSize(kSide, kSide) * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect across(0, 5, kSide, 6);
    const QRect down(5, 0, 6, kSide);
    for (const QRect& bar : {across, down})
        painter.fillRect(bar, Qt::black);
    // White follows after both black bars, or the outline of the second bar would cross the first.
    for (const QRect& bar : {across, down})
        painter.fillRect(bar.adjusted(1, 1, -1, -1), Qt::white);
    painter.end();
    return QCursor(image);
}

} // namespace

GridMouse::GridMouse(TWQGrid& grid)
    : m_grid(grid)
{
}

void GridMouse::Handle(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseMove)
        Move(event);
    else if (event.type() == QEvent::MouseButtonRelease)
        Release(event);
    else
        Press(event);
}

void GridMouse::Leave()
{
    Hover(std::nullopt);
}

void GridMouse::Cancel()
{
    m_sizing.reset();
    m_grid.m_drag->Cancel();
    // The capture is emptied before the cell is told, so the cell no longer holds it while
    // CancelMode runs.
    if (const auto cell = std::exchange(m_capture, {}).lock())
        cell->CancelMode();
}

void GridMouse::ReleaseCapture(const TwqCell& cell)
{
    // A cell that does not hold the capture cannot take it from the one that does.
    if (m_capture.lock().get() == &cell)
        m_capture.reset();
}

std::optional<QPoint> GridMouse::CellAt(QPoint position) const
{
    const QPoint cell = m_grid.MouseToCell(position);
    if (m_grid.GetCellArea(cell) == CellArea::Outside)
        return std::nullopt;
    // Within merged cells, the position counts as their owner.
    return m_grid.Unions().SnapToOwner(cell);
}

void GridMouse::Press(const QMouseEvent& event)
{
    m_grid.m_hints->Hide();
    m_swallowRelease = false;
    // Other buttons leave a sizing in progress as it is.
    if (event.button() == Qt::LeftButton)
        m_sizing = BorderAt(event.pos());
    if (!m_sizing && !m_grid.IsEditing())
        m_grid.setFocus(Qt::MouseFocusReason);

    // A border wins over the frame, and the frame over the cell beneath it. During an edit the
    // frame does not count. UpdateCursor tests in the same order, so that the cursor shows what a
    // press would do.
    const bool onFrame = !m_grid.IsEditing() && m_grid.Selection().HitTest(event.pos()) != RangeHit::None;
    if (!m_sizing && !onFrame && CellAt(event.pos())) {
        PressCell(event);
        return;
    }
    if (!m_sizing)
        m_grid.m_drag->Press(event);
    Fire(m_grid.OnMouseDown, event);
}

void GridMouse::PressCell(const QMouseEvent& event)
{
    m_capture.reset();
    const auto active = m_grid.m_activeCell;
    const bool wasActive = active && active->Coord() == CellAt(event.pos());
    // Taken before the selection moves, since that may scroll another cell under the mouse.
    const QPoint pressed = *CellAt(event.pos());
    if (active && !wasActive) {
        active->CancelMode();
        if (!EndEditForClick())
            return;
    }
    m_grid.m_drag->Press(event);
    Fire(m_grid.OnMouseDown, event);

    // The drag and the handler may have changed the grid, and GetCellAt needs a cell that is still
    // there.
    if (m_grid.GetCellArea(pressed) == CellArea::Outside)
        return;
    if (!m_grid.m_activeCell)
        m_grid.EnterCurrent();
    const auto cell = m_grid.GetCellAt(pressed).shared_from_this();
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton;
    // A first click just makes the cell current, unless the cell wants it or it is a double click.
    // The release is then swallowed too, so that the cell gets no MouseUp without its MouseDown.
    if (wasActive || doubleClick || cell->WantsFirstClick())
        cell->MouseDown(event);
    else
        m_swallowRelease = true;
}

// The click goes no further when the save failed or put up a message.
bool GridMouse::EndEditForClick()
{
    if (!m_grid.IsEditing())
        return true;
    bool focusLeft = false;
    // Ends the connection on return, so the lambda cannot outlive the locals it refers to.
    const QObject scope;
    QObject::connect(qApp, &QApplication::focusChanged, &scope, [&](QWidget*, QWidget* now) {
        // Stays true once set: a message box counts even if it has closed and given the focus
        // back.
        focusLeft = focusLeft || (now != &m_grid && !m_grid.isAncestorOf(now));
    });
    m_grid.SetEditing(false);
    return !focusLeft && !m_grid.Editor().SaveFailed();
}

void GridMouse::Move(const QMouseEvent& event)
{
    // A menu or a message box can take the release.
    if (!event.buttons().testFlag(Qt::LeftButton))
        Cancel();
    Hover(CellAt(event.pos()));
    // Needs the hovered cell that the line above has just set.
    UpdateCursor(event);
    if (m_sizing) {
        Resize(event.pos());
        Fire(m_grid.OnMouseMove, event);
        return;
    }
    if (event.buttons() == Qt::NoButton && m_hovered)
        m_grid.m_hints->Hover(event.pos());
    m_grid.m_drag->Move(event.pos());
    Fire(m_grid.OnMouseMove, event);
    if (const auto cell = Receiver(event.pos()))
        cell->MouseMove(event);
}

void GridMouse::Release(const QMouseEvent& event)
{
    // Taken out first, so that no sizing is in progress any more while the new sizes are applied
    // and handlers run.
    const auto sizing = std::exchange(m_sizing, std::nullopt);
    if (sizing)
        FinishSizing(*sizing);
    m_grid.m_drag->Release(event);
    Fire(m_grid.OnMouseUp, event);
    if (sizing || std::exchange(m_swallowRelease, false))
        return;
    if (const auto cell = Receiver(event.pos()))
        cell->MouseUp(event);
}

std::shared_ptr<TwqCell> GridMouse::Receiver(QPoint position) const
{
    // The capturing cell gets the event wherever the mouse is; otherwise it goes to the cell
    // below, if one is found.
    if (auto cell = m_capture.lock())
        return cell;
    const auto at = CellAt(position);
    TwqCell* cell = at ? m_grid.Cells().FindCell(at->x(), at->y()) : nullptr;
    return cell ? cell->shared_from_this() : nullptr;
}

std::optional<GridMouse::Sizing> GridMouse::BorderAt(QPoint position) const
{
    if (position.x() <= 0 || position.y() <= 0)
        return std::nullopt;
    const GridLayout& layout = m_grid.Layout();
    // Columns are sized within the fixed rows, and rows within the fixed columns. Where the two
    // overlap, a column border is preferred.
    if (m_grid.HasOption(goColSizing) && position.y() < layout.rows.FixedExtent()) {
        if (const auto border = BorderAlong(Qt::Horizontal, position.x()))
            return border;
    }
    if (m_grid.HasOption(goRowSizing) && position.x() < layout.cols.FixedExtent())
        return BorderAlong(Qt::Vertical, position.y());
    return std::nullopt;
}

std::optional<GridMouse::Sizing> GridMouse::BorderAlong(Qt::Orientation along, int position) const
{
    const GridAxis& axis = m_grid.Layout().Axis(along);
    const auto grab = [&](int index, int border) {
        return Sizing{along, index, border - position, axis.sizes.Size(index)};
    };
    const int index = axis.IndexAt(position);
    const int start = axis.Start(index);
    const int end = start + axis.sizes.Size(index);
    // For a line from 100 to 150, position 147 grabs the line itself with an offset of 3, and 103
    // grabs the line before it with an offset of -3.
    if (index < axis.Count() && end - position <= kBorderReach)
        return grab(index, end);
    if (position - start > kBorderReach)
        return std::nullopt;
    // In a scrolled grid the line before this one is out of view, and the border seen here is that
    // of the last fixed line.
    if (start == axis.FixedExtent() && axis.first > axis.fixed)
        return axis.fixed > 0 ? std::optional(grab(axis.fixed - 1, start)) : std::nullopt;
    // A column dragged shut can be dragged open again, but hidden rows belong to a collapsed branch.
    const int previous = along == Qt::Horizontal ? index - 1 : axis.sizes.VisibleAtOrBefore(index - 1);
    return previous >= 0 ? std::optional(grab(previous, start)) : std::nullopt;
}

void GridMouse::Resize(QPoint position)
{
    const Sizing sizing = *m_sizing;
    const GridAxis& axis = m_grid.Layout().Axis(sizing.along);
    const int start = axis.Start(sizing.index);
    // The offset keeps the line from jumping to the mouse when it is grabbed.
    const int border = Along(sizing.along, position) + sizing.grabOffset;
    // A line that already reaches the edge keeps its size while the mouse is beyond it. With start
    // 100 and a client extent of 400, a border at 450 gives size 300, but a line of 350 stays at
    // 350; a border at 60 gives 0.
    const bool atEdgeAlready = start + axis.sizes.Size(sizing.index) >= axis.client && border > axis.client;
    if (!atEdgeAlready)
        m_grid.SetLineSize(sizing.along, sizing.index, std::max(0, std::min(border, axis.client) - start));
    m_grid.m_hints->ShowSize(sizing.along, axis.sizes.Size(sizing.index), position);
}

void GridMouse::FinishSizing(const Sizing& sizing)
{
    m_grid.m_hints->Hide();
    const TSizes& sizes = m_grid.Layout().Axis(sizing.along).sizes;
    const int size = sizes.Size(sizing.index);
    const bool rows = sizing.along == Qt::Vertical;
    if (rows && !m_grid.HasOption(goUnequalRowHeight)) {
        if (sizing.index < m_grid.FixedRowCount() || size == sizing.startSize)
            return;
        // A row dragged shut gets its old height back, since 0 would otherwise become the default
        // height.
        if (size == 0)
            m_grid.SetRowHeight(sizing.index, sizing.startSize);
        else
            m_grid.SetDefaultRowHeight(size);
        return;
    }
    // With whole rows or columns selected, the new size goes to the selected lines as well.
    if (m_grid.Selection().GetSelectMode() != (rows ? SelectMode::Rows : SelectMode::Cols))
        return;
    const CellRect range = m_grid.Selection().Range();
    for (int index = Along(sizing.along, range.TopLeft()); index <= Along(sizing.along, range.LastCell()); ++index) {
        // Giving a hidden line a size would bring it back into view.
        if (sizes.IsVisible(index))
            m_grid.SetLineSize(sizing.along, index, size);
    }
}

void GridMouse::Hover(std::optional<QPoint> cell)
{
    if (cell == m_hovered)
        return;
    m_grid.m_hints->Hide();
    const auto capture = m_capture.lock();
    // While a cell holds the capture, entering and leaving are reported for that cell alone.
    const auto listens = [&](std::optional<QPoint> at) { return at && (!capture || capture->Coord() == at); };
    const auto left = std::exchange(m_hovered, cell);
    if (listens(left))
        Fire(m_grid.OnCellMouseLeave, *left);
    if (listens(cell))
        Fire(m_grid.OnCellMouseEnter, *cell);
}

void GridMouse::UpdateCursor(const QMouseEvent& event)
{
    QWidget& viewport = *m_grid.viewport();
    // While the left button is down the cursor stays as it was at the press, until a drag starts
    // moving.
    if (event.buttons().testFlag(Qt::LeftButton)) {
        if (m_grid.m_drag->IsMoving())
            viewport.unsetCursor();
        return;
    }
    const RangeHit hit = m_grid.IsEditing() ? RangeHit::None : m_grid.Selection().HitTest(event.pos());
    if (const auto border = BorderAt(event.pos())) {
        viewport.setCursor(border->along == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    } else if (hit != RangeHit::None) {
        viewport.setCursor(hit == RangeHit::Border ? Qt::SizeAllCursor : Qt::CrossCursor);
    } else if (m_hovered &&
               m_grid.CellClasses().GetCellClass(m_hovered->x(), m_hovered->y()) == kCellClass<TWqProEditCell>) {
        // Built on first use and then kept.
        if (!m_cellCursor)
            m_cellCursor = MakeCellCursor(viewport.devicePixelRatio());
        viewport.setCursor(*m_cellCursor);
    } else {
        viewport.unsetCursor();
    }
}

} // namespace kovalt
