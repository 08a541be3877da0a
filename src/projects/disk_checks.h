#pragma once

#include <QString>

#include <optional>

// What to tell the user about the disk, if anything.

namespace kovalt {

/// For the disk that holds the working databases.
std::optional<QString> LowDiskWarning();
std::optional<QString> LowDiskWarning(const QString& disk, int freeMegabytes);

/// For the restore points and deleted sections together.
std::optional<QString> LargeBackupsWarning();
std::optional<QString> LargeBackupsWarning(qint64 bytes);

} // namespace kovalt
