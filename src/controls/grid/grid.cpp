/*
 * Ties the table widget to Qt: it sets up the helper objects, routes events to them, and turns
 * changes of data or look into repaints. Keys go to the keyboard helper, mouse events to the mouse
 * helper, and wheel and scroll bar movements to the scroller, while painting reads the grid
 * through PaintGrid. Invalidation is suppressed while the update counter is above zero, and
 * EndUpdate asks for a full repaint instead. The layout takes its visible size from the viewport
 * and its minimum row height from the font, so resizing and font changes both lead to
 * LayoutChanged.
 */
#include "controls/grid/grid.h"

#include "controls/grid/editors/text_editors.h"
#include "controls/grid/input/grid_hints.h"
#include "controls/grid/input/grid_keyboard.h"
#include "controls/grid/input/grid_mouse.h"
#include "controls/grid/input/grid_scroller.h"
#include "controls/grid/input/range_drag.h"
#include "controls/grid/painting/grid_painter.h"
#include "foundation/messages/guarded.h"
#include "platform/errors.h"
#include "platform/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace kovalt {
namespace {

constexpr int kRowPadding = 4;

} // namespace

TWQGrid::Update::Update(TWQGrid& grid)
    : m_grid(grid)
{
    m_grid.BeginUpdate();
}

// Runs on an exception too, so a failed scope cannot leave the grid without repaints.
TWQGrid::Update::~Update()
{
    m_grid.EndUpdate();
}

TWQGrid::CurrentNotifyLock::CurrentNotifyLock(TWQGrid& grid)
    : m_grid(grid)
{
    m_grid.LockCurrentNotify();
}

TWQGrid::CurrentNotifyLock::~CurrentNotifyLock()
{
    m_grid.UnlockCurrentNotify();
}

TWQGrid::TWQGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_scroller(std::make_unique<GridScroller>(*this))
    , m_drag(std::make_unique<RangeDrag>(*this))
    , m_hints(std::make_unique<GridHints>(*this))
    , m_mouse(std::make_unique<GridMouse>(*this))
    , m_keyboard(std::make_unique<GridKeyboard>(*this))
    , m_editor(std::make_unique<TWqEditor>(*this))
    , m_lineEdit(new TWqCellMaskEdit(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background, so painting has to fill every exposed pixel, the space
    // beyond the cells included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    m_layout.cols.sizes.SetSize(0, m_layout.cols.fixedSize);
    FitRowsToFont();
    m_colors.SetDefaultValue(Color());
    m_colors.OnChange = m_aligns.OnChange = [this](int col, int row) { CellInfoChanged(col, row); };
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // A control that is being deleted drops the focus first, and must not be asked for its text then.
        const auto when = window()->focusWidget() ? Qt::DirectConnection : Qt::QueuedConnection;
        // The grid is the context object, so a queued call is dropped if the grid is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            this, [this] { RunGuarded([this] { FocusMoved(); }); }, when);
    });
    resize(TWQGrid::sizeHint());
}

TWQGrid::~TWQGrid()
{
    // The view that assigned the handlers may be gone already.
    disconnect(qApp, nullptr, this, nullptr);
    blockSignals(true);
    // Assigning an empty GridEvents clears the handlers in one step. The editor is closed last, so
    // that closing it cannot call a handler or hook, and while the helpers still exist.
    static_cast<GridEvents&>(*this) = {};
    m_hooks = {};
    m_editor->Close(EditResult::Discard, EditFocus::Leave);
}

void TWQGrid::SetOptions(GridOptions options)
{
    m_options = options;
    // The wrapping editor is made on first need and kept when the option is turned off again, so
    // switching back and forth does not pile up child widgets.
    if (HasOption(goWarpText) && !m_wrappingEdit)
        m_wrappingEdit = new WrappingCellEdit(this);
    InvalidateAll();
}

