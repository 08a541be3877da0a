#include "platform/log.h"

#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>

namespace kovalt {
namespace {

constexpr qint64 kMaxLogBytes = 2'000'000;

void Append(const QString& message)
{
    const QString folder = LogFolder();
    QDir().mkpath(folder);
    const QString path = folder + u"Kovalt.log"_s;
    if (QFileInfo(path).size() > kMaxLogBytes) {
        const QString oldPath = folder + u"Kovalt.old.log"_s;
        QFile::remove(oldPath);
        QFile::rename(path, oldPath);
    }
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(u"%1 [错误] %2\n"_s.arg(DateTime::Now().Format(u"yyyy-mm-dd hh:nn:ss.zzz"), message).toUtf8());
}

} // namespace

QString LogFolder()
{
    return GetAppPath() + u"Log/"_s;
}

void LogError(const QString& message) noexcept
{
    Append(message);
}

} // namespace kovalt
