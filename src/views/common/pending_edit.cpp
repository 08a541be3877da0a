/*
 * Finds the widgets below a window that hold typed text and has them store it, and tells which
 * losses of focus count as leaving such a widget.
 */
#include "views/common/pending_edit.h"

#include <QFocusEvent>
#include <QWidget>

#include <vector>

namespace kovalt {

void StorePendingTexts(const QWidget& window)
{
    // Listed first, since storing may destroy other widgets.
    std::vector<PendingEdit*> edits;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // PendingEdit is no QWidget, so this casts across to the other base of the widget.
        if (auto* edit = dynamic_cast<PendingEdit*>(widget))
            edits.push_back(edit);
    }
    for (PendingEdit* edit : edits)
        edit->StorePendingText();
}

bool LeavesEdit(const QFocusEvent& focusOut)
{
    const Qt::FocusReason reason = focusOut.reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

} // namespace kovalt
