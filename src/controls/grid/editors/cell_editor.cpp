/*
 * Lays a control over the edited cell and carries the text between the two. Attach binds cell and
 * control, Show places, loads and opens them, and Close saves or discards, hides the host and
 * releases both. Loading and saving go first through the control's CellEditor side, if it has one,
 * and then through the grid's event. Handlers can end the edit or destroy the control midway, so
 * the methods hold the cell by a shared pointer, look again after such calls and use flags against
 * re-entry.
 */
#include "controls/grid/editors/cell_editor.h"

#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_keyboard.h"
#include "foundation/messages/guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace kovalt {
namespace {

// Out of sight, but not hidden: a hidden editor would lose the focus.
constexpr QPoint kParkingPlace{-10000, -10000};

// Text still being composed is not yet in the control: a save must commit it first to include it,
// and a discard drops it.
void SettleComposition(EditResult result)
{
    if (result == EditResult::Save)
        QGuiApplication::inputMethod()->commit();
    else
        QGuiApplication::inputMethod()->reset();
}

} // namespace

TWqEditor::TWqEditor(TWQGrid& grid)
    : QWidget(grid.viewport())
    , m_grid(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::ArrowCursor);
    hide();
}

// Works because Adopt makes the control a direct child of the host and Release hands it to the
// grid, so a released control finds no host.
TWqEditor* TWqEditor::Of(const QWidget* control)
{
    return qobject_cast<TWqEditor*>(control->parentWidget());
}

void TWqEditor::Attach(TwqCell* cell, QWidget* control)
{
    if (cell == m_cell.get() && control == m_control)
        return;
    Close(EditResult::Save, EditFocus::ToGrid);
    // Close does nothing for a pair that was attached but never shown, so that pair is released
    // here.
    Release();
    if (cell && control)
        Adopt(*cell, *control);
}

void TWqEditor::Adopt(TwqCell& cell, QWidget& control)
{
    // Shared ownership keeps the cell alive for as long as it is attached.
    m_cell = cell.shared_from_this();
    m_control = &control;
    QPalette colors = m_grid.palette();
    colors.setColor(QPalette::Base, cell.GetColor());
    setPalette(colors);
    setFont(cell.Font().font);
    control.setParent(this);
    connect(&control, &QObject::destroyed, this, &TWqEditor::ControlDestroyed);
    if (CellEditor* contract = Contract())
        contract->AttachCell(&cell);
}

void TWqEditor::Release()
{
    // The contract is found through m_control, so it must hear of the release before that pointer
    // is emptied.
    if (CellEditor* contract = Contract())
        contract->AttachCell(nullptr);
    if (QWidget* control = std::exchange(m_control, nullptr)) {
        // Otherwise the later destruction of a released control would end the edit of another one.
        disconnect(control, &QObject::destroyed, this, nullptr);
        control->hide();
        control->setParent(&m_grid);
    }
    m_cell.reset();
    m_wantedSize = {};
}

void TWqEditor::ControlDestroyed()
{
    // There is nothing left to read from, so the edit ends as a discard, and the emptied pointer
    // keeps Close and Release off the dying control.
    m_control.clear();
    Finish(EditResult::Discard);
}

void TWqEditor::Show()
{
    if (!m_cell || !m_control)
        return;
    // The size comes first: a wrapping editor needs its width to lay out the text it loads.
    Place();
    LoadCell();
    // Loading runs handlers, which may have detached the cell or destroyed the control.
    if (!m_cell || !m_control)
        return;
    m_open = true;
    m_grid.m_editing = true;
    // While the editor is not open, GrowTo only records the wanted size; this second placing
    // applies what loading asked for.
    Place();
    m_control->show();
    show();
    FocusControl();
}

void TWqEditor::Close(EditResult result, EditFocus focus)
{
    // Saving or moving the focus can lead back here; the nested call returns and the outer one
    // finishes the job.
    if (m_closing || !m_open)
        return;
    const QScopedValueRollback closing(m_closing, true);
    // The input method serves whichever widget has the focus, so it is left alone when that is
    // outside the grid.
    if (m_grid.HasFocusWithin() && m_grid.isActiveWindow())
        SettleComposition(result);
    m_grid.m_keyboard->EndComposition();
    m_grid.m_editing = false;
    // An exception from saving ends in RunGuarded, so the steps below still run and the editor
    // closes.
    m_saveFailed = result == EditResult::Save && !RunGuarded([this] { SaveCell(); });
    CancelMode();
    m_open = false;
    // Hiding a control that has the focus would pass the focus on to whatever comes next in the window.
    if (focus == EditFocus::ToGrid || isAncestorOf(window()->focusWidget()))
        m_grid.setFocus();
    hide();
    Release();
    m_grid.InvalidateAll();
}

void TWqEditor::CancelMode()
{
    if (CellEditor* contract = Contract())
        contract->CancelMode();
    if (auto* combo = qobject_cast<QComboBox*>(m_control))
        combo->hidePopup();
}

// An open list is cancelled only when the editor really moved or changed its size.
void TWqEditor::UpdateBounds()
{
    if (!m_open)
        return;
    const QRect before = geometry();
    Place();
    if (geometry() != before)
        CancelMode();
}

