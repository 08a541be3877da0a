#include "shell/main_window/dialog_focus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace kovalt {

DialogFocusReturn::DialogFocusReturn(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide)
        return false;
    const auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->isModal() || !dialog->parentWidget())
        return false;
    // Once the dialog's own loop has ended, so that another modal dialog that follows keeps the keyboard.
    QTimer::singleShot(0, this, [under = QPointer<QWidget>(dialog->parentWidget()->window())] {
        if (under && under->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
            under->activateWindow();
    });
    return false;
}

} // namespace kovalt
