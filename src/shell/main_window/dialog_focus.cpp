#include "shell/main_window/dialog_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kovalt {
namespace {

// Dialogs and windows of their own, such as the reports window; not menus, tooltips or the splash screen.
bool HandsTheKeyboardBack(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && window.parentWidget() && (type == Qt::Dialog || type == Qt::Window);
}

} // namespace

DialogFocusReturn::DialogFocusReturn(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    const auto& window = static_cast<const QWidget&>(*watched);
    if (!HandsTheKeyboardBack(window))
        return false;
    // Once the dialog's own loop has ended, so that another modal dialog that follows keeps the keyboard.
    QTimer::singleShot(0, this, [under = QPointer<QWidget>(window.parentWidget()->window())] {
        if (under && under->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
            under->activateWindow();
    });
    return false;
}

} // namespace kovalt
