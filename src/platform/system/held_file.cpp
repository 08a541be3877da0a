#include "platform/held_file.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/system/descriptor.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/file.h>
#include <sys/stat.h>

namespace kovalt {
namespace {

bool NamesOpenedFile(int descriptor, const QString& path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

HeldFile::HeldFile(const QString& path)
    : m_descriptor(::open(QFile::encodeName(NormalizePath(path)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW))
{
    if (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_SH | LOCK_NB) != 0)
        LogError(u"无法锁定文件“%1”：%2"_s.arg(path, qt_error_string(errno)));
}

HeldFile::~HeldFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void RemoveUnheldFiles(const QString& folder, const QString& pattern)
{
    for (const QFileInfo& file : QDir(NormalizePath(folder)).entryInfoList({pattern}, QDir::Files | QDir::Hidden)) {
        const Descriptor opened(file.filePath(), O_RDONLY | O_NOFOLLOW);
        // Once the lock is ours nobody holds the file, and whoever makes it anew holds the new one.
        if (opened.IsOpen() && ::flock(opened.Number(), LOCK_EX | LOCK_NB) == 0 &&
            NamesOpenedFile(opened.Number(), file.filePath()))
            QFile::remove(file.filePath());
    }
}

} // namespace kovalt