// The wish lasts until Release, so later placings, such as after scrolling, still honour it.
void TWqEditor::GrowTo(QSize size)
{
    m_wantedSize = size;
    if (m_open)
        Place();
}

void TWqEditor::Place()
{
    // Lines before `fixed` are in view at any scroll position, the others only from `first` on.
    const auto inView = [](const GridAxis& axis, int index) { return index < axis.fixed || index >= axis.first; };
    QRect rect = m_cell->GetPixelRect().adjusted(1, 1, 0, 0);
    m_cell->AdjustEditorRect(rect);
    // What is left of the view right of and below the cell's corner; it is empty when the cell
    // starts beyond the far edge.
    const QSize room = parentWidget()->size() - QSize(rect.left(), rect.top());
    // The wish is cut to the room, but the cell's own size is the lower limit: a cell of 80x20
    // with a wish of 200x100 and room for 150x60 gives 150x60.
    rect.setSize(rect.size().expandedTo(m_wantedSize.boundedTo(room)));
    if (!inView(m_grid.Layout().cols, m_cell->GetCol()) || !inView(m_grid.Layout().rows, m_cell->GetRow()) ||
        room.isEmpty())
        rect.moveTopLeft(kParkingPlace);
    if (rect != geometry())
        m_grid.InvalidateAll();
    setGeometry(rect);
    if (m_control)
        m_control->setGeometry(this->rect());
}

void TWqEditor::FocusControl()
{
    // A composition running in the grid keeps the focus there, as a change of focus would
    // interrupt it.
    if (m_open && m_control && !m_closing && !m_grid.m_keyboard->IsComposing())
        m_control->setFocus();
}

void TWqEditor::LoadCell()
{
    const auto cell = m_cell;
    if (!cell || !m_control)
        return;
    if (CellEditor* contract = Contract())
        contract->LoadCell(*cell);
    // The grid's own handler replaces the shared hook instead of adding to it. It runs after the
    // contract and so has the last word on what the control shows.
    Fire(m_grid.OnEditorLoadCell ? m_grid.OnEditorLoadCell : m_grid.Hooks().editorLoad, cell->Coord(),
         m_control.data());
}

void TWqEditor::SaveCell()
{
    // A save that changes the grid's rows closes the editor, which must not save a second time.
    const auto cell = m_cell;
    const QPointer<QWidget> control = m_control;
    if (!cell || !control || m_saving)
        return;
    const QScopedValueRollback saving(m_saving, true);
    if (CellEditor* contract = Contract())
        contract->SaveCell(*cell);
    // The contract's save may have destroyed the control.
    if (control)
        Fire(m_grid.OnEditorSaveCell ? m_grid.OnEditorSaveCell : m_grid.Hooks().editorSave, cell->Coord(),
             control.data());
}

void TWqEditor::SaveNow()
{
    // After a failed save the edit ends as a discard, so that closing does not try the same save
    // again.
    if (!RunGuarded([this] { SaveCell(); }))
        Finish(EditResult::Discard);
}

void TWqEditor::Finish(EditResult result)
{
    // The local copy keeps the cell alive while EndEdit detaches it from the host.
    if (const auto cell = m_cell)
        RunGuarded([&] { cell->EndEdit(result, EditFocus::ToGrid); });
}

void TWqEditor::NotifyKeyPress(const QKeyEvent& event)
{
    if (TypesText(event))
        RunGuarded([&] { Fire(m_grid.OnKeyPress, event.text().front()); });
}

// Null unless the editor is open, which turns SelectAllText and ForwardEvent into no-ops at other
// times.
QWidget* TWqEditor::InputWidget() const
{
    QWidget* widget = m_open ? m_control.data() : nullptr;
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

void TWqEditor::SelectAllText()
{
    QWidget* input = InputWidget();
    if (auto* text = qobject_cast<QTextEdit*>(input))
        text->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(input))
        line->selectAll();
    else if (auto* inner = input ? input->findChild<QLineEdit*>() : nullptr)
        inner->selectAll();
}

void TWqEditor::DropDown()
{
    if (auto* combo = qobject_cast<QComboBox*>(m_control)) {
        combo->showPopup();
        return;
    }
    // Ignored, the key would come back to the grid and move the current cell.
    const QScopedValueRollback dropping(m_droppingDown, true);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    ForwardEvent(altDown);
}

void TWqEditor::ForwardEvent(QEvent& event)
{
    if (QWidget* input = InputWidget())
        QCoreApplication::sendEvent(input, &event);
}

bool TWqEditor::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Qt passes a key that the control ignored on to its parent, which is how it arrives here.
        if (!m_droppingDown)
            RunGuarded([&] { m_grid.m_keyboard->KeyFromEditor(static_cast<QKeyEvent&>(*event)); });
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // Accepted, so that a click the control left unused does not go on to the viewport below
        // as a click on the grid.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

bool TWqEditor::focusNextPrevChild(bool)
{
    // Tab then reaches the control as an ordinary key, and through it the grid.
    return false;
}

} // namespace kovalt
