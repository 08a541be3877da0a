#pragma once

#include <QString>

namespace kovalt {

/// What the progress window shows.
struct ProgressState
{
    QString title;
    QString message;
    int position = 0;
    int maximum = 0;
    int minutesNeeded = 0; // no estimate when 0
    bool cancellable = false;

    int Percent() const { return maximum > 0 ? static_cast<int>(position * qint64{100} / maximum) : 0; }
};

/// The port behind the routines of progress.h.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;

    /// Opens the window or updates it. May be called for every row of a long loop.
    virtual void Show(const ProgressState& state) = 0;
    /// With `pause`, the last state stays on the screen for a moment.
    virtual void Close(bool pause) = 0;
    /// Whether the user has asked to stop the cancellable operation shown. Asked again and again from inside a long
    /// step, so a window looks at the user's input only now and then.
    virtual bool IsCancelRequested() { return false; }

    // The gauge in the main window's status bar. An empty text keeps the one shown.
    virtual void SetStatus(int position, const QString& text, int maximum) = 0;
    virtual void StepStatus(int delta, const QString& text) = 0;

    // The busy cursor; pairs may nest.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

/// Puts a display in force for its lifetime. Without one, progress is not shown.
class ProgressDisplayScope
{
public:
    explicit ProgressDisplayScope(ProgressDisplay& display);
    ~ProgressDisplayScope();
    Q_DISABLE_COPY_MOVE(ProgressDisplayScope)

private:
    ProgressDisplay* m_previous;
};

} // namespace kovalt
