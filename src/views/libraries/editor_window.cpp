/*
 * Provides the frame shared by the library editor windows: a tool bar, ready-made edit actions,
 * grid set-up and a guarded way to close. Derived windows supply ActiveGrid and QueryClose. An
 * action first ends the open cell edit and then does its work; closing does the same before it
 * asks QueryClose.
 */
#include "views/libraries/editor_window.h"

#include "controls/adapters/grid_actions.h"
#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>

namespace kovalt {

EditorWindow::EditorWindow(QWidget* parent)
    : QDialog(parent)
    , m_bar(new QToolBar(u"工具栏"_s))
    , m_body(new QVBoxLayout(this))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_bar->setIconSize({16, 16});
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_body->setContentsMargins(6, 2, 6, 6);
    m_body->setSpacing(4);
    m_body->addWidget(m_bar);

    m_copy = CreateGridAction<TWqGridCopy>(u"复制"_s, u"edit-copy"_s, QKeyCombination(Qt::ControlModifier, Qt::Key_C));
    m_cut = CreateGridAction<TWqGridCut>(u"剪切"_s, u"edit-cut"_s, QKeyCombination(Qt::ControlModifier, Qt::Key_X));
    m_paste =
        CreateGridAction<TWqGridPaste>(u"粘贴"_s, u"edit-paste"_s, QKeyCombination(Qt::ControlModifier, Qt::Key_V));
    m_selectAll = CreateGridAction<TWqGridSelectAll>(u"选择全部"_s, u"edit-select-all"_s,
                                                     QKeyCombination(Qt::ControlModifier, Qt::Key_A));
    m_delete = CreateGridAction<TWqDbaDelete>(u"删除"_s, u"edit-table-delete-row"_s,
                                              QKeyCombination(Qt::ControlModifier, Qt::Key_Delete));
    m_close = CreateAction(u"关闭"_s, u"window-close"_s, [this] { reject(); });
}

template <typename Command>
QAction* EditorWindow::CreateGridAction(const QString& caption, const QString& icon, const QKeySequence& shortcut)
{
    // The grid is looked up when the action runs. ActiveGrid is pure virtual here and the derived
    // window does not exist yet while this constructor creates the actions.
    QAction* action = CreateAction(caption, icon, [this] { Command().ExecuteTarget(ActiveGrid()); });
    action->setShortcut(shortcut);
    // A shortcut works only for an action that belongs to a widget. Adding it to the window keeps
    // the keys working even if the action is not on the tool bar.
    addAction(action);
    return action;
}

QAction* EditorWindow::CreateAction(const QString& caption, const QString& icon, std::function<void()> work)
{
    auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
    connect(action, &QAction::triggered, this, [this, work = std::move(work)] {
        // Ending the edit is inside the guard too, so if that fails, the work does not run on a
        // half-entered value.
        RunGuarded([&] {
            ActiveGrid().SetEditing(false);
            work();
        });
    });
    return action;
}

void EditorWindow::AdoptGrid(TWQGrid& grid, const QList<QAction*>& actions)
{
    // On a modal window a grid would not move on Enter, but here whole lists are typed.
    grid.OnKeyDown = [](int& key, Qt::KeyboardModifiers modifiers) {
        // The key is passed by reference, so changing it here makes the grid see Down. Return with
        // a modifier keeps its own meaning.
        if (key == Qt::Key_Return && modifiers == Qt::NoModifier)
            key = Qt::Key_Down;
    };
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, &grid, [&grid, actions](const QPoint& position) {
        grid.setFocus();
        // The position is relative to the viewport, as usual for scroll areas, and so is mapped
        // from there.
        QMenu::exec(actions, grid.viewport()->mapToGlobal(position));
    });
}

bool EditorWindow::SaveOrDrop(const QString& question, const std::function<bool()>& save,
                              const std::function<void()>& drop)
{
    const Answer answer = QuestionMessageBox(question, u"询问"_s, Buttons::YesNoCancel);
    if (answer == Answer::No)
        drop();
    // No gives true after the drop, Yes gives whatever save returned, and Cancel gives false. A
    // save that reports false therefore counts as not settled.
    return answer == Answer::No || (answer == Answer::Yes && save());
}

// The close action, Esc and the window's close box all arrive here, so QueryClose cannot be
// bypassed by any of them. The edit is ended first, so that a value still being typed is taken
// into account.
void EditorWindow::reject()
{
    RunGuarded([this] {
        ActiveGrid().SetEditing(false);
        if (QueryClose())
            QDialog::reject();
    });
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // There is no default button.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QDialog::keyPressEvent(event);
}

} // namespace kovalt
