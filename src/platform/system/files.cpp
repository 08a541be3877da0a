#include "platform/files.h"

#include "platform/digests.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/system/descriptor.h"
#include "platform/text_encoding.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>

namespace kovalt {
namespace {

constexpr QStringView kSiblingName = u".kovalt-%1.tmp";

ReplaceObserver::Function g_observer;

QString SystemReason(int code)
{
    switch (code) {
    case ENOENT:
        return u"文件或文件夹不存在"_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"没有访问权限，或文件为只读"_s;
    case ENOSPC:
    case EDQUOT:
        return u"磁盘空间不足"_s;
    case EISDIR:
        return u"这是一个文件夹"_s;
    default:
        return qt_error_string(code);
    }
}

[[noreturn]] void ThrowCannotRead(const QString& path, int code)
{
    throw FileError(u"无法读取文件“%1”：%2。"_s.arg(path, SystemReason(code)));
}

[[noreturn]] void ThrowCannotWrite(const QString& path, int code)
{
    throw FileError(u"无法写入文件“%1”：%2。"_s.arg(path, SystemReason(code)));
}

// Failures are reported under the name that the user knows.
void WriteAll(const Descriptor& file, QByteArrayView content, const QString& shownPath)
{
    while (!content.isEmpty()) {
        const ssize_t written = ::write(file.Number(), content.data(), content.size());
        if (written >= 0)
            content = content.sliced(written);
        else if (errno != EINTR)
            ThrowCannotWrite(shownPath, errno);
    }
}

void WriteBytes(const QString& path, QByteArrayView content, const QString& shownPath)
{
    const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (!file.IsOpen())
        ThrowCannotWrite(shownPath, errno);
    WriteAll(file, content, shownPath);
}

// Fills the buffer unless the file ends first; gives how much it read.
qsizetype ReadPiece(const Descriptor& file, QByteArray& buffer, const QString& path)
{
    qsizetype size = 0;
    while (size < buffer.size()) {
        const ssize_t count = ::read(file.Number(), buffer.data() + size, buffer.size() - size);
        if (count == 0)
            break;
        if (count > 0)
            size += count;
        else if (errno != EINTR)
            ThrowCannotRead(path, errno);
    }
    return size;
}

// A copy goes a piece at a time, so that copying a large project does not hold it in memory.
constexpr qsizetype kCopyPiece = 1 << 20;

// A file opened for reading, or an error under its name.
class FileToRead : public Descriptor
{
public:
    explicit FileToRead(const QString& path)
        : Descriptor(NormalizePath(path), O_RDONLY)
    {
        if (!IsOpen())
            ThrowCannotRead(path, errno);
    }
};

void CopyThroughMemory(const FileToRead& from, const Descriptor& to, const QString& source, const QString& target)
{
    QByteArray piece(kCopyPiece, Qt::Uninitialized);
    while (const qsizetype size = ReadPiece(from, piece, source))
        WriteAll(to, QByteArrayView(piece).first(size), target);
}

// The system copies within itself where it can, which spares the bytes a trip through the program.
void CopyContent(const FileToRead& from, const Descriptor& to, const QString& source, const QString& target)
{
    for (bool first = true;; first = false) {
        const ssize_t sent = ::sendfile(to.Number(), from.Number(), nullptr, kCopyPiece);
        if (sent == 0)
            return;
        if (sent > 0 || errno == EINTR)
            continue;
        // Some file systems cannot be copied within the system; nothing has been copied yet when they say so.
        if (!first || (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            ThrowCannotWrite(target, errno);
        CopyThroughMemory(from, to, source, target);
        return;
    }
}

void CopyInPieces(const QString& source, const QString& sibling, const QString& target)
{
    const FileToRead from(source);
    const Descriptor to(sibling, O_WRONLY | O_CREAT | O_TRUNC);
    if (!to.IsOpen())
        ThrowCannotWrite(target, errno);
    CopyContent(from, to, source, target);
}

bool HoldSameBytes(const QString& source, const QString& copy)
{
    const FileToRead original(source);
    const FileToRead written(copy);
    QByteArray expected(kCopyPiece, Qt::Uninitialized);
    QByteArray found(kCopyPiece, Qt::Uninitialized);
    for (;;) {
        const qsizetype size = ReadPiece(original, expected, source);
        if (ReadPiece(written, found, copy) != size || std::memcmp(expected.constData(), found.constData(), size) != 0)
            return false;
        if (size < kCopyPiece)
            return true;
    }
}

QString DigestOf(const QString& path)
{
    const FileToRead file(path);
    QByteArray piece(kCopyPiece, Qt::Uninitialized);
    Md5Stream digest;
    while (const qsizetype size = ReadPiece(file, piece, path))
        digest.Add(QByteArrayView(piece).first(size));
    return digest.Hex();
}

// Returns the system's error code, or 0.
int Sync(const QString& path)
{
    const Descriptor file(path, O_RDONLY);
    // Some file systems cannot sync at all, which is no reason to refuse saving to them.
    return file.IsOpen() && (::fsync(file.Number()) == 0 || errno == EINVAL) ? 0 : errno;
}

// "<computer>-<process>-<random>": the computer is the first digits of the MD5 of its name.
QString SiblingTag()
{
    constexpr int kRandomBytes = 6;
    constexpr int kHostDigits = 8;
    static const QString host = Md5Hex(QSysInfo::machineHostName().toUtf8()).left(kHostDigits);
    return u"%1-%2-%3"_s.arg(host).arg(::getpid()).arg(QString::fromLatin1(RandomBytes(kRandomBytes).toHex()));
}

bool IsSameFile(int descriptor, const QString& path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Its writer holds a lock on the sibling for as long as it lives, but takes it only after the name has appeared, so a
// free lock alone says nothing. A sibling of this computer is abandoned once the process in its name is gone, or once
// its lock has been free for an hour, when that number has passed to another process. Where locks may not reach, a
// sibling of another computer, or from before there were names, is left for an hour.
bool IsAbandonedSibling(const QFileInfo& file, int descriptor)
{
    constexpr int kAbandonedAfterSeconds = 60 * 60;
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    const bool lockWorks = locked || errno == EWOULDBLOCK;
    if (lockWorks && !locked)
        return false;
    const bool isOld = file.lastModified().secsTo(QDateTime::currentDateTimeUtc()) > kAbandonedAfterSeconds;
    const QStringList tag = file.fileName().section(u'-', 1).chopped(4).split(u'-');
    const QString ownTag = SiblingTag();
    if (tag.size() == 3 && tag[0] == ownTag.section(u'-', 0, 0)) {
        const auto process = static_cast<pid_t>(tag[1].toInt());
        return (process > 0 && ::kill(process, 0) != 0 && errno == ESRCH) || (lockWorks && isOld);
    }
    return isOld;
}

// Waits while a sweep looks at the sibling. A file system without locks is no reason to refuse writing.
void LockSibling(const Descriptor& sibling, const QString& target)
{
    while (::flock(sibling.Number(), LOCK_EX) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return;
        if (errno != EINTR)
            ThrowCannotWrite(target, errno);
    }
}

void SweepFolderOnce(const QString& folder)
{
    static QSet<QString> sweptFolders;
    if (!sweptFolders.contains(folder)) {
        sweptFolders.insert(folder);
        RemoveAbandonedSiblings(folder);
    }
}

QString SiblingPath(const QFileInfo& target)
{
    return target.absoluteDir().filePath(kSiblingName.arg(SiblingTag()));
}

// Before any byte is copied, so that a private file's copy is never open to others.
void TakePermissionsOf(const FileToRead& from, const Descriptor& to, const QString& target)
{
    constexpr mode_t kPermissionBits = 0777;
    struct stat status = {};
    if (::fstat(from.Number(), &status) != 0 || ::fchmod(to.Number(), status.st_mode & kPermissionBits) != 0)
        ThrowCannotWrite(target, errno);
}

// Gives the finished file its name, unless a file of that name has appeared meanwhile.
void NameWithoutReplacing(const QString& written, const QString& name, const QString& target)
{
    const QByteArray from = QFile::encodeName(written);
    const QByteArray to = QFile::encodeName(name);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    // A file system that cannot rename without replacing can still link a second name, which never replaces either.
    if (errno != EINVAL || ::link(from.constData(), to.constData()) != 0)
        ThrowCannotWrite(target, errno);
    ::unlink(from.constData());
}

QFileInfo WritableTarget(const QString& path)
{
    QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir())
        ThrowCannotWrite(path, path.isEmpty() ? ENOENT : EISDIR);
    if (!target.exists())
        return target;
    if (!target.isWritable())
        ThrowCannotWrite(path, EACCES);
    return QFileInfo(target.canonicalFilePath());
}

} // namespace

QByteArray ReadFile(const QString& path)
{
    const Descriptor file(NormalizePath(path), O_RDONLY);
    if (!file.IsOpen())
        ThrowCannotRead(path, errno);

    // The spare room lets the read that finds the end do so without growing the buffer.
    constexpr qsizetype kSpare = 4096;
    QByteArray content(QFileInfo(NormalizePath(path)).size() + kSpare, Qt::Uninitialized);
    qsizetype size = 0;
    while (const ssize_t count = ::read(file.Number(), content.data() + size, content.size() - size)) {
        if (count > 0)
            size += count;
        else if (errno != EINTR)
            ThrowCannotRead(path, errno);
        if (size == content.size())
            content.resize(size * 2);
    }
    content.truncate(size);
    return content;
}

QByteArray ReadFile(const QString& path, qint64 maxBytes)
{
    constexpr qint64 kMegabyte = 1 << 20;
    if (QFileInfo(NormalizePath(path)).size() > maxBytes) {
        throw FileError(
            u"文件“%1”超过%2 MB，远大于此类文件，已拒绝读入。"_s.arg(path, QString::number(maxBytes / kMegabyte)));
    }
    return ReadFile(path);
}

QString ReadTextFile(const QString& path)
{
    return DecodeText(ReadFile(path));
}

void WriteScratchFile(const QString& path, QByteArrayView content)
{
    WriteBytes(NormalizePath(path), content, path);
}

void CopyScratchFile(const QString& source, const QString& target)
{
    const FileToRead from(source);
    const QFileInfo path(NormalizePath(target));
    // Written under a sibling's name, locked against another program's sweep, and named at the end, so that the
    // target's name never holds half a copy.
    const QString sibling = SiblingPath(path);
    const Descriptor to(sibling, O_WRONLY | O_CREAT | O_EXCL);
    if (!to.IsOpen())
        ThrowCannotWrite(target, errno);
    auto removeUnfinished = qScopeGuard([&] { ::unlink(QFile::encodeName(sibling).constData()); });
    LockSibling(to, target);
    TakePermissionsOf(from, to, target);
    CopyContent(from, to, source, target);
    NameWithoutReplacing(sibling, path.absoluteFilePath(), target);
    removeUnfinished.dismiss();
}

void CreateFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(NormalizePath(folder)))
        throw FileError(u"无法创建文件夹“%1”。"_s.arg(folder));
}

bool IsShortOfSpace(const QString& path, qint64 bytes)
{
    // What the file system keeps for itself makes writing fail a little before the last byte.
    constexpr qint64 kMargin = 1 << 20;
    QStorageInfo disk(QFileInfo(NormalizePath(path)).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < bytes + kMargin;
}

void MakeWritable(const QString& path)
{
    QFile file(NormalizePath(path));
    if (file.exists())
        file.setPermissions(file.permissions() | QFile::WriteOwner);
}

void ReplaceFileWith(const QString& path, const FileWriter& write, const FileVerifier& verify)
{
    const QFileInfo target = WritableTarget(NormalizePath(path));
    CreateFolder(target.absolutePath());
    SweepFolderOnce(target.absolutePath());
    const QString sibling = SiblingPath(target);
    // The lock tells a sweep in another program that the sibling is still being written.
    const Descriptor siblingLock(sibling, O_WRONLY | O_CREAT | O_EXCL);
    if (!siblingLock.IsOpen())
        ThrowCannotWrite(target.filePath(), errno);
    auto removeSibling = qScopeGuard([&sibling] { QFile::remove(sibling); });
    const auto announce = [&](ReplaceStep step) {
        if (g_observer)
            g_observer(step, path, sibling);
    };
    announce(ReplaceStep::Lock);
    LockSibling(siblingLock, target.filePath());
    if (target.exists())
        QFile::setPermissions(sibling, target.permissions());

    announce(ReplaceStep::Write);
    write(sibling);

    announce(ReplaceStep::Sync);
    if (const int code = Sync(sibling))
        ThrowCannotWrite(path, code);

    announce(ReplaceStep::Verify);
    if (verify && !verify(sibling))
        throw FileError(u"无法写入文件“%1”：写入的内容未通过校验。"_s.arg(path));

    announce(ReplaceStep::Rename);
    const QByteArray from = QFile::encodeName(sibling);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        ThrowCannotWrite(path, errno);
    removeSibling.dismiss();
    Sync(target.absolutePath());
}

void RemoveAbandonedSiblings(const QString& folder)
{
    const QString pattern = kSiblingName.arg(u"*"_s);
    for (const QFileInfo& file : QDir(NormalizePath(folder)).entryInfoList({pattern}, QDir::Files | QDir::Hidden)) {
        const Descriptor sibling(file.filePath(), O_RDONLY | O_NOFOLLOW);
        // Once the lock is ours, the sibling is either still there or has become its writer's new file.
        if (sibling.IsOpen() && IsAbandonedSibling(file, sibling.Number()) &&
            IsSameFile(sibling.Number(), file.filePath()))
            QFile::remove(file.filePath());
    }
}

void ReplaceFile(const QString& path, QByteArrayView content, const FileVerifier& verify)
{
    const FileVerifier readsBack = [content](const QString& sibling) {
        return QByteArrayView(ReadFile(sibling)) == content;
    };
    ReplaceFileWith(
        path, [&](const QString& sibling) { WriteBytes(sibling, content, path); }, verify ? verify : readsBack);
}

void ReplaceFileInPieces(const QString& path, const PieceMaker& make, const FileVerifier& verify)
{
    ReplaceFileWith(
        path,
        [&](const QString& sibling) {
            const Descriptor file(sibling, O_WRONLY | O_CREAT | O_TRUNC);
            if (!file.IsOpen())
                ThrowCannotWrite(path, errno);
            make([&](QByteArrayView piece) { WriteAll(file, piece, path); });
        },
        verify);
}

void ReplaceFileInPieces(const QString& path, const PieceMaker& make)
{
    Md5Stream written;
    const PieceMaker digested = [&](const PieceSink& write) {
        make([&](QByteArrayView piece) {
            written.Add(piece);
            write(piece);
        });
    };
    ReplaceFileInPieces(path, digested, [&](const QString& sibling) { return DigestOf(sibling) == written.Hex(); });
}

void CopyFileSafely(const QString& source, const QString& target)
{
    ReplaceFileWith(
        target, [&](const QString& sibling) { CopyInPieces(source, sibling, target); },
        [&](const QString& sibling) { return HoldSameBytes(source, sibling); });
}

ReplaceObserver::ReplaceObserver(Function function)
    : m_previous(std::exchange(g_observer, std::move(function)))
{
}

ReplaceObserver::~ReplaceObserver()
{
    g_observer = std::move(m_previous);
}

} // namespace kovalt
