/*
 * Counts how often a progress window is shown, keeps the last title, and from the count given to
 * the constructor onwards answers that a cancel is requested.
 */
#pragma once

#include "foundation/messages/progress_display.h"

namespace kovalt {

// Stops the operation shown once the window has been shown that often.
class CancellingDisplay : public ProgressDisplay
{
public:
    explicit CancellingDisplay(int shows)
        : m_cancelAt(shows)
    {
    }

    void Show(const ProgressState& state) override
    {
        ++m_shows;
        m_title = state.title;
    }
    void Close(bool) override {}
    // The count never goes down, so the request stays up once raised; a limit of 0 asks for the
    // cancel before anything is shown.
    bool IsCancelRequested() override { return m_shows >= m_cancelAt; }
    void SetStatus(int, const QString&, int) override {}
    void StepStatus(int, const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    int Shows() const { return m_shows; }
    const QString& Title() const { return m_title; }

private:
    int m_cancelAt;
    int m_shows = 0;
    QString m_title;
};

} // namespace kovalt
