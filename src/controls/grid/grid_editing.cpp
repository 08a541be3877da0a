// The grid's active cell, its editing state and the focus.

#include "controls/grid/editors/text_editors.h"
#include "controls/grid/grid.h"
#include "controls/grid/input/grid_mouse.h"
#include "controls/grid/input/range_drag.h"

#include <QScopeGuard>

namespace kovalt {

void TWQGrid::SetActiveCell(TwqCell* cell)
{
    if (cell == m_activeCell.get())
        return;
    const std::shared_ptr<TwqCell> next = cell ? cell->shared_from_this() : nullptr;
    // Saving the old cell can move the current cell, and so activate yet another.
    while (const auto old = std::exchange(m_activeCell, nullptr)) {
        old->Deactivated();
        if (m_editing)
            old->EndEdit(EditResult::Save, EditFocus::ToGrid);
        if (m_cells.Holds(*old) && m_unions.SnapToOwner(old->Coord()) != old->Coord())
            m_cells.RemoveCell(old->GetCol(), old->GetRow());
    }
    m_activeCell = next;
    if (next)
        next->Activated();
}

bool TWQGrid::LeaveCurrent(QPoint target)
{
    SetActiveCell(nullptr);
    if (IsUpdating() || Allows(OnCurrentChanging, target))
        return true;
    m_drag->StopSelecting();
    return false;
}

void TWQGrid::EnterCurrent()
{
    SetActiveCell(m_layout.DataCells().Contains(m_selection.Current()) ? &GetCurrentCell() : nullptr);
    InvalidateAll();
}

void TWQGrid::NotifyCurrentChanged()
{
    emit SelectionChanged();
    if (IsUpdating())
        return;
    if (m_currentNotifyLocks == 0)
        Fire(m_hooks.currentChanged, m_selection.Current());
    Fire(OnCurrentChanged, m_selection.Current());
}

void TWQGrid::SetOnCurrentChanged(TWqCellNotifyEvent handler)
{
    OnCurrentChanged = std::move(handler);
    if (!IsUpdating())
        Fire(OnCurrentChanged, m_selection.Current());
}

void TWQGrid::Reveal(QPoint cell)
{
    if (m_wasShown)
        MakeCellVisible(cell);
    else
        m_revealOnShow = true;
}

void TWQGrid::RangeChanged()
{
    InvalidateAll();
    emit SelectionChanged();
}

void TWQGrid::RedirectMove(QPoint& target, TGridDir direction)
{
    Fire(OnMoveCurrent ? OnMoveCurrent : m_hooks.moveCurrent, target, direction);
}

void TWQGrid::CancelRangeDrag()
{
    m_drag->Cancel();
}

void TWQGrid::CancelMode()
{
    m_mouse->Cancel();
    if (m_activeCell)
        m_activeCell->CancelMode();
}

void TWQGrid::SetEditing(bool editing)
{
    m_editor->m_saveFailed = false;
    if (editing == m_editing)
        return;
    if (editing)
        EnterCurrent();
    const auto cell = m_activeCell;
    if (!cell)
        m_editing = false;
    else if (editing)
        cell->BeginEdit();
    else
        cell->EndEdit(EditResult::Save, EditFocus::ToGrid);
}

void TWQGrid::EditCurrentCell()
{
    m_editor->m_saveFailed = false;
    if (m_editing)
        return;
    EnterCurrent();
    m_forcedEdit = true;
    const auto unforce = qScopeGuard([this] { m_forcedEdit = m_editing; });
    SetEditing(true);
}

QWidget* TWQGrid::GetCellEditor(QPoint cell)
{
    QWidget* control = nullptr;
    Fire(OnGetCellEditor ? OnGetCellEditor : m_hooks.getCellEditor, cell, control);
    return control;
}

QWidget* TWQGrid::DefaultEditor() const
{
    if (HasOption(goWarpText))
        return m_wrappingEdit;
    return m_lineEdit;
}

bool TWQGrid::CanEditAcceptKey(QChar& character) const
{
    bool accept = true;
    Fire(m_hooks.keyAccept, character, accept);
    Fire(OnCanEditAcceptKey, character, accept);
    return accept;
}

bool TWQGrid::IsGridKey(int key) const
{
    constexpr int kKeys[] = {Qt::Key_Cancel, Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Escape,  Qt::Key_Left,
                             Qt::Key_Up,     Qt::Key_Right, Qt::Key_Down,   Qt::Key_Execute, Qt::Key_Delete};
    return std::ranges::count(kKeys, key) > 0 && !(m_activeCell && m_activeCell->WantsKey(key));
}

bool TWQGrid::HasFocusWithin() const
{
    const QWidget* focused = window()->focusWidget();
    return focused == this || isAncestorOf(focused);
}

void TWQGrid::FocusMoved()
{
    const bool within = HasFocusWithin();
    if (within == std::exchange(m_focusWithin, within))
        return;
    InvalidateAll();
    if (within) {
        Fire(OnEnter);
        if (!m_activeCell)
            EnterCurrent();
        NotifyCurrentChanged();
        return;
    }
    Fire(OnExit);
    if (const auto cell = m_activeCell)
        cell->EndEdit(EditResult::Save, EditFocus::Leave);
}

} // namespace kovalt
