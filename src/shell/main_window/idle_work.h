#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

namespace kovalt {

/// What the program does between the user's commands.
class IdleWork : public QObject
{
    Q_OBJECT

public:
    explicit IdleWork(QObject* parent);

    /// Runs each time the program has nothing left to do, so it must be cheap.
    void SetRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    /// Runs the work once, as soon as no dialog, menu or long operation is open: those may hold half-made changes.
    void Post(std::function<void()> work);

private:
    void Refresh();
    void RunNext();

    std::function<void()> m_refresh;
    std::deque<std::function<void()>> m_waiting;
    QTimer m_timer;
    QString m_lastRefreshError;
    bool m_running = false;
};

} // namespace kovalt
