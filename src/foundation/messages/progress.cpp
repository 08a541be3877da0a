/*
 * Keeps the state of the one running operation and draws it on the installed display. The
 * functions change `operation` and then call Refresh, so the state is kept up even with no
 * display. ProgressScope nests by saving a copy of that state and putting it back; the outermost
 * one ends the operation.
 */
#include "foundation/messages/progress.h"

#include "platform/heap.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace kovalt {
namespace {

constexpr int kPositionAfterWrap = 10;
constexpr Extended kRowsPerMinute = 1000;

ProgressDisplay* display = nullptr;
std::optional<ProgressState> operation; // empty while the window is closed

void Refresh()
{
    if (display)
        display->Show(*operation);
}

void EnsureOperation()
{
    if (!operation)
        operation = ProgressState{.title = u"正在处理，请稍候>>>"_s, .message = u"正在保存和计算……"_s, .maximum = 100};
}

// A long operation is over, and with it much of what it held: the moment to give that back costs the user nothing.
void EndOperation(ProgressPause pause)
{
    operation.reset();
    if (display)
        display->Close(pause == ProgressPause::Yes);
    ReturnFreedMemoryIfMuch();
}

// Needs an open operation. The wide type lets StepProgress add its step without overflow before
// the clamp.
int OnGauge(qint64 position)
{
    return static_cast<int>(std::clamp<qint64>(position, 0, operation->maximum));
}

} // namespace

ProgressDisplayScope::ProgressDisplayScope(ProgressDisplay& newDisplay)
    : m_previous(std::exchange(display, &newDisplay))
{
}

ProgressDisplayScope::~ProgressDisplayScope()
{
    // The operation ends while its own display is still installed; only then does the previous one
    // return.
    if (operation)
        EndOperation(ProgressPause::No);
    display = m_previous;
}

ProgressScope::ProgressScope(int maximum, const QString& title, ProgressPause pause)
    : m_outer(operation)
    , m_pause(pause)
    , m_exceptionsAtStart(std::uncaught_exceptions())
{
    ShowProgress(maximum, title);
}

ProgressScope::~ProgressScope()
{
    if (m_outer) {
        operation = m_outer;
        // Compares counts because a scope may itself start while an exception is unwinding; only a
        // further exception means that this block failed.
        Refresh();
    } else if (std::uncaught_exceptions() > m_exceptionsAtStart) {
        EndOperation(ProgressPause::No);
    } else {
        CloseProgress(m_pause);
    }
}

void ShowProgress(int maximum, const QString& title)
{
    if (maximum <= 0)
        return;
    EnsureOperation();
    operation->title = title;
    operation->maximum = maximum;
    operation->position = 0;
    // Each new start withdraws the permission to cancel, so AllowProgressCancel has to come after
    // it.
    operation->cancellable = false;
    Refresh();
}

void ShowProgressAt(const QString& message, int position)
{
    EnsureOperation();
    SetProgress(position, message);
}

void SetProgress(int position, const QString& message)
{
    if (!operation)
        return;
    operation->position = OnGauge(position);
    SetProgressMessage(message);
}

void SetProgressMessage(const QString& message)
{
    if (!operation)
        return;
    operation->message = message;
    Refresh();
}

void StepProgress(int step, const QString& message)
{
    if (!operation)
        return;
    const int position = OnGauge(qint64{operation->position} + step);
    // With a maximum of 100, a step of 1 from 99 reaches 100 and shows 10 instead.
    SetProgress(position == operation->maximum ? kPositionAfterWrap : position,
                message.isEmpty() ? operation->message : message);
}

void AllowProgressCancel()
{
    if (!operation || operation->cancellable)
        return;
    operation->cancellable = true;
    Refresh();
}

bool IsProgressCancelled()
{
    return operation && operation->cancellable && display && display->IsCancelRequested();
}

void SetProgressTimeEstimate(int count)
{
    if (!operation)
        return;
    // 2,400 rows give 2 minutes, 400 give 0.
    operation->minutesNeeded = std::max(0, static_cast<int>(Round(count / kRowsPerMinute)));
    Refresh();
}

void CloseProgress(ProgressPause pause)
{
    if (!operation)
        return;
    const QString done = u"已完成。"_s;
    // Skips the redraw when the gauge already stands full with this text.
    if (operation->position != operation->maximum || operation->message != done)
        SetProgress(operation->maximum, done);
    EndOperation(pause);
}

void SetMainStatusProgress(int position, const QString& text, int maximum)
{
    if (display)
        display->SetStatus(position, text, maximum);
}

void StepMainStatusProgress(int delta, const QString& text)
{
    if (display)
        display->StepStatus(delta, text);
}

TKvWaitCursor::TKvWaitCursor()
    : m_display(display)
{
    if (m_display)
        m_display->BeginBusy();
}

TKvWaitCursor::~TKvWaitCursor()
{
    if (m_display)
        m_display->EndBusy();
}

} // namespace kovalt
