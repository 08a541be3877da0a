/*
 * Keeps one QAction for each command ID and sets its state from the command's own functions. A
 * triggered action and a call by ID both go through Run, which ends a cell edit, checks that the
 * command is enabled, runs it and refreshes the whole table. AddForProject wraps project commands
 * into plain ones that look up the front window at each call, so the rest of the table handles a
 * single kind.
 */
#include "views/common/command_table.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "platform/heap.h"
#include "platform/strings.h"
#include "views/common/pending_edit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

namespace kovalt {
namespace {

// An initializer_list does not own its elements, and AttachMenu needs the IDs long after its
// caller has returned, so they are copied.
QStringList ToList(CommandIds ids)
{
    QStringList list;
    for (const QStringView id : ids)
        list << id.toString();
    return list;
}

// Menus and bars do not take the focus, so what the user has typed would not be stored by itself.
void EndCellEdit()
{
    // The focus may be in an editor inside the grid, so the search climbs through the parents and
    // stops at the first grid or PendingEdit.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* grid = qobject_cast<TWQGrid*>(widget)) {
            grid->SetEditing(false);
            return;
        }
        if (auto* edit = dynamic_cast<PendingEdit*>(widget))
            return edit->StoreBeforeCommand();
    }
}

// Binds a function to the window that is in front when it is called, not when it is added. Without
// a window the answer is `without`. An empty function stays empty, so that Refresh still takes it
// as not given.
template <typename Result>
std::function<Result()> OnActiveFrame(const std::function<ProjectFrame*()>& activeFrame,
                                      const std::function<Result(ProjectFrame&)>& function, Result without)
{
    if (!function)
        return {};
    return [activeFrame, function, without] {
        ProjectFrame* frame = activeFrame();
        return frame ? function(*frame) : without;
    };
}

} // namespace

CommandTable::CommandTable(std::function<ProjectFrame*()> activeFrame, QObject* parent)
    : QObject(parent)
    , m_activeFrame(std::move(activeFrame))
{
}

void CommandTable::Add(Command command)
{
    const QString id = command.id.toString();
    Q_ASSERT_X(!m_entries.contains(id), "a command is added twice", qPrintable(id));

    // The table must be the direct parent, since Actions() finds the actions as its direct
    // children.
    auto* action = new QAction(QIcon::fromTheme(command.icon), command.caption, this);
    action->setObjectName(id);
    action->setShortcut(QKeySequence(command.shortcut));
    action->setToolTip(command.hint);
    action->setCheckable(bool(command.checked));
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    m_entries[id] = {std::move(command), action};
}

void CommandTable::Add(std::initializer_list<Command> commands)
{
    for (const Command& command : commands)
        Add(command);
}

void CommandTable::AddForProject(std::initializer_list<ProjectCommand> commands)
{
    for (const ProjectCommand& command : commands) {
        // Gives even a command without a condition an `enabled` that is false when no window is in
        // front. Run checks it first, which is what lets the `run` below dereference the active
        // frame.
        const auto enabled = command.enabled ? command.enabled : [](ProjectFrame&) { return true; };
        Add(Command{.id = command.id,
                    .caption = command.caption,
                    .shortcut = command.shortcut,
                    .icon = command.icon,
                    .hint = command.hint,
                    .enabled = OnActiveFrame(m_activeFrame, enabled, false),
                    .visible = OnActiveFrame(m_activeFrame, command.visible, true),
                    .checked = OnActiveFrame(m_activeFrame, command.checked, false),
                    .captionNow = OnActiveFrame(m_activeFrame, command.captionNow, command.caption),
                    .run = [this, run = command.run] { run(*m_activeFrame()); }});
    }
}

QAction* CommandTable::Action(QStringView id) const
{
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : found->second.action;
}

QList<QAction*> CommandTable::Actions() const
{
    return findChildren<QAction*>(Qt::FindDirectChildrenOnly);
}

bool CommandTable::Run(QStringView id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;

    const Entry& entry = found->second;
    bool ran = false;
    RunGuarded([&] {
        EndCellEdit();
        // Storing the edit may have changed what the command depends on, so its state is worked
        // out anew before it is tested.
        Refresh(entry);
        if (!entry.action->isEnabled())
            return;
        entry.command.run();
        // Reached only when the command returns normally; a disabled or failed one leaves false.
        ran = true;
    });
    // An export, an import or a change to the whole section may leave much with the heap; after others it is a look.
    ReturnFreedMemoryIfMuch();
    // One command can change the state of others, so all are refreshed, even when this one was
    // disabled.
    Refresh();
    return ran;
}

void CommandTable::Refresh()
{
    for (const auto& [id, entry] : m_entries)
        Refresh(entry);
}

void CommandTable::Refresh(const Entry& entry)
{
    const auto& [command, action] = entry;
    const bool visible = !command.visible || command.visible();
    action->setVisible(visible);
    // A hidden command is disabled too, so Run refuses it by ID as well.
    action->setEnabled(visible && (!command.enabled || command.enabled()));
    if (command.checked)
        action->setChecked(command.checked());
    if (command.captionNow)
        action->setText(command.captionNow());
}

void CommandTable::AddActions(QWidget& widget, const QStringList& ids) const
{
    bool separate = false;
    for (const QString& id : ids) {
        // A separator is only remembered here and added before the next known action, so none
        // comes first, last or twice in a row. With x unknown, "a, -, x, -, b" gives a, one
        // separator, b.
        separate |= id == kSeparator;
        QAction* action = Action(id);
        if (!action)
            continue;
        if (std::exchange(separate, false) && !widget.actions().isEmpty())
            widget.addAction(QString())->setSeparator(true);
        widget.addAction(action);
    }
}

void CommandTable::Fill(QMenu& menu, CommandIds ids)
{
    AddActions(menu, ToList(ids));
    // The unique connection keeps a menu that is filled in several calls from refreshing more than
    // once as it opens.
    connect(&menu, &QMenu::aboutToShow, this, qOverload<>(&CommandTable::Refresh), Qt::UniqueConnection);
}

void CommandTable::Fill(QToolBar& bar, CommandIds ids)
{
    AddActions(bar, ToList(ids));
}

void CommandTable::AttachMenu(QWidget& widget, CommandIds ids, std::function<bool(QMenu&)> prepare)
{
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this,
            [this, &widget, list = ToList(ids), prepare = std::move(prepare)](const QPoint& position) {
                widget.setFocus();
                Refresh();
                QMenu menu;
                AddActions(menu, list);
                // A scroll area reports the position relative to its viewport, other widgets
                // relative to themselves.
                const auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
                RunGuarded([&] {
                    if ((!prepare || prepare(menu)) && !menu.isEmpty())
                        menu.exec((area ? area->viewport() : &widget)->mapToGlobal(position));
                });
            });
}

} // namespace kovalt
