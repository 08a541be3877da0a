#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/system/descriptor.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/file.h>

namespace kovalt {
namespace {

// Folders are named "kovalt-work-<process>-<random>", and locked for as long as their process lives.
bool IsAbandoned(const QFileInfo& folder)
{
    const int process = folder.fileName().section(u'-', 2, 2).toInt();
    if (folder.ownerId() != ::geteuid() || process <= 0 || ::kill(process, 0) == 0 || errno != ESRCH)
        return false;
    // The owner may run in another process namespace, where only its lock shows that it is alive.
    const Descriptor handle(folder.filePath(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    return handle.IsOpen() && ::flock(handle.Number(), LOCK_EX | LOCK_NB) == 0;
}

void RemoveAbandonedFolders()
{
    for (const QFileInfo& folder : QDir::temp().entryInfoList({u"kovalt-work-*"_s}, QDir::Dirs | QDir::NoSymLinks)) {
        if (IsAbandoned(folder))
            QDir(folder.filePath()).removeRecursively();
    }
}

class PrivateFolder
{
public:
    PrivateFolder()
        : m_process(::getpid())
        , m_folder(QDir::temp().filePath(u"kovalt-work-%1-XXXXXX"_s.arg(m_process)))
        , m_lock(m_folder.path(), O_RDONLY | O_DIRECTORY)
    {
        if (!m_folder.isValid())
            throw FileError(u"无法创建临时文件夹：%1"_s.arg(m_folder.errorString()));
        ::flock(m_lock.Number(), LOCK_SH);
        RemoveAbandonedFolders();
    }
    // A forked child must not take its parent's databases with it.
    ~PrivateFolder() { m_folder.setAutoRemove(::getpid() == m_process); }
    Q_DISABLE_COPY_MOVE(PrivateFolder)

    QString Path() const { return WithTrailingSlash(m_folder.path()); }

private:
    pid_t m_process;
    QTemporaryDir m_folder;
    Descriptor m_lock;
};

} // namespace

QString WorkingFolder()
{
    static const PrivateFolder folder;
    return folder.Path();
}

} // namespace kovalt
