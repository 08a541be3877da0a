#pragma once

#include <QtGlobal>

#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {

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
