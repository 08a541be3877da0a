#pragma once

#include "platform/date_time.h"

#include <QSet>
#include <QString>

// Removing restore points by way of the info packs that list them. A file that stays throws FileError.
namespace kovalt {

inline constexpr int kOldBackupMonths = 6;

/// The restore points with those IDs, from the disk and from the list.
void DeleteRestorePoints(const QString& infoPack, const QSet<int>& ids);
/// An info pack, or a folder of them, with every restore point listed.
void DeleteInfoPacks(const QString& path);
/// Removes old restore points, but for the last of each kind, and old copies of deleted sections. Gives the
/// gigabytes gained.
double ClearOldBackups(DateTime now = DateTime::Now());

} // namespace kovalt
