#pragma once

#include "platform/errors.h"
#include "platform/log.h"

namespace kovalt {

/// Runs clean-up while another exception is passing. That one is what the user is to see, so a second is only logged.
template <typename CleanUp>
void CleanUpQuietly(CleanUp cleanUp) noexcept
{
    try {
        cleanUp();
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

/// Runs the work, and then the ending whether or not the work threw. Unlike a scope guard's, the ending may throw.
template <typename Work, typename Ending>
void RunAndFinish(Work work, Ending finish)
{
    try {
        work();
    } catch (...) {
        CleanUpQuietly(finish);
        throw;
    }
    finish();
}

} // namespace kovalt
