#include "controls/prompts/window_progress.h"

#include "controls/prompts/dialog_prompts.h"
#include "controls/prompts/progress_form.h"

#include <QApplication>
#include <QThread>

#include <algorithm>

namespace kovalt {
namespace {

// 25 a second and 5 in advance.
constexpr qint64 kMsPerRepaint = 40;
constexpr qint64 kRepaintsInAdvance = 5;
constexpr int kPauseMs = 200;

} // namespace

bool RepaintBudget::Take()
{
    const qint64 now = m_clock.elapsed();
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
    m_scope.reset();
    delete m_form;
}

void WindowProgress::Show(const ProgressState& state)
{
    m_state = state;
    if (!m_formBudget.Take() && m_form)
        return;
    if (!m_form)
        m_form = new TProgressForm(PromptOwner());
    m_form->Present(state);
}

void WindowProgress::Close(bool pause)
{
    if (m_form && pause) {
        m_form->Present(m_state);
        QThread::msleep(kPauseMs);
    }
    delete m_form;
}

void WindowProgress::SetStatus(int position, const QString& text, int maximum)
{
    m_status.maximum = std::max(0, maximum);
    m_status.position = std::clamp(position, 0, m_status.maximum);
    if (!text.isEmpty())
        m_status.message = text;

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
    SetStatus(m_status.position + delta, text, m_status.maximum);
}

void WindowProgress::BeginBusy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WindowProgress::EndBusy()
{
    QApplication::restoreOverrideCursor();
}

} // namespace kovalt
