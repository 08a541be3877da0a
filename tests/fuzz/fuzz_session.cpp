#include "fuzz/fuzz_session.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/user_prompts.h"
#include "foundation/settings/settings.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kovalt::fuzz {
namespace {

const QString kHome = u"home"_s;
const QString kTemp = u"temp"_s;
const QString kInputs = u"inputs"_s;

// Agrees to every question and types a name not typed before, so that a reader goes as far as a file can take it;
// picks no file.
class AgreeingUser : public UserPrompts
{
    int m_names = 0;

    Answer ShowMessage(const Message& message) override
    {
        return message.buttons == Buttons::YesNo || message.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    bool ShowNotice(const QString&, bool) override { return false; }
    void ShowLongText(const QString&, const QString&) override {}
    std::optional<QString> AskText(const TextRequest&) override { return u"名称%1"_s.arg(++m_names); }
    std::optional<FileChoice> AskFile(FileAction, const FileRequest&) override { return {}; }
};

// Qt's own warnings about damaged input say nothing that the run needs.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

[[noreturn]] void Stop(const char* why)
{
    std::fprintf(stderr, "fuzz session: %s\n", why);
    std::abort();
}

// The user's folder as seeding leaves it, byte for byte. Putting it back after an input costs a fraction of seeding
// it anew, which copies and checks every shipped file, and leaves the same folder: what the input added is removed,
// what it changed is written back, and what it removed comes back.
class UserFolderSnapshot
{
public:
    explicit UserFolderSnapshot(const QString& folder)
        : m_root(folder)
    {
        QDirIterator entries(folder, kEverything, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            const QString name = m_root.relativeFilePath(entry.filePath());
            if (entry.isSymLink() || !(entry.isDir() || entry.isFile()))
                Stop("the seeded user's folder holds more than files and folders");
            if (entry.isDir())
                m_folders.insert(name);
            else
                m_files.insert(name, ReadFile(entry.filePath()));
        }
    }

    void Restore() const
    {
        RemoveWhatWasNotThere();
        for (const QString& folder : m_folders)
            m_root.mkpath(folder);
        for (auto file = m_files.cbegin(); file != m_files.cend(); ++file)
            RestoreFile(m_root.filePath(file.key()), file.value());
    }

private:
    static constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

    bool WasThere(const QFileInfo& entry) const
    {
        const QString name = m_root.relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            return false;
        return entry.isDir() ? m_folders.contains(name) : entry.isFile() && m_files.contains(name);
    }

    void RemoveWhatWasNotThere() const
    {
        QStringList strangers;
        QDirIterator entries(m_root.path(), kEverything, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            if (!WasThere(entry))
                strangers << entry.filePath();
        }
        // A folder goes before what it holds, which is then gone already.
        std::sort(strangers.begin(), strangers.end());
        for (const QString& path : std::as_const(strangers)) {
            const QFileInfo entry(path);
            if (entry.isDir() && !entry.isSymLink())
                QDir(path).removeRecursively();
            else if (entry.exists() || entry.isSymLink())
                QFile::remove(path);
        }
    }

    static void RestoreFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() == content.size() && file.readAll() == content)
            return;
        file.close();
        QFile::remove(path);
        WriteScratchFile(path, content);
    }

    QDir m_root;
    QSet<QString> m_folders;
    QHash<QString, QByteArray> m_files;
};

