#pragma once

#include <QString>

#include <functional>

namespace kovalt {

/// For code that the event loop calls, which no exception may leave. A failure is logged and shown, an Abort is
/// not; both give false. Texts that the work had to cut to fit their fields are told once it has succeeded.
bool RunGuarded(const std::function<void()>& work);

/// Is also told of each failure that RunGuarded shows.
void SetFailureReporter(void (*reporter)(const QString& message));

} // namespace kovalt
