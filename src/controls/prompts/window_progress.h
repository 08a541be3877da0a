#pragma once

#include "foundation/messages/progress_display.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <optional>

namespace kovalt {

class TProgressForm;

/// Allows at most 30 repaints a second. A few may follow each other closely, so that the message that is set right
/// before a long silent step is not the one that gets skipped.
class RepaintBudget
{
public:
    RepaintBudget() { m_clock.start(); }

    bool Take();

private:
    QElapsedTimer m_clock;
    qint64 m_paidUntilMs = 0;
};

/// Shows progress in the progress window, the status bar and the cursor for as long as it lives.
class WindowProgress : public QObject, public ProgressDisplay
{
    Q_OBJECT

public:
    WindowProgress();
    ~WindowProgress() override;

    void Show(const ProgressState& state) override;
    void Close(bool pause) override;
    bool IsCancelRequested() override;
    void SetStatus(int position, const QString& text, int maximum) override;
    void StepStatus(int delta, const QString& text) override;
    void BeginBusy() override;
    void EndBusy() override;

signals:
    /// For the main window, which repaints its status bar at once. Steps are already added up, and the one that
    /// reaches the maximum is never skipped. The text is empty until the operation has given one.
    void StatusChanged(int position, int maximum, const QString& text);

private:
    void TakeCancelInput();

    QPointer<TProgressForm> m_form;
    ProgressState m_state;
    ProgressState m_status{.maximum = 100};
    RepaintBudget m_formBudget;
    RepaintBudget m_statusBudget;
    QElapsedTimer m_cancelInputClock;
    bool m_isCancelRequested = false;
    std::optional<ProgressDisplayScope> m_scope;
};

} // namespace kovalt
