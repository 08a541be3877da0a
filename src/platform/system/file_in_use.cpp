#include "platform/file_in_use.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <optional>

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace kovalt {
namespace {

constexpr QStringView kMarkPrefix = u".~lock.";
/// A mark without content is being written by its creator, unless it has been so for longer than this.
constexpr int kUnwrittenSeconds = 10;
/// A mark that keeps changing under us is given up on after so many looks.
constexpr int kAttempts = 5;
constexpr qsizetype kLongestMark = 4096;

QByteArray Encode(const FileUser& user)
{
    return u"user=%1\nhost=%2\nprocess=%3\nsince=%4\n"_s
        .arg(user.user, user.host, QString::number(user.process), user.since.toUTC().toString(Qt::ISODate))
        .toUtf8();
}

std::optional<FileUser> Decode(const QByteArray& content)
{
    FileUser user;
    for (const QString& line : QString::fromUtf8(content).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"user")
            user.user = value;
        else if (key == u"host")
            user.host = value;
        else if (key == u"process")
            user.process = value.toLongLong();
        else if (key == u"since")
            user.since = QDateTime::fromString(value, Qt::ISODate);
    }
    if (user.user.isEmpty() || user.host.isEmpty() || user.process <= 0)
        return {};
    return user;
}

QByteArray ReadAll(int descriptor)
{
    QByteArray content(kLongestMark, Qt::Uninitialized);
    const ssize_t count = ::pread(descriptor, content.data(), content.size(), 0);
    content.truncate(std::max<ssize_t>(count, 0));
    return content;
}

bool Write(int descriptor, const QByteArray& content)
{
    return ::ftruncate(descriptor, 0) == 0 &&
           ::pwrite(descriptor, content.constData(), content.size(), 0) == content.size();
}

qint64 SecondsSinceChange(const struct stat& status)
{
    return QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec).secsTo(QDateTime::currentDateTimeUtc());
}

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsProcessAlive(qint64 process)
{
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// `locked` is whether we have just got the mark's lock, `lockWorks` whether the file system has locks at all.
bool IsOwnerAlive(const std::optional<FileUser>& user, const struct stat& status, bool locked, bool lockWorks)
{
    if (lockWorks && !locked)
        return true;
    const qint64 age = SecondsSinceChange(status);
    if (!user) // a mark that its creator has not written yet, or rubbish
        return !lockWorks && status.st_size == 0 && age < kUnwrittenSeconds;
    const FileUser me = FileInUseMark::Myself();
    if (user->host != me.host)
        return age < FileInUseMark::kStaleSeconds;
    return !lockWorks && user->process != me.process && IsProcessAlive(user->process);
}

/// The state of a mark as a program that has just opened it sees it: whether it got the lock, whether the file system
/// has locks at all, and whether the mark is still the one under its name.
struct LockedLook
{
    bool locked = false;
    bool lockWorks = false;
    bool stillNamed = false;
    struct stat status
    {};
};

LockedLook LockAndLook(int descriptor, const QByteArray& name)
{
    LockedLook look;
    look.locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    look.lockWorks = look.locked || errno == EWOULDBLOCK;
    struct stat named
    {};
    look.stillNamed = ::fstat(descriptor, &look.status) == 0 && ::stat(name.constData(), &named) == 0 &&
                      IsSameFile(look.status, named);
    return look;
}

// Without locks, a mark of this very program is one that it still has: only an opening may take that over.
bool IsMarkOfThisProgram(const std::optional<FileUser>& user, const LockedLook& look)
{
    const FileUser me = FileInUseMark::Myself();
    return !look.lockWorks && user && user->host == me.host && user->process == me.process;
}

/// The mark, created when there is none. Without a descriptor, `vanished` tells whether the mark was removed just
/// as it was to be opened; else no mark can be made here.
struct OpenedMark
{
    int descriptor = -1;
    bool created = false;
    bool writable = true;
    bool vanished = false;
};

OpenedMark OpenMark(const QByteArray& name)
{
    OpenedMark mark;
    mark.descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    mark.created = mark.descriptor >= 0;
    if (mark.created || errno != EEXIST)
        return mark;
    mark.descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (mark.descriptor < 0 && errno == EACCES) {
        mark.writable = false;
        mark.descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    mark.vanished = mark.descriptor < 0 && errno == ENOENT;
    return mark;
}

} // namespace

FileUser FileInUseMark::Myself()
{
    static const FileUser me = [] {
        const struct passwd* account = ::getpwuid(::geteuid());
        return FileUser{.user = account ? QString::fromLocal8Bit(account->pw_name) : QString::number(::geteuid()),
                        .host = QSysInfo::machineHostName(),
                        .process = ::getpid()};
    }();
    FileUser user = me;
    user.process = ::getpid(); // a forked child is a program of its own
    user.since = QDateTime::currentDateTimeUtc();
    return user;
}

QString FileInUseMark::MarkPath(const QString& path)
{
    const QString file = NormalizePath(path);
    return ExtractFilePath(file) + kMarkPrefix.toString() + ExtractFileName(file);
}

std::unique_ptr<FileInUseMark> FileInUseMark::Take(const QString& path, FileUser* holder)
{
    const QString markPath = MarkPath(path);
    const QByteArray name = QFile::encodeName(markPath);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const OpenedMark mark = OpenMark(name);
        if (mark.descriptor < 0) {
            if (mark.vanished)
                continue;
            LogError(u"无法建立文件占用标记“%1”：%2"_s.arg(markPath, qt_error_string(errno)));
            return std::unique_ptr<FileInUseMark>(new FileInUseMark({}, -1, {}));
        }
        auto close = qScopeGuard([&mark] { ::close(mark.descriptor); });

        const LockedLook look = LockAndLook(mark.descriptor, name);
        // The owner, or a sweep, may have removed the mark between our opening and locking it.
        if (!look.stillNamed)
            continue;
        // Another program may have found ours empty and taken it before we could lock it.
        const std::optional<FileUser> user = mark.created ? std::nullopt : Decode(ReadAll(mark.descriptor));
        if (mark.created ? look.lockWorks && !look.locked
                         : IsOwnerAlive(user, look.status, look.locked, look.lockWorks)) {
            if (mark.created)
                continue;
            if (holder)
                *holder = user.value_or(FileUser{});
            return nullptr;
        }
        if (user)
            LogError(u"接管文件占用标记“%1”：%2已不在使用该文件。"_s.arg(markPath, DescribeFileUser(*user)));
        if (!mark.writable) {
            // Another account's mark, which ours replaces.
            ::unlink(name.constData());
            continue;
        }
        const QByteArray content = Encode(Myself());
        if (!Write(mark.descriptor, content)) {
            LogError(u"无法写入文件占用标记“%1”：%2"_s.arg(markPath, qt_error_string(errno)));
            return std::unique_ptr<FileInUseMark>(new FileInUseMark({}, -1, {}));
        }
        close.dismiss();
        return std::unique_ptr<FileInUseMark>(new FileInUseMark(markPath, mark.descriptor, content));
    }
    if (holder)
        *holder = FileUser{};
    return nullptr;
}

