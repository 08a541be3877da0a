#pragma once

#include "platform/date_time.h"

#include <QString>

#include <span>
#include <vector>

namespace kovalt {

/// One restore point in an info pack: the copy of a section's backup list that outlives the section file.
struct BackupEntry
{
    int id = 0;
    QString name;
    bool isDaily = false;
    DateTime modifiedTime;
    QString memo;
    QString fileDir;
    QString fileState;
    QString saveType;
    int flag = 0;

    bool operator==(const BackupEntry&) const = default;
};

// Both throw FileError.
std::vector<BackupEntry> ReadInfoPack(const QString& fileName);
void WriteInfoPack(const QString& fileName, std::span<const BackupEntry> entries);

} // namespace kovalt
