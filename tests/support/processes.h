#pragma once

#include "platform/files.h"

#include <QtGlobal>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {

/// While it lives, this process kills itself at the numbered point of its file replacements, counted from 1. Each
/// file has two: before it is begun, and when it is written whole but not yet in its place.
class KillAtWrite
{
public:
    explicit KillAtWrite(int point)
        : m_observer([this, point](ReplaceStep step, const QString&, const QString&) {
            if ((step == ReplaceStep::Write || step == ReplaceStep::Rename) && ++m_passed == point)
                std::raise(SIGKILL);
        })
    {
    }
    Q_DISABLE_COPY_MOVE(KillAtWrite)

private:
    int m_passed = 0;
    ReplaceObserver m_observer;
};

/// A process that has ended and been reaped, so that its number names nobody.
inline qint64 EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace kovalt
