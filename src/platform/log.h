#pragma once

#include <QString>

// The "Log" folder of the user's folder. Logging never throws: it runs while another failure is being handled.

namespace kovalt {

QString LogFolder();

// Adds a line with the time to "Kovalt.log". A full log becomes "Kovalt.old.log".
void LogError(const QString& message) noexcept;

} // namespace kovalt
