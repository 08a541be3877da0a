/*
 * Registers the grid editing commands, undo and redo, and the two that step through the clipboard
 * cache. A grid command acts on whichever grid has the focus; RunOnGrid wraps it in an undo step
 * whose caption comes from that grid's EditSteps or from a fixed text. Undo and redo work on the
 * active project's history, either one step from the command or to a chosen step from the menu
 * that FillHistoryMenu builds. The commands hold references to the window and its cache, which
 * must outlive them.
 */
#include "controls/adapters/grid_actions.h"
#include "controls/grid/clipboard/clip_cache.h"
#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"
#include "views/common/edit_steps.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kovalt {
namespace {

/// Null where there is no undo: in the manager, and on the page of the fee rates, which keep no history.
TlmOperationManager* HistoryOf(const TKvMainForm& window)
{
    const TKvProject* project = window.ActiveProject();
    return project && project->ActiveView() != ProjectPage::FeeRates ? &project->OpManager() : nullptr;
}

/// The caption of a grid command's undo step: empty for no step, nothing when the user has declined.
using StepCaption = std::function<std::optional<QString>(const EditSteps&)>;

// Gives the same caption for every grid. An empty one, the default in AddGridCommand, runs the
// action without a step, as copying needs.
StepCaption Named(const QString& caption)
{
    return [caption](const EditSteps&) { return caption; };
}

// The hook may turn the deletion down by returning nothing. A grid without the hook gets an empty
// caption, so the deletion runs but opens no step.
std::optional<QString> DeleteCaption(const EditSteps& steps)
{
    return steps.beforeDelete ? steps.beforeDelete() : QString();
}

void RunOnGrid(const TKvMainForm& window, TWqGridAction& action, const StepCaption& stepCaption)
{
    // A grid must have the focus by now, since the pointer is dereferenced unchecked.
    TWQGrid& grid = *TWqGridAction::FocusedGrid();
    const EditSteps defaults;
    const EditSteps* steps = EditSteps::Of(grid);
    // Asked before a step is opened, because the answer may be to do nothing at all. Default
    // EditSteps stand in for a grid that has none, which spares the caption functions a null case.
    const std::optional<QString> caption = stepCaption(steps ? *steps : defaults);
    if (!caption)
        return;

    std::optional<UndoStep> step;
    // The step has to be open before the action runs for the changes to fall under it. Without a
    // history the action still runs, only without a step.
    if (TlmOperationManager* history = HistoryOf(window); history && !caption->isEmpty())
        step.emplace(*history, *caption);
    action.ExecuteTarget(grid);
    // An action that changed nothing should not leave an entry to undo.
    if (step)
        step->CancelIfEmpty();
}

// A grid without EditSteps, or without this hook, permits both; otherwise the hook decides.
bool CanCutOrPaste()
{
    const EditSteps* steps = EditSteps::Of(*TWqGridAction::FocusedGrid());
    return !steps || !steps->canCutOrPaste || steps->canCutOrPaste();
}

template <typename Action>
void AddGridCommand(TKvMainForm& window, Command command, StepCaption stepCaption = Named({}))
{
    // Shared by the two lambdas below, which std::function requires to be copyable.
    const auto action = std::make_shared<Action>();
    constexpr bool kWritesCells = std::derived_from<Action, TWqGridPaste> || std::same_as<Action, TWqGridCut>;
    // The order matters: CanCutOrPaste dereferences the focused grid, so it is asked only after
    // the action has reported itself enabled.
    command.enabled = [action] { return action->Enabled() && (!kWritesCells || CanCutOrPaste()); };
    command.run = [&window, action, stepCaption] { RunOnGrid(window, *action, stepCaption); };
    window.Commands().Add(std::move(command));
}

void AddGridCommands(TKvMainForm& window)
{
    // A pointer to a member serves as the StepCaption here: std::function applies it to the
    // EditSteps it is handed, so the caption follows the focused grid.
    AddGridCommand<TWqDbaInsert>(
        window, {u"actnGridInsert", u"插入"_s, u"Ctrl+Ins"_s, u"edit-table-insert-row-below"_s}, &EditSteps::insert);
    AddGridCommand<TWqDbaDelete>(window, {u"actnGridDelete", u"删除"_s, u"Ctrl+Del"_s, u"edit-table-delete-row"_s},
                                 DeleteCaption);
    AddGridCommand<TWqDbaUpMove>(window, {u"actnGridUpMove", u"上移"_s, u"Ctrl+Up"_s, u"go-up"_s}, &EditSteps::moveUp);
    AddGridCommand<TWqDbaDownMove>(window, {u"actnGridDownMove", u"下移"_s, u"Ctrl+Down"_s, u"go-down"_s},
                                   &EditSteps::moveDown);
    AddGridCommand<TWqTreeDbaUpLevel>(window, {u"actnGridUpLevel", u"升级"_s, u"Ctrl+Left"_s, u"format-indent-less"_s},
                                      &EditSteps::upLevel);
    AddGridCommand<TWqTreeDbaDownLevel>(
        window, {u"actnGridDownLevel", u"降级"_s, u"Ctrl+Right"_s, u"format-indent-more"_s}, &EditSteps::downLevel);
    AddGridCommand<TWqGridCopy>(window, {u"actnGridCopy", u"复制"_s, u"Ctrl+C"_s, u"edit-copy"_s});
    AddGridCommand<TWqGridCut>(window, {u"actnGridCut", u"剪切"_s, u"Ctrl+X"_s, u"edit-cut"_s});
    AddGridCommand<TWqGridPaste>(window, {u"actnGridPaste", u"粘贴"_s, u"Ctrl+V"_s, u"edit-paste"_s}, Named(u"粘贴"_s));
    AddGridCommand<TWqGridRemapedPaste>(window, {u"actnGridRemapedPaste", u"竖向粘贴"_s}, Named(u"竖向粘贴"_s));
    AddGridCommand<TWqGridSelectAll>(window, {u"actnGridSelectAll", u"选择全部"_s, {}, u"edit-select-all"_s});
}

bool CanReplay(const TKvMainForm& window, HistoryDirection direction)
{
    const TlmOperationManager* history = HistoryOf(window);
    return history && (direction == HistoryDirection::Undo ? history->UndoCount() : history->RedoCount()) > 0;
}

// Call only where CanReplay holds, as the history is not checked for null. The commands leave
// `point` at -1; the history menu passes the number of the chosen step.
void Replay(const TKvMainForm& window, HistoryDirection direction, int point = -1)
{
    const TKvWaitCursor wait;
    if (direction == HistoryDirection::Undo)
        HistoryOf(window)->Undo(point);
    else
        HistoryOf(window)->Redo(point);
}

// A step's caption holds whatever was typed, which may be a whole paragraph.
QString MenuText(const QString& caption)
{
    constexpr int kWidest = 360;
    const QFontMetrics metrics(QApplication::font());
    // Simplifying first brings a multi-line caption onto one line. Ampersands are doubled last, so
    // that they neither count towards the width nor get cut in half: "A & B" becomes "A && B",
    // which a menu shows with a single one.
    return metrics.elidedText(caption.simplified(), Qt::ElideRight, kWidest).replace(u'&', u"&&"_s);
}

// An edit box undoes its own typing.
bool IsTyping()
{
    const QWidget* focused = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QPlainTextEdit*>(focused) ||
           qobject_cast<const QTextEdit*>(focused);
}

void AddHistoryCommand(TKvMainForm& window, Command command, HistoryDirection direction)
{
    command.enabled = [&window, direction] { return CanReplay(window, direction); };
    // Keeps the plain caption by value, so each call starts from it and brackets do not pile up:
    // undoing a paste reads "撤销[粘贴]", and with nothing to undo just "撤销".
    command.captionNow = [&window, direction, caption = command.caption] {
        if (!CanReplay(window, direction))
            return caption;
        const TlmOperationManager& history = *HistoryOf(window);
        const QString step = direction == HistoryDirection::Undo ? history.GetUndoCaption() : history.GetRedoCaption();
        return u"%1[%2]"_s.arg(caption, MenuText(step));
    };
    command.run = [&window, direction] {
        // With the focus in an edit box the command does nothing, so the project's history is not
        // rolled back in the middle of typing.
        if (!IsTyping())
            Replay(window, direction);
    };
    window.Commands().Add(std::move(command));
}

} // namespace

