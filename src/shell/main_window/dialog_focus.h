#pragma once

#include <QObject>

namespace kovalt {

/// Gives the keyboard back to the window under a dialog or a window of its own, such as the reports window, once that
/// has gone. Without a window manager to do it, the keys would go nowhere until the user clicked: Ctrl+Z right after a
/// paste that asked where to paste, say.
class DialogFocusReturn : public QObject
{
public:
    explicit DialogFocusReturn(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kovalt
