#pragma once

#include <functional>

namespace kovalt {

/// For code that the event loop calls, which no exception may leave. A failure is logged and shown, an Abort is
/// not; both give false.
bool RunGuarded(const std::function<void()>& work);

} // namespace kovalt