void AddEditCommands(TKvMainForm& window)
{
    AddGridCommands(window);
    AddHistoryCommand(window, {u"actnUndo", u"撤销"_s, u"Ctrl+Z"_s, u"edit-undo"_s}, HistoryDirection::Undo);
    AddHistoryCommand(window, {u"actnRedo", u"恢复"_s, u"Ctrl+Y"_s, u"edit-redo"_s}, HistoryDirection::Redo);

    TWqClipCache& cache = window.ClipCache();
    window.Commands().Add({
        {.id = u"xbClipPrevious",
         .caption = u"剪贴板前一条"_s,
         .shortcut = u"Ctrl+F11"_s,
         .enabled = [&cache] { return cache.IsActive(); },
         .run = [&cache] { cache.Previous(); }},
        {.id = u"xbClipNext",
         .caption = u"剪贴板后一条"_s,
         .shortcut = u"Ctrl+F12"_s,
         .enabled = [&cache] { return cache.IsActive(); },
         .run = [&cache] { cache.Next(); }},
    });
}

void FillHistoryMenu(TKvMainForm& window, QMenu& menu, HistoryDirection direction)
{
    menu.clear();
    // Done before the history is looked at, so that whatever ending the edit records is already in
    // the list.
    if (TKvProjForm* form = window.ActiveProjectForm())
        form->EndEditing();
    if (!CanReplay(window, direction))
        return;
    for (const auto& step : HistoryOf(window)->GetOperationList(direction)) {
        // The number is copied, since the action lives on after the loop's `step` is gone.
        menu.addAction(MenuText(step.caption), &window, [&window, direction, point = step.number] {
            RunGuarded([&] { Replay(window, direction, point); });
        });
    }
}

} // namespace kovalt