void RemoveAbandonedMarks(const QString& folder)
{
    const QStringList pattern{kMarkPrefix.toString() + u"*"_s};
    for (const QFileInfo& file : QDir(NormalizePath(folder)).entryInfoList(pattern, QDir::Files | QDir::Hidden)) {
        const QByteArray name = QFile::encodeName(file.filePath());
        const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            continue;
        const auto close = qScopeGuard([descriptor] { ::close(descriptor); });
        // An opening that had the mark open as it went finds it gone from under its name, and makes its own.
        const LockedLook look = LockAndLook(descriptor, name);
        const std::optional<FileUser> user = Decode(ReadAll(descriptor));
        if (look.stillNamed && !IsMarkOfThisProgram(user, look) &&
            !IsOwnerAlive(user, look.status, look.locked, look.lockWorks))
            ::unlink(name.constData());
    }
}

FileInUseMark::FileInUseMark(QString markPath, int descriptor, QByteArray content)
    : m_markPath(std::move(markPath))
    , m_descriptor(descriptor)
    , m_content(std::move(content))
{
    if (m_descriptor >= 0 && QCoreApplication::instance()) {
        m_refresh.callOnTimeout([this] { Refresh(); });
        m_refresh.start(kRefreshSeconds * 1000);
    }
}

FileInUseMark::~FileInUseMark()
{
    if (m_descriptor < 0)
        return;
    struct stat opened
    {};
    struct stat named
    {};
    const QByteArray name = QFile::encodeName(m_markPath);
    // Without locks another program may have taken the mark over, and then it is its to remove.
    if (::fstat(m_descriptor, &opened) == 0 && ::stat(name.constData(), &named) == 0 && IsSameFile(opened, named) &&
        ReadAll(m_descriptor) == m_content)
        ::unlink(name.constData());
    ::close(m_descriptor);
}

void FileInUseMark::Refresh() const
{
    ::futimens(m_descriptor, nullptr);
}

QString DescribeFileUser(const FileUser& user)
{
    if (user.user.isEmpty())
        return u"另一个用户"_s;
    const QString since =
        user.since.isValid() ? u"于 %1 "_s.arg(user.since.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)) : QString();
    return u"用户 %1 %2在计算机 %3 上"_s.arg(user.user, since, user.host);
}

} // namespace kovalt
