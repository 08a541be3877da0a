#pragma once

#include "controls/grid/cells/cell.h"

namespace kovalt {

/// The default data cell: a text that is edited in place.
class TWqProEditCell : public TwqCell
{
public:
    /// Whether the editor is open on this cell.
    bool IsEditing() const;

    bool BeginEdit() override;
    void EndEdit(EditResult result, EditFocus focus) override;
    void Activated() override;
    void Deactivated() override;
    void MouseDown(const QMouseEvent& event) override;
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void KeyPress(const QKeyEvent& event) override;
};

} // namespace kovalt