class Session
{
public:
    Session()
    {
        if (!m_scratch.isValid())
            Stop("no scratch folder");
        for (const QString& folder : {kHome, kTemp, kInputs})
            QDir(m_scratch.path()).mkpath(folder);
        qputenv("KOVALT_HOME", Path(kHome).toLocal8Bit());
        qputenv("HOME", Path(kHome).toLocal8Bit());
        qputenv("XDG_DATA_HOME", Path(kHome).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path(kHome).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", Path(kHome).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", Path(kTemp).toLocal8Bit());
        qputenv("TMPDIR", Path(kTemp).toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        QDir::setCurrent(Path(kInputs));
        m_application.emplace(m_argc, m_argv);
        m_settings.emplace();
    }

    void CloseWorkspace() { m_workspace.reset(); }

    TKvProject& SharedSection()
    {
        if (!m_shared) {
            FreshWorkspace();
            m_sharedWorkspace = std::move(m_workspace);
            m_shared = &NewSection(*m_sharedWorkspace, ProjectType::Bills);
        }
        m_sharedSteps = m_shared->OpManager().UndoCount();
        return *m_shared;
    }

    // Takes back the undo steps of the input.
    void RestoreSharedSection()
    {
        if (m_shared) {
            while (m_shared->OpManager().UndoCount() > m_sharedSteps)
                m_shared->OpManager().Undo();
        }
    }

    // Closing a project needs the text codecs, which are gone by the time the session ends: the shared one is left
    // to the end of the process, and its files go with the scratch folder.
    ~Session() { s_leftOpen = m_sharedWorkspace.release(); }

    QString Path(const QString& name) const { return m_scratch.path() + u'/' + name; }

    // Empties the inputs folder, which stays the current one, so that a relative path still leads into it.
    QString NextInputFolder()
    {
        const QDir inputs(Path(kInputs));
        for (const QFileInfo& entry : inputs.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        return FreshFolder();
    }

    QString FreshFolder()
    {
        const QString folder = Path(kInputs) + u"/%1/"_s.arg(++m_folders);
        QDir().mkpath(folder);
        return folder;
    }

    Workspace& FreshWorkspace()
    {
        m_workspace.reset();
        if (!m_sharedWorkspace)
            ResetUserFolder();
        m_workspace = std::make_unique<Workspace>();
        return *m_workspace;
    }

    // As seeding leaves it: seeded once, then put back as it was for every later input.
    void ResetUserFolder()
    {
        if (m_seeded)
            return m_seeded->Restore();
        QDir(Path(kHome)).removeRecursively();
        SeedUserFolder();
        m_seeded.emplace(Path(kHome));
    }

    static TKvProject& NewSection(Workspace& workspace, ProjectType type)
    {
        const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"示范路"_s).ID();
        TKvProject* section = workspace.NewProject({.title = u"A标"_s, .buildProjectId = buildProjectId, .type = type});
        if (!section)
            Stop("no new section");
        return *section;
    }

    void CheckNothingOutside() const
    {
        const QStringList names =
            QDir(m_scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& name : names) {
            if (name != kHome && name != kTemp && name != kInputs)
                Stop(qPrintable(u"a file was written outside: "_s + name));
        }
    }

private:
    // The scratch folder lies in the current folder, so that whoever runs a target sees where it writes.
    QTemporaryDir m_scratch{QDir::current().filePath(u"kovalt-fuzz-XXXXXX"_s)};
    int m_argc = 1;
    char m_name[7] = "kovalt";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QApplication> m_application;
    std::optional<Settings> m_settings;
    AgreeingUser m_user;
    UserPromptsScope m_userScope{m_user};
    std::optional<UserFolderSnapshot> m_seeded;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<Workspace> m_sharedWorkspace;
    TKvProject* m_shared = nullptr;
    int m_sharedSteps = 0;
    int m_folders = 0;
    static inline Workspace* s_leftOpen = nullptr;
};

Session& TheSession()
{
    static Session session;
    return session;
}

} // namespace

QString WriteInput(const std::uint8_t* data, std::size_t size, const QString& fileName)
{
    const QString path = TheSession().NextInputFolder() + fileName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        Stop("the input cannot be written");
    return path;
}

QString FreshFolder()
{
    return TheSession().FreshFolder();
}

Workspace& FreshWorkspace()
{
    return TheSession().FreshWorkspace();
}

TKvProject& FreshSection(ProjectType type)
{
    return Session::NewSection(FreshWorkspace(), type);
}

TKvProject& SharedSection()
{
    return TheSession().SharedSection();
}

void EndInput()
{
    Session& session = TheSession();
    try {
        session.CloseWorkspace();
        session.RestoreSharedSection();
    } catch (const Error&) {
    }
    session.CheckNothingOutside();
}

} // namespace kovalt::fuzz
