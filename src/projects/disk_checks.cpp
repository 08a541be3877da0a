#include "projects/disk_checks.h"

#include "foundation/files/folders.h"
#include "foundation/numbers/rounding.h"
#include "model/history/backup_folders.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QStorageInfo>

namespace kovalt {
namespace {

constexpr int kNeededMegabytes = 2000;
constexpr double kGigabyte = 1 << 30;
constexpr double kMostBackupGigabytes = 1;

} // namespace

std::optional<QString> LowDiskWarning()
{
    return LowDiskWarning(QStorageInfo(WorkingFolder()).rootPath(), GetDiskFreeMegabytes(WorkingFolder()));
}

std::optional<QString> LowDiskWarning(const QString& disk, int freeMegabytes)
{
    if (freeMegabytes >= kNeededMegabytes)
        return {};
    return u"硬盘[%1]的可用空间只有%2MB，Kovalt可能无法正常运行。\n请保持硬盘[%1]的空间在%3MB以上，以确保Kovalt的正常运行。"_s
        .arg(disk, QString::number(freeMegabytes), QString::number(kNeededMegabytes));
}

std::optional<QString> LargeBackupsWarning()
{
    return LargeBackupsWarning(GetDirectorySize(BackupRootFolder()));
}

std::optional<QString> LargeBackupsWarning(qint64 bytes)
{
    const double gigabytes = RoundToDigits(static_cast<double>(bytes) / kGigabyte, 1);
    if (gigabytes <= kMostBackupGigabytes)
        return {};
    return u"备份文件已超过%1GB，请清理不需要的备份！"_s.arg(gigabytes, 0, 'f', 2);
}

} // namespace kovalt
