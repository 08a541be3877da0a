#pragma once

class QFocusEvent;
class QWidget;

namespace kovalt {

/// A widget outside the grids that holds typed text until it is left, or until its project is saved, calculated or
/// left.
class PendingEdit
{
public:
    virtual ~PendingEdit() = default;

    virtual void StorePendingText() = 0;
    /// Called before any command runs while it has the focus.
    virtual void StoreBeforeCommand() { StorePendingText(); }
};

/// Has every PendingEdit in the window store its text.
void StorePendingTexts(const QWidget& window);

/// False for a look at a menu or another window, which leaves a half-typed text as it is.
bool LeavesEdit(const QFocusEvent& focusOut);

} // namespace kovalt
