/*
 * Provides menu and toolbar style commands that act on whichever grid has the focus. Enabled()
 * finds that grid and asks UpdateTarget() whether the command applies; Execute() finds it again,
 * ends any edit, repeats the question and calls Run() between the two hooks. Clipboard commands
 * work on the selected range, while row commands go to the grid's adapter through its action
 * interfaces, which a grid may lack.
 */
#include "controls/adapters/grid_actions.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/editors/cell_editor.h"
#include "foundation/messages/guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>

namespace kovalt {

TWQGrid* TWqGridAction::GetTarget(QWidget* widget)
{
    // Climbs from a cell editor or other child to its grid but stops at the window, so a dialog
    // that has a grid as its parent does not count as part of it.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (auto* grid = qobject_cast<TWQGrid*>(widget))
            return grid;
    }
    return nullptr;
}

TWQGrid* TWqGridAction::FocusedGrid()
{
    // An open menu has the keyboard, but the window still knows its own focus widget.
    const QWidget* window = QApplication::activeWindow();
    // A menu opened by its key gives the focus to the menu bar.
    const auto* const frame = qobject_cast<const QMainWindow*>(window);
    // The central widget still remembers which of its children last had the focus, and the search
    // goes on from there.
    if (frame && qobject_cast<QMenuBar*>(frame->focusWidget()))
        window = frame->centralWidget();
    return window ? GetTarget(window->focusWidget()) : nullptr;
}

bool TWqGridAction::Enabled() const
{
    TWQGrid* const grid = FocusedGrid();
    return grid && UpdateTarget(*grid);
}

void TWqGridAction::Execute()
{
    if (TWQGrid* const grid = FocusedGrid())
        RunGuarded([&] { ExecuteTarget(*grid); });
}

void TWqGridAction::ExecuteTarget(TWQGrid& grid)
{
    // The open edit is saved before anything runs, so that the command sees the typed text. If
    // saving failed, the command is dropped and the text can still be corrected.
    grid.SetEditing(false);
    if (grid.Editor().SaveFailed() || !UpdateTarget(grid))
        return;
    if (!HasHooks())
        return Run(grid);
    // A refusal here ends the command without AfterExecute.
    if (!Allows(BeforeExecute, grid))
        return;
    try {
        Run(grid);
    } catch (...) {
        // Once BeforeExecute has agreed, AfterExecute follows even when the command throws, so
        // handlers can rely on the pair.
        Fire(AfterExecute, grid);
        throw;
    }
    Fire(AfterExecute, grid);
}

void TWqGridCopy::Run(TWQGrid& grid)
{
    grid.CopyToClipboard(grid.Selection().Range());
}

void TWqGridCut::Run(TWQGrid& grid)
{
    grid.CutToClipboard(grid.Selection().Range());
}

void TWqGridSelectAll::Run(TWQGrid& grid)
{
    grid.Selection().SelectAll();
}

bool TWqGridPaste::UpdateTarget(TWQGrid&) const
{
    // Any format enables the command; whether the grid can use the content is not checked here.
    const QMimeData* const data = QGuiApplication::clipboard()->mimeData();
    return data && !data->formats().isEmpty();
}

void TWqGridPaste::Run(TWQGrid& grid)
{
    grid.PasteFromClipboard(grid.Selection().Range());
}

void TWqGridRemapedPaste::Run(TWQGrid& grid)
{
    grid.PasteTransposed(grid.Selection().Range());
}

template <RowOperation kOperation>
bool TWqDbaAction<kOperation>::UpdateTarget(TWQGrid& grid) const
{
    // Either pointer is null if the grid's adapter does not offer that interface, and the command
    // is then disabled.
    auto* const rows = AdapterOf<IGridDBAAction>(grid);
    auto* const tree = AdapterOf<IGridTreeDBAAction>(grid);
    switch (kOperation) {
    case RowOperation::Insert:
        return rows && rows->CanInsert();
    case RowOperation::Delete:
        return rows && rows->CanDelete();
    case RowOperation::UpMove:
        return rows && rows->CanMoveUp();
    case RowOperation::DownMove:
        return rows && rows->CanMoveDown();
    case RowOperation::UpLevel:
        return tree && tree->CanUpLevel();
    case RowOperation::DownLevel:
        return tree && tree->CanDownLevel();
    }
    return false;
}

template <RowOperation kOperation>
void TWqDbaAction<kOperation>::Run(TWQGrid& grid)
{
    auto* const rows = AdapterOf<IGridDBAAction>(grid);
    if (!rows)
        return;
    switch (kOperation) {
    case RowOperation::Insert:
        rows->Insert();
        break;
    case RowOperation::Delete:
        // Takes every selected row, unlike Ctrl with Delete in CursorBinding, which calls Delete()
        // for the current one.
        rows->DeleteSelection();
        break;
    case RowOperation::UpMove:
        rows->MoveUp();
        break;
    case RowOperation::DownMove:
        rows->MoveDown();
        break;
    case RowOperation::UpLevel:
    case RowOperation::DownLevel:
        // The adapter gets the step as a method pointer and applies it to the selected branches
        // itself, so it can restore the selection afterwards.
        if (auto* const tree = AdapterOf<IGridTreeDBAAction>(grid))
            tree->ChangeLevelOfSelection(kOperation == RowOperation::UpLevel ? &IGridTreeDBAAction::UpLevel
                                                                             : &IGridTreeDBAAction::DownLevel);
        break;
    }
}

// The template bodies are in this source file, so a new row operation needs a line here as well as
// a case in both switches.
template class TWqDbaAction<RowOperation::Insert>;
template class TWqDbaAction<RowOperation::Delete>;
template class TWqDbaAction<RowOperation::UpMove>;
template class TWqDbaAction<RowOperation::DownMove>;
template class TWqDbaAction<RowOperation::UpLevel>;
template class TWqDbaAction<RowOperation::DownLevel>;

} // namespace kovalt