// The flags are not stored; they are read back from the scroll bar policies. SetOptionsEx sets
// both policies, so a bar without its hide flag becomes as-needed, even if it was set to always
// on.
GridOptionsEx TWQGrid::OptionsEx() const
{
    return GridOptionsEx()
        .setFlag(goxHideHorzScrollBar, horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        .setFlag(goxHideVertScrollBar, verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
}

void TWQGrid::SetOptionsEx(GridOptionsEx options)
{
    const auto policy = [&](TGridOptionEx hide) {
        return options.testFlag(hide) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    };
    setHorizontalScrollBarPolicy(policy(goxHideHorzScrollBar));
    setVerticalScrollBarPolicy(policy(goxHideVertScrollBar));
}

TGridDir TWQGrid::CurrentMoveDir() const
{
    return window()->isModal() ? TGridDir::gdNone : m_moveDir;
}

void TWQGrid::SetFixedRowFirstNo(int number)
{
    m_firstNumbers.setX(number);
    InvalidateAll();
}

void TWQGrid::SetFixedColFirstNo(int number)
{
    m_firstNumbers.setY(number);
    InvalidateAll();
}

void TWQGrid::SetCellStyle(TWqCellStyle style)
{
    m_cellStyle = style;
    InvalidateAll();
}

void TWQGrid::SetBgColor(const QColor& color)
{
    m_bgColor = color;
    InvalidateAll();
}

// setPalette leads to changeEvent, which copies the base colour into the default of m_colors. That
// is why the colour setters built on this need no further step for cells without a colour of their
// own.
void TWQGrid::SetPaletteColor(QPalette::ColorRole role, const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(role, color);
    setPalette(colors);
}

void TWQGrid::SetHintPause(int milliseconds)
{
    m_hints->SetPause(milliseconds);
}

void TWQGrid::AttachAdapter(QObject* adapter)
{
    // Attaching twice has no effect, so AdapterCount counts each adapter once.
    if (!m_adapters.contains(adapter))
        m_adapters.append(adapter);
}

void TWQGrid::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls the first EndUpdate leaves 1, and InvalidateAll
    // still does nothing. The clamp keeps a surplus call from making the counter negative, which
    // would cancel out a later BeginUpdate.
    m_updates = std::max(0, m_updates - 1);
    InvalidateAll();
}

void TWQGrid::InvalidateAll()
{
    if (!IsUpdating())
        viewport()->update();
}

void TWQGrid::InvalidateCols(int col, int count)
{
    if (IsUpdating() || !isVisible())
        return;
    // A run that starts in the fixed band and ends beyond it is not one strip when the grid is scrolled.
    const int left = GetColLeft(col);
    const int right = col < FixedColCount() && col + count > FixedColCount() ? width() : GetColLeft(col + count);
    // The strip takes in one pixel on either side for the neighbouring lines. Columns from 100 up
    // to 180 repaint 82 pixels, from 99 to 180.
    viewport()->update(left - 1, 0, right - left + 2, height());
}

void TWQGrid::InvalidateRows(int row, int count)
{
    if (IsUpdating() || !isVisible())
        return;
    const int top = GetRowTop(row);
    const int bottom = row < FixedRowCount() && row + count > FixedRowCount() ? height() : GetRowTop(row + count);
    viewport()->update(0, top - 1, width(), bottom - top + 2);
}

void TWQGrid::InvalidateCells(const CellRect& cells)
{
    if (IsUpdating() || !isVisible())
        return;
    // A change to part of a merged area has to repaint all of it, so the rectangle is grown first.
    // If the result starts outside the data cells, it may span the fixed band and the scrolled
    // part, and the whole viewport is repainted.
    const CellRect whole = m_unions.Grow(cells);
    if (m_layout.DataCells().Contains(whole.TopLeft()))
        viewport()->update(GetCellsRect(whole).adjusted(0, 0, 1, 1));
    else
        viewport()->update();
}

// A negative row stands for the whole column, and a negative column for the whole row.
void TWQGrid::CellInfoChanged(int col, int row)
{
    if (row < 0)
        InvalidateCols(col, 1);
    else if (col < 0)
        InvalidateRows(row, 1);
    else
        InvalidateCells(CellRect::Of({col, row}));
}

void TWQGrid::FitRowsToFont()
{
    // A font height of 16 gives a minimum row height of 20.
    m_layout.rows.sizes.SetMinimum(fontMetrics().height() + kRowPadding);
    LayoutChanged();
}

bool TWQGrid::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
        RunGuarded([&] { m_keyboard->Handle(*event); });
        // Returning true bypasses QWidget's own key handling, in which Tab would move the focus.
        // Whether a key goes on to the parent still depends on the event's accepted flag.
        return true;
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
        CancelMode();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

bool TWQGrid::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // If a handler fails halfway, CancelMode ends what it had begun, so the next mouse event
        // does not continue it.
        if (!RunGuarded([&] { m_mouse->Handle(static_cast<QMouseEvent&>(*event)); }))
            CancelMode();
        return true;
    case QEvent::Leave:
        RunGuarded([&] { m_mouse->Leave(); });
        return true;
    case QEvent::Wheel:
        m_scroller->Wheel(static_cast<QWheelEvent&>(*event));
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void TWQGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FitRowsToFont();
    // The default cell colour is a copy of the palette's base colour and would otherwise go stale.
    if (event->type() == QEvent::PaletteChange)
        m_colors.SetDefaultValue(Color());
    QAbstractScrollArea::changeEvent(event);
}

void TWQGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus given to the grid is passed on to the editor, so typing continues there.
    m_editor->FocusControl();
}

void TWQGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Exceptions must not travel through Qt's event delivery, so a failed paint ends here.
    try {
        PaintGrid(*this, painter, event->rect(), m_drag->Outline());
    } catch (const std::exception& error) {
        // A message box would only bring about another paint.
        LogError(MessageOf(error));
    }
}

void TWQGrid::resizeEvent(QResizeEvent*)
{
    // The viewport's size is used, not the widget's, because scroll bars take up part of the
    // widget. Both sizes have to be set before LayoutChanged works with them.
    m_layout.cols.client = viewport()->width();
    m_layout.rows.client = viewport()->height();
    LayoutChanged();
}

void TWQGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    m_wasShown = true;
    // The bars are brought up to date before the current cell is scrolled into view.
    m_scroller->UpdateBars();
    if (m_revealOnShow)
        MakeCellVisible(m_selection.Current());
}

void TWQGrid::scrollContentsBy(int dx, int dy)
{
    // The distances only tell which bar moved; the base class is not called, and the scroller
    // follows the bar itself.
    if (dx != 0)
        m_scroller->FollowBar(Qt::Horizontal);
    if (dy != 0)
        m_scroller->FollowBar(Qt::Vertical);
}

QVariant TWQGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (const QWidget* input = m_editor->InputWidget()) {
        const QVariant answer = input->inputMethodQuery(query);
        const bool isRect = answer.typeId() == QMetaType::QRect || answer.typeId() == QMetaType::QRectF;
        // The editor answers in its own coordinates, while the caller expects those of the grid. A
        // caret rectangle at (3, 2) in an editor placed at (100, 40) becomes (103, 42). Answers
        // that are not rectangles pass through unchanged.
        return isRect ? answer.toRectF().translated(input->mapTo(this, QPoint())) : answer;
    }
    if (query == Qt::ImCursorRectangle)
        return GetCellsRect(CellRect::Of(m_selection.Current())).translated(viewport()->pos());
    return QAbstractScrollArea::inputMethodQuery(query);
}

} // namespace kovalt
