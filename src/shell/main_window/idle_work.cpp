#include "shell/main_window/idle_work.h"

#include "controls/prompts/progress_form.h"
#include "foundation/messages/guarded.h"
#include "platform/errors.h"
#include "platform/log.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScopedValueRollback>
#include <QThread>

namespace kovalt {
namespace {

constexpr int kRetryMilliseconds = 200;

bool IsInOperation()
{
    const auto showsProgress = [](const QWidget* window) {
        return window->isVisible() && dynamic_cast<const TProgressForm*>(window);
    };
    return QApplication::activeModalWidget() || QApplication::overrideCursor() ||
           std::ranges::any_of(QApplication::topLevelWidgets(), showsProgress);
}

bool IsBusy()
{
    return IsInOperation() || QApplication::activePopupWidget() || QThread::currentThread()->loopLevel() > 1;
}

} // namespace

IdleWork::IdleWork(QObject* parent)
    : QObject(parent)
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &IdleWork::Refresh);
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout(this, &IdleWork::RunNext);
}

void IdleWork::Post(std::function<void()> work)
{
    m_waiting.push_back(std::move(work));
    m_timer.start(0);
}

void IdleWork::Refresh()
{
    if (!m_refresh || QApplication::activeModalWidget())
        return;
    // A message box here would come back with every idle moment.
    try {
        m_refresh();
    } catch (const std::exception& error) {
        if (std::exchange(m_lastRefreshError, MessageOf(error)) != MessageOf(error))
            LogError(m_lastRefreshError);
    }
}

void IdleWork::RunNext()
{
    if (m_waiting.empty())
        return;
    if (m_running || IsBusy()) {
        m_timer.start(kRetryMilliseconds);
        return;
    }
    const QScopedValueRollback running(m_running, true);
    const std::function<void()> work = std::move(m_waiting.front());
    m_waiting.pop_front();
    RunGuarded(work);
    m_timer.start(0);
}

} // namespace kovalt
