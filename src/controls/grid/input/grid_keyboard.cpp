/*
 * Turns keys and input method events into cell edits, moves of the selection and clipboard
 * actions. With an editor open, keys are forwarded to it, and those it does not want come back
 * through KeyFromEditor; otherwise the active cell sees them first. Both ways meet in KeyDown,
 * where the view's handlers run before the grid's own RunKey, and a key set to 0 counts as used. A
 * composition started on a closed cell opens the editor but leaves the focus with the grid until a
 * short timer, or the next key, hands it over.
 */
#include "controls/grid/input/grid_keyboard.h"

#include "controls/grid/cells/edit_cell.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_hints.h"
#include "controls/grid/input/grid_scroller.h"
#include "controls/grid/input/range_drag.h"

#include <QKeyEvent>
#include <QScopeGuard>

namespace kovalt {
namespace {

using enum TGridDir;

// After a partial pick an input method commits, and only then sends the rest of its pre-edit.
constexpr int kCompositionGraceMilliseconds = 50;

/// The two Enter keys are one key to cells and views, and so are Tab and Shift+Tab.
int KeyOf(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Enter)
        return Qt::Key_Return;
    return event.key() == Qt::Key_Backtab ? Qt::Key_Tab : event.key();
}

Qt::KeyboardModifiers ModifiersOf(const QKeyEvent& event)
{
    // The keypad flag would spoil the exact comparison with Ctrl in RunKey. Shift is added for
    // Backtab because KeyOf turns that key into a plain Tab, and RunKey needs Shift to go left.
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return event.key() == Qt::Key_Backtab ? modifiers | Qt::ShiftModifier : modifiers;
}

} // namespace

GridKeyboard::GridKeyboard(TWQGrid& grid)
    : m_grid(grid)
{
    m_compositionOver.setSingleShot(true);
    m_compositionOver.setInterval(kCompositionGraceMilliseconds);
    m_compositionOver.callOnTimeout([this] { HandFocusToEditor(); });
}

void GridKeyboard::Handle(QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        KeyPress(static_cast<QKeyEvent&>(event));
        break;
    case QEvent::KeyRelease:
        KeyRelease(static_cast<QKeyEvent&>(event));
        break;
    case QEvent::InputMethod:
        Compose(static_cast<QInputMethodEvent&>(event));
        break;
    case QEvent::ShortcutOverride:
        // Accepting a shortcut override makes Qt deliver the key as an ordinary key press, so an
        // open editor gets its editing keys before a shortcut of the window does.
        event.setAccepted(m_grid.Editor().IsOpen() && IsEditingKey(static_cast<QKeyEvent&>(event)));
        break;
    default:
        break;
    }
}

void GridKeyboard::KeyPress(QKeyEvent& event)
{
    m_grid.m_hints->Hide();
    if (m_grid.Editor().IsOpen()) {
        // The timer runs once the pre-edit is empty. A key that comes before it ends must not
        // wait, so the editor gets the focus now.
        if (m_compositionOver.isActive())
            HandFocusToEditor();
        // The editor works on a copy, so what it does to the accepted flag does not reach the
        // original event.
        QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text());
        m_grid.Editor().ForwardEvent(copy);
        return;
    }
    if (!m_grid.m_activeCell)
        m_grid.EnterCurrent();

    // From here on 0 means that someone has used the key. An event that arrives with 0 is renamed
    // below, or its text would be dropped as already handled.
    int key = KeyOf(event);
    // Characters outside the keyboard's own come without a key code.
    if (key == 0)
        key = Qt::Key_unknown;
    if (const auto cell = m_grid.m_activeCell; cell && !m_grid.IsGridKey(key))
        cell->KeyDown(key, ModifiersOf(event));
    if (key == 0 || KeyDown(key, ModifiersOf(event)))
        return;
    // Ignored events go on to the parent widget. Backspace passes although it counts as no text,
    // so that the cell can act on it.
    if (!TypesText(event) && key != Qt::Key_Backspace) {
        event.ignore();
        return;
    }
    // Read again, because the handlers run by KeyDown may have changed the active cell.
    if (const auto cell = m_grid.m_activeCell)
        cell->KeyPress(event);
    if (!event.text().isEmpty())
        Fire(m_grid.OnKeyPress, event.text().front());
}

void GridKeyboard::KeyFromEditor(QKeyEvent& event)
{
    int key = KeyOf(event);
    if (!KeyDown(key, ModifiersOf(event)))
        m_grid.Editor().NotifyKeyPress(event);
}

void GridKeyboard::KeyRelease(QKeyEvent& event)
{
    int key = KeyOf(event);
    if (const auto cell = m_grid.m_activeCell)
        cell->KeyUp(key, ModifiersOf(event));
    if (key != 0)
        Fire(m_grid.OnKeyUp, key, ModifiersOf(event));
    // A release that no handler claimed goes on to the parent widget.
    event.setAccepted(key == 0);
}

void GridKeyboard::Compose(QInputMethodEvent& event)
{
    TWqEditor& editor = m_grid.Editor();
    if (!editor.IsOpen()) {
        // An event without pre-edit or committed text must not open an editor.
        if (event.preeditString().isEmpty() && event.commitString().isEmpty())
            return;
        m_grid.EnterCurrent();
        const auto cell = std::dynamic_pointer_cast<TWqProEditCell>(m_grid.m_activeCell);
        // Set before BeginEdit, so that IsComposing already holds while the editor opens. The
        // guard takes it back on leaving this block if no editor came up.
        m_composing = true;
        const auto unlessOpened = qScopeGuard([&] { m_composing = editor.IsOpen(); });
        if (!cell || !cell->BeginEdit())
            return;
        // With everything selected, the composed text replaces the old content.
        editor.SelectAllText();
    }
    editor.ForwardEvent(event);
    // An empty pre-edit may be the end or just a partial pick. The timer waits for more, and a new
    // pre-edit stops it.
    if (event.preeditString().isEmpty())
        m_compositionOver.start();
    else
        m_compositionOver.stop();
}

