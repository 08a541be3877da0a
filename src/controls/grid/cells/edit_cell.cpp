#include "controls/grid/cells/edit_cell.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"

#include <QKeyEvent>

namespace kovalt {

bool TWqProEditCell::IsEditing() const
{
    return Grid().Editor().IsOpen() && Grid().Editor().Cell() == this;
}

bool TWqProEditCell::BeginEdit()
{
    if (IsEditing())
        return true;
    const auto alive = shared_from_this();
    TWqEditor& editor = Grid().Editor();
    if (editor.IsClosing() || !CanEdit())
        return false;
    editor.Attach(this, GetEditor());
    editor.Show();
    return IsEditing() && TwqCell::BeginEdit();
}

void TWqProEditCell::EndEdit(EditResult result, EditFocus focus)
{
    const auto alive = shared_from_this();
    TWqEditor& editor = Grid().Editor();
    if (editor.IsClosing())
        return;
    if (editor.IsOpen())
        editor.Close(result == EditResult::Save && CanModify() ? EditResult::Save : EditResult::Discard, focus);
    TwqCell::EndEdit(result, focus);
}

void TWqProEditCell::Activated()
{
    if (Grid().HasOption(goAlwaysShowEditor) && IsCurrent())
        BeginEdit();
}

void TWqProEditCell::Deactivated()
{
    EndEdit(EditResult::Save, EditFocus::ToGrid);
}

void TWqProEditCell::MouseDown(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseButtonDblClick && IsCurrent())
        BeginEdit();
}

void TWqProEditCell::KeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape)
        CancelEdit();
    else if (key == Qt::Key_Delete)
        ClearEditable();
}

void TWqProEditCell::KeyPress(const QKeyEvent& event)
{
    if (!IsCurrent() || !BeginEdit())
        return;
    QKeyEvent typed(event.type(), event.key(), event.modifiers(), event.text());
    Grid().Editor().SelectAllText();
    Grid().Editor().ForwardEvent(typed);
}

} // namespace kovalt
