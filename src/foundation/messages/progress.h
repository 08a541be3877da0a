#pragma once

#include "foundation/messages/progress_display.h"

#include <optional>

namespace kovalt {

/// Whether the finished gauge stays on the screen for a moment.
enum class ProgressPause { No, Yes };

/// Shows the progress window for the length of a block; prefer it to ShowProgress and CloseProgress.
/// Inside another operation it hands the window back to that one. A block left by an exception is not shown as done.
class ProgressScope
{
public:
    ProgressScope(int maximum, const QString& title, ProgressPause pause = ProgressPause::No);
    ~ProgressScope();
    Q_DISABLE_COPY_MOVE(ProgressScope)

private:
    std::optional<ProgressState> m_outer;
    ProgressPause m_pause;
    int m_exceptionsAtStart;
};

/// Opens the one progress window, or starts it afresh. Does nothing when `maximum` is 0.
void ShowProgress(int maximum, const QString& title);
/// Opens the window, on a scale of 100, when it is not open yet.
void ShowProgressAt(const QString& message, int position);

// These do nothing while the window is closed.
void SetProgress(int position, const QString& message);
void SetProgressMessage(const QString& message);
/// Wraps round at the maximum, so work of unknown length just keeps stepping. An empty message keeps the one shown.
void StepProgress(int step = 1, const QString& message = {});
/// Lets the user stop the operation shown, until it ends or hands the window back to an outer one.
void AllowProgressCancel();
/// Whether the user has asked to stop the operation shown; never for one that does not allow it.
bool IsProgressCancelled();
/// Announces a minute for every thousand rows.
void SetProgressTimeEstimate(int count);
void CloseProgress(ProgressPause pause = ProgressPause::No);

// The gauge in the main window's status bar. An empty text keeps the one shown.
void SetMainStatusProgress(int position, const QString& text = {}, int maximum = 100);
void StepMainStatusProgress(int delta, const QString& text = {});

/// Shows the busy cursor for the length of a block.
class TKvWaitCursor
{
public:
    TKvWaitCursor();
    ~TKvWaitCursor();
    Q_DISABLE_COPY_MOVE(TKvWaitCursor)

private:
    ProgressDisplay* m_display;
};

} // namespace kovalt
