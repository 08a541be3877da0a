/*
 * Remembers a file's size, modification time and MD5 digest to tell later whether its content
 * changed. HasChanged compares size and time first and reads the file only when they differ.
 */
#include "platform/file_stamp.h"

#include "platform/digests.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>

#include <sys/stat.h>

namespace kovalt {
namespace {

struct Status
{
    // Stays -1 when the file's status cannot be read, which callers test as size < 0.
    qint64 size = -1;
    qint64 modified = 0;
};

Status StatusOf(const QString& path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(NormalizePath(path)).constData(), &status) != 0)
        return {};
    constexpr qint64 kNanoseconds = 1'000'000'000;
    // One number in nanoseconds: 2 s and 5 ns give 2000000005.
    return {.size = status.st_size, .modified = status.st_mtim.tv_sec * kNanoseconds + status.st_mtim.tv_nsec};
}

} // namespace

FileStamp::FileStamp(const QString& path, QByteArrayView content)
    : FileStamp(OfDigest(path, Md5Hex(content)))
{
}

FileStamp FileStamp::OfDigest(const QString& path, QString md5Hex)
{
    FileStamp stamp;
    stamp.m_path = path;
    stamp.m_digest = std::move(md5Hex);
    const Status status = StatusOf(path);
    stamp.m_size = status.size;
    stamp.m_modified = status.modified;
    return stamp;
}

QString FileStamp::SizeAndTime(const QString& path)
{
    const Status status = StatusOf(path);
    // Gives for example "120@2000000005", or a null string without a status.
    return status.size < 0 ? QString() : QString::number(status.size) + u'@' + QString::number(status.modified);
}

bool FileStamp::HasChanged() const
{
    if (m_path.isEmpty())
        return false;
    const Status status = StatusOf(m_path);
    // A missing file counts as unchanged. One merely touched goes on to the digest, on each call,
    // as the stamp is not updated.
    if (status.size < 0 || (status.size == m_size && status.modified == m_modified))
        return false;
    try {
        return Md5Hex(ReadFile(m_path)) != m_digest;
    } catch (const FileError&) {
        return false; // gone in the meantime
    }
}

bool FileStamp::SameFileAs(const FileStamp& other) const
{
    // A stamp without a path matches nothing, not even itself.
    return !m_path.isEmpty() && SamePath(m_path, other.m_path) && m_digest == other.m_digest;
}

} // namespace kovalt
