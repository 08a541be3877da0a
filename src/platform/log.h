#pragma once

#include <QString>

// The "Log" folder of the user's folder. Logging never throws: it runs while another failure is being handled.

namespace kovalt {

QString LogFolder();

// Add a line with the time to "Kovalt.log". A full log becomes "Kovalt.old.log".
void LogInfo(const QString& message) noexcept;
void LogError(const QString& message) noexcept;

// Writes a report of its own into the folder. Returns its path, or nothing when it could not be written.
QString WriteLogFile(const QString& fileName, const QString& text) noexcept;

} // namespace kovalt
