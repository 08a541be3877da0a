/*
 * Shows a frame as a drop-down next to an anchor rectangle and closes it when the anchor or its
 * window goes away. The state runs from Idle to Open in PopupAtRect, to Closed in ClosePopup, and
 * back to Idle in Release, which fires OnClose. While open, the panel filters the events of both
 * the anchor and its window.
 */
#include "controls/grid/editors/popup_panel.h"

#include "controls/grid/grid_events.h"
#include "foundation/messages/guarded.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kovalt {
namespace {

constexpr int kScreenBottomMargin = 20;

} // namespace

// On a screen of height 1080 starting at 0, the lower limit is 1060. An anchor with top 1000 and
// height 20 puts a panel of height 200 at 1020; it would end at 1220, so it moves up to 800. The
// final clamp keeps the top left corner on the screen, even if the panel then covers the anchor.
QPoint PopupPosition(QSize size, const QRect& anchor, Qt::Alignment align, const QRect& screen)
{
    int x = anchor.left();
    if (align.testFlag(Qt::AlignRight))
        x += anchor.width() - size.width();
    else if (align.testFlag(Qt::AlignHCenter))
        x += (anchor.width() - size.width()) / 2;
    if (x + size.width() > screen.right() + 1)
        x = screen.right() - size.width();

    int y = anchor.bottom() + 1;
    if (y + size.height() > screen.bottom() + 1 - kScreenBottomMargin)
        y = anchor.top() - size.height();
    return {std::max(x, screen.left()), std::max(y, screen.top())};
}

TWqPopupPanel::TWqPopupPanel(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
}

void TWqPopupPanel::Popup(QWidget* anchor, Qt::Alignment align)
{
    PopupAtRect(anchor, anchor->rect(), align);
}

void TWqPopupPanel::PopupAtRect(QWidget* anchor, const QRect& rect, Qt::Alignment align)
{
    // Finishes an earlier opening at once, OnClose included, before this one begins. The Release
    // that ClosePopup queued then finds another state and does nothing.
    ClosePopup();
    Release();

    const Qt::WindowFlags flags = m_autoClose ? Qt::Popup : Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;
    // Changing the flags hides and rebuilds the window, so it is done only when the type differs.
    if (windowType() != (flags & Qt::WindowType_Mask))
        setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating, !m_autoClose);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();

    const QRect onScreen(anchor->mapToGlobal(rect.topLeft()), rect.size());
    const QScreen* screen = QGuiApplication::screenAt(onScreen.center());
    move(PopupPosition(size(), onScreen, align, (screen ? screen : anchor->screen())->geometry()));

    m_anchor = anchor;
    m_anchorWindow = anchor->window();
    m_anchor->installEventFilter(this);
    m_anchorWindow->installEventFilter(this);
    m_state = State::Open;
    show();
    if (m_autoClose)
        FocusFirstChild();
}

void TWqPopupPanel::FocusFirstChild()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

void TWqPopupPanel::ClosePopup()
{
    if (m_state != State::Open)
        return;
    // Set before BeforeClose runs and before hiding, so a nested ClosePopup returns at once.
    m_state = State::Closed;
    RunGuarded([this] { Fire(BeforeClose); });
    for (QWidget* watched : {m_anchor.data(), m_anchorWindow.data()}) {
        if (watched)
            watched->removeEventFilter(this);
    }
    hide();
    QMetaObject::invokeMethod(this, &TWqPopupPanel::Release, Qt::QueuedConnection);
}

void TWqPopupPanel::Release()
{
    if (m_state != State::Closed)
        return;
    // Idle comes before OnClose, so the handler may open the panel again.
    m_state = State::Idle;
    RunGuarded([this] { Fire(OnClose); });
}

bool TWqPopupPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A real pop-up can deactivate the anchor's window by opening, so deactivation counts only for
    // the tool tip type.
    const bool windowLeft = type == QEvent::Move || type == QEvent::WindowBlocked ||
                            (type == QEvent::WindowDeactivate && windowType() != Qt::Popup);
    if (type == QEvent::Hide || (watched == m_anchorWindow && windowLeft))
        ClosePopup();
    return false;
}

void TWqPopupPanel::closeEvent(QCloseEvent* event)
{
    ClosePopup();
    event->accept();
}

} // namespace kovalt
