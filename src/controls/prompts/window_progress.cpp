/*
 * Feeds two separate outlets: the progress window for long operations and a signal for the status
 * bar, each with its own state and repaint budget so that neither uses up the other's. Show
 * creates the window when needed and Close deletes it. Cancelling works by polling: the running
 * operation asks whether to stop, and that question is what lets waiting input through, for a
 * moment and filtered.
 */
#include "controls/prompts/window_progress.h"

#include "controls/prompts/dialog_prompts.h"
#include "controls/prompts/progress_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace kovalt {
namespace {

// 25 a second and 5 in advance.
constexpr qint64 kMsPerRepaint = 40;
constexpr qint64 kRepaintsInAdvance = 5;
// How long the last state stays readable when a close asks for a pause.
constexpr int kPauseMs = 200;
// How often a cancellable step looks at the user's input: often enough that Esc feels immediate.
constexpr qint64 kMsPerCancelInput = 50;

// Everything not listed, painting above all, must still get through while input is held back.
// Closing a window counts as input because it, too, could interfere with the running step.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

/// While a long step looks at the user's input, only the progress window's button may be used, and Esc anywhere
/// stands for it: any other key or click could start a command in the middle of the running one.
class CancelInputFilter : public QObject
{
public:
    explicit CancelInputFilter(QWidget* form)
        : m_form(form)
    {
        // Installed on the application, so it sees events for every window before they arrive. It
        // should live only as long as one look at the input.
        qApp->installEventFilter(this);
    }
    ~CancelInputFilter() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(CancelInputFilter)

    bool IsEscapePressed() const { return m_isEscapePressed; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_isEscapePressed = true;
        const bool isOnButton = event->isPointerEvent() && IsOnForm(target);
        // Input that is held back is dropped and not delivered later. Esc is noted first and then
        // dropped like any other key.
        return !isOnButton;
    }

private:
    bool IsOnForm(QObject* target) const
    {
        if (!m_form)
            return false;
        // A mouse event goes to the native window first and from there to the widget, so both must
        // be let through for a click to reach the button.
        if (target == m_form->windowHandle())
            return true;
        auto* widget = qobject_cast<QWidget*>(target);
        return widget && (widget == m_form || m_form->isAncestorOf(widget));
    }

    QWidget* m_form;
    bool m_isEscapePressed = false;
};

} // namespace

bool RepaintBudget::Take()
{
    const qint64 now = m_clock.elapsed();
    // Each repaint pays for 40 ms, counted from now if the earlier ones have run out. After a
    // quiet spell at time 0, five calls pay up to 200 and pass, and a sixth would reach 240 and is
    // refused. At 40 ms the limit is 240, so one more passes. A refusal costs nothing.
    const qint64 paidUntil = std::max(m_paidUntilMs, now) + kMsPerRepaint;
    if (paidUntil > now + kRepaintsInAdvance * kMsPerRepaint)
        return false;
    m_paidUntilMs = paidUntil;
    return true;
}

WindowProgress::WindowProgress()
{
    m_scope.emplace(*this);
}

WindowProgress::~WindowProgress()
{
    // The scope was given this object, so it ends before the window is taken down.
    m_scope.reset();
    delete m_form;
}

void WindowProgress::Show(const ProgressState& state)
{
    const bool offersCancelAnew = state.cancellable != m_state.cancellable;
    // Stored even if the repaint is skipped, so that Close can show the true last step and the
    // cancel check knows whether stopping is allowed.
    m_state = state;
    if (!state.cancellable)
        m_isCancelRequested = false;
    // A skipped repaint must not delay the first window or a change in whether the cancel button
    // is offered.
    if (!m_formBudget.Take() && m_form && !offersCancelAnew)
        return;
    // The pointer is null after Close, and also if the owner was destroyed and took the window
    // with it.
    if (!m_form) {
        m_form = new TProgressForm(PromptOwner());
        connect(m_form, &TProgressForm::CancelClicked, this, [this] { m_isCancelRequested = true; });
    }
    m_form->Present(state);
}

void WindowProgress::Close(bool pause)
{
    if (m_form && pause) {
        // The budget may have skipped the last step, so it is drawn here before the pause.
        m_form->Present(m_state);
        QThread::msleep(kPauseMs);
    }
    delete m_form;
    m_state = {};
    m_isCancelRequested = false;
}

bool WindowProgress::IsCancelRequested()
{
    if (m_state.cancellable && !m_isCancelRequested &&
        (!m_cancelInputClock.isValid() || m_cancelInputClock.hasExpired(kMsPerCancelInput))) {
        // Restarted before input is handled, so the interval also holds for a call made from
        // within that handling. The first call finds the clock invalid and looks at once.
        m_cancelInputClock.start();
        TakeCancelInput();
    }
    return m_isCancelRequested;
}

void WindowProgress::TakeCancelInput()
{
    const CancelInputFilter filter(m_form);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    // Only sets the request, since a click on the button may already have set it through the
    // signal during the call above.
    if (filter.IsEscapePressed())
        m_isCancelRequested = true;
}

void WindowProgress::SetStatus(int position, const QString& text, int maximum)
{
    // A negative maximum becomes 0 first, because clamping needs an upper bound that is not below
    // the lower one. Position 120 of 100 becomes 100.
    m_status.maximum = std::max(0, maximum);
    m_status.position = std::clamp(position, 0, m_status.maximum);
    if (!text.isEmpty())
        m_status.message = text;

    // Copied because a finished operation resets the stored status, while the signal must still
    // carry the final values.
    const ProgressState shown = m_status;
    const bool isDone = shown.position == shown.maximum;
    if (isDone)
        m_status = {.maximum = shown.maximum};
    // An empty gauge is how an operation ends, too: left out, the step before it would stay on the screen.
    if (isDone || shown.position == 0 || m_statusBudget.Take())
        emit StatusChanged(shown.position, shown.maximum, shown.message);
}

void WindowProgress::StepStatus(int delta, const QString& text)
{
    // Counts from the stored position, which moves on even when the signal is skipped, so no step
    // is lost.
    SetStatus(m_status.position + delta, text, m_status.maximum);
}

void WindowProgress::BeginBusy()
{
    // Qt stacks override cursors, so each call needs its own EndBusy; nested operations keep the
    // wait cursor until the outermost one ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WindowProgress::EndBusy()
{
    QApplication::restoreOverrideCursor();
}

} // namespace kovalt