void GridKeyboard::EndComposition()
{
    m_composing = false;
    m_compositionOver.stop();
}

void GridKeyboard::HandFocusToEditor()
{
    EndComposition();
    // The timer may fire after the user has gone elsewhere; the focus is then not pulled back.
    if (m_grid.HasFocusWithin())
        m_grid.Editor().FocusControl();
}

// OnKeyDown runs first and the hook second, and the hook is skipped once the key is 0. RunKey sees
// what is left, possibly a key that a handler has exchanged for another.
bool GridKeyboard::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    Fire(m_grid.OnKeyDown, key, modifiers);
    if (key != 0)
        Fire(m_grid.Hooks().keyDown, key, modifiers);
    return key == 0 || RunKey(key, modifiers);
}

bool GridKeyboard::RunKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const GridLayout& layout = m_grid.Layout();
    switch (key) {
    case Qt::Key_Tab:
        if (modifiers.testFlag(Qt::ControlModifier))
            return false;
        Move(shift ? gdLeft : gdRight);
        return true;
    case Qt::Key_Return:
        // With no direction to move in and no edit to end, Enter stays unused and can reach the
        // cell or the parent.
        if (m_grid.CurrentMoveDir() == gdNone && !m_grid.IsEditing())
            return false;
        Move(shift ? gdUp : gdAuto);
        return true;
    case Qt::Key_Left:
        Arrow(gdLeft, modifiers);
        return true;
    case Qt::Key_Right:
        Arrow(gdRight, modifiers);
        return true;
    case Qt::Key_Up:
        Arrow(gdUp, modifiers);
        return true;
    case Qt::Key_Down:
        Arrow(gdDown, modifiers);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Page(key == Qt::Key_PageUp ? -1 : 1, modifiers);
        return true;
    case Qt::Key_Home:
        Jump({layout.cols.sizes.VisibleAtOrAfter(layout.cols.fixed),
              layout.rows.sizes.VisibleAtOrAfter(layout.rows.fixed)},
             modifiers);
        return true;
    case Qt::Key_End:
        Jump({layout.cols.sizes.VisibleAtOrBefore(layout.cols.Count()),
              layout.rows.sizes.VisibleAtOrBefore(layout.rows.Count())},
             modifiers);
        return true;
    case Qt::Key_Escape:
        return Escape();
    case Qt::Key_Delete:
        // Ctrl+Del and its kin are the window's commands (delete a bill, a ration): when the command is not there
        // to take them, they must not empty the cell instead.
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        m_grid.Selection().ClearSelection();
        return true;
    case Qt::Key_F2:
        m_grid.SetEditing(true);
        return true;
    default:
        // Ctrl must be the sole modifier: Ctrl+Shift+C is not a copy.
        return modifiers == Qt::ControlModifier && RunClipboardKey(key);
    }
}

bool GridKeyboard::RunClipboardKey(int key)
{
    const CellRect range = m_grid.Selection().Range();
    if (key == Qt::Key_C)
        m_grid.CopyToClipboard(range);
    else if (key == Qt::Key_X)
        m_grid.CutToClipboard(range);
    else if (key == Qt::Key_V)
        m_grid.PasteFromClipboard(range);
    else
        return false;
    return true;
}

// With nothing to cancel, Esc is left to the dialog around the grid.
bool GridKeyboard::Escape()
{
    // Noted before the cancelling below, which ends the very states it asks about.
    const bool busy = m_grid.IsEditing() || m_grid.m_drag->IsActive();
    m_grid.Selection().CancelDrag();
    if (const auto cell = m_grid.m_activeCell)
        cell->CancelEdit();
    return busy;
}

void GridKeyboard::Move(TGridDir direction)
{
    m_grid.SetEditing(false);
    m_grid.Selection().MoveCurrent(direction);
}

void GridKeyboard::Arrow(TGridDir direction, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier))
        m_grid.Selection().ExtendRange(direction);
    else
        Move(direction);
}

void GridKeyboard::Page(int direction, Qt::KeyboardModifiers modifiers)
{
    TSelection& selection = m_grid.Selection();
    const GridAxis& rows = m_grid.Layout().rows;
    // Worked out once before scrolling, so that the view and the row move by the same number of
    // lines and the row keeps its place in the view, away from the ends.
    const int lines = direction * rows.Page();
    m_grid.m_scroller->Step(Qt::Vertical, lines);
    if (modifiers.testFlag(Qt::ShiftModifier))
        selection.SetSelEnd({selection.SelEnd().x(), rows.sizes.Step(selection.SelEnd().y(), lines)});
    else
        m_grid.SetCurrentRow(rows.sizes.Step(m_grid.GetCurrentRow(), lines));
}

void GridKeyboard::Jump(QPoint corner, Qt::KeyboardModifiers modifiers)
{
    TSelection& selection = m_grid.Selection();
    const bool extend = modifiers.testFlag(Qt::ShiftModifier);
    // Without Ctrl the row stays and just the column changes. From cell (5, 7) with one fixed row
    // and column and nothing hidden, Home goes to (1, 7) and Ctrl+Home to (1, 1). With Shift the
    // row comes from the moving end of the range.
    if (!modifiers.testFlag(Qt::ControlModifier))
        corner.setY((extend ? selection.SelEnd() : selection.Current()).y());
    if (extend)
        selection.SetSelEnd(corner);
    else
        selection.SetCurrent(corner);
}

} // namespace kovalt
