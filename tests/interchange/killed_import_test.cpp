#include "foundation/files/file_names.h"
#include "interchange/ebid/build_project_xml.h"
#include "model/project/project_properties.h"
#include "model/project/related_files.h"
#include "national_fixture.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/manager_tree.h"
#include "support/printers.h"
#include "support/processes.h"
#include "support/scripted_prompts.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

constexpr int kRandomKills = 12;
constexpr int kMostKillPoints = 200;

/// The half-written files of killed saves, the marks of the files that the killed program had open and the copies that
/// it kept of them, anywhere below the folder.
QStringList Leftovers(const QString& folder)
{
    QStringList found;
    QDirIterator files(folder, {u".kovalt-*.tmp"_s, u".~lock.*"_s, u".【S】*"_s}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

QString Absolute(const QString& path)
{
    return QFileInfo(ExpandPathMacros(path)).absoluteFilePath();
}

QSet<QString> FilesBelow(const QString& folder)
{
    QSet<QString> found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << Absolute(files.next());
    return found;
}

/// The sections' files and the library files of every construction project.
QSet<QString> NamedFiles(const TManageProjects& catalogue)
{
    QSet<QString> named;
    for (const QString& file : catalogue.SectionFiles())
        named << Absolute(file);
    for (const BuildProjectEntry& buildProject : catalogue.ListBuildProjects()) {
        for (const QString& file : catalogue.ListRelaFileNames(buildProject.id, TManageProjects::Listing::All))
            named << Absolute(file);
    }
    return named;
}

/// SQLite's rollback journals beside the databases that hold no transaction. A commit writes the old pages into the
/// journal with its header still zero, syncs them, and only then writes the header that makes the journal count, and
/// then the database: a kill before that leaves a journal of old pages that the next open rightly ignores, beside a
/// database that was never touched, and the next commit removes it. One whose header was written would have been
/// rolled back and removed by the start, so it stays among the files nothing names.
QSet<QString> EmptyDatabaseJournals(const QSet<QString>& files, const QSet<QString>& databases)
{
    static constexpr QStringView kJournalSuffix = u"-journal";
    QSet<QString> journals;
    for (const QString& file : files) {
        if (!file.endsWith(kJournalSuffix) || !databases.contains(file.chopped(kJournalSuffix.size())))
            continue;
        QFile journal(file);
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        if (const QByteArray first = journal.read(1); first.isEmpty() || first.front() == '\0')
            journals << file;
    }
    return journals;
}

QString Listed(const QSet<QString>& files)
{
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted.join(u'\n');
}

struct Imported
{
    /// Those of the sections; empty without the construction project.
    std::vector<Currency> grandTotals;
    /// Those that the catalogue names, by which the start's sweep goes.
    QSet<QString> catalogued;
    /// The library files that the sections use.
    QSet<QString> linked;
};

class KilledImport : public NationalProject
{
protected:
    /// The construction project is deleted afterwards.
    Imported TakeImported()
    {
        TManageProjects& catalogue = GetWorkspace().Catalogue();
        Imported imported{.catalogued = NamedFiles(catalogue)};
        TManageProjects::Node* buildProject = catalogue.FindBuildProjectByName(m_fullName);
        if (!buildProject)
            return imported;
        for (const TProjChapterSum& section : catalogue.ListSectionSums(buildProject->ID())) {
            TKvProject* project = GetWorkspace().OpenProject(section.fileName, buildProject->ID());
            if (!project) {
                ADD_FAILURE() << section.name.toStdString() << " does not open";
                continue;
            }
            SetCurrentProject(*project);
            imported.grandTotals.push_back(GrandTotal());
            for (const RelatedFileType type :
                 {RelatedFileType::RationLib, RelatedFileType::FeeRate, RelatedFileType::UnitPrice}) {
                for (const RelatedFile& file : project->RelaFiles().Files(type))
                    imported.linked << Absolute(file.fileName);
            }
            GetWorkspace().Close(*project);
        }
        EXPECT_FALSE(imported.grandTotals.empty()) << "a construction project without sections";
        EXPECT_FALSE(imported.linked.empty()) << "sections without libraries";
        catalogue.DeleteNode(*buildProject);
        catalogue.Save();
        return imported;
    }

    /// Returns once the child is about to import. The child kills itself at that point of its writes, if it gets so
    /// far, and ends after the import; without one it waits to be killed.
    pid_t StartImporting(const QString& file, std::optional<int> killPoint = {})
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            OpenWorkspace();
            close(ready[1]);
            const KillAtWrite killing(killPoint.value_or(0));
            TKvXMLToBuildProject(GetWorkspace()).ImportNational(file);
            if (killPoint)
                _exit(0);
            pause();
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 0);
        close(ready[0]);
        return child;
    }

    /// Starts the program again after the child's import has ended, and takes the grand totals of what it imported.
    /// What the import wrote into the user's folders is named by what it registered, or gone after the start's sweep.
    /// A journal that outlived the catalogue's save keeps what the catalogue names, so that must be all the sections
    /// use.
    std::vector<Currency> Restart(const QSet<QString>& filesBefore)
    {
        OpenWorkspace();
        EXPECT_EQ(Leftovers(GetAppPath()).join(u'\n'), QString());
        const QSet<QString> added = FilesBelow(GetAppPath()) - filesBefore;
        // Judged as the start found them: the catalogue's next save takes the place of its journal.
        const QSet<QString> journals =
            EmptyDatabaseJournals(added, filesBefore + NamedFiles(GetWorkspace().Catalogue()));
        const Imported imported = TakeImported();
        EXPECT_EQ(Listed(added - imported.catalogued - journals), QString())
            << "files that the catalogue does not name";
        EXPECT_EQ(Listed(imported.linked - imported.catalogued), QString()) << "files used but not named";
        return imported.grandTotals;
    }

    QString m_fullName;
    ScriptedPrompts m_user;
};

TEST_F(KilledImport, LeavesTheConstructionProjectWholeOrNotThere)
{
    Project().Property().SetBuildProjectName(u"甲路"_s); // a name that the catalogue does not have
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    Save();
    const QString file = Export();

    QElapsedTimer timer;
    timer.start();
    const std::optional<int> reference = TKvXMLToBuildProject(GetWorkspace()).ImportNational(file);
    const useconds_t importTime = timer.nsecsElapsed() / 1000;
    ASSERT_TRUE(reference);
    m_fullName = GetWorkspace().Catalogue().GetNodeFullName(*reference);
    const std::vector<Currency> whole = TakeImported().grandTotals;
    ASSERT_EQ(whole.size(), 1U);
    ASSERT_NE(whole.front(), Currency{});

    // At each write in turn, until the import ends.
    bool ended = false;
    for (int point = 1; !ended && point < kMostKillPoints && !HasFailure(); ++point) {
        SCOPED_TRACE(testing::Message() << "killed at write " << point);
        CloseWorkspace();
        const QSet<QString> before = FilesBelow(GetAppPath());
        const pid_t child = StartImporting(file, point);
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        ended = WIFEXITED(status);
        ASSERT_TRUE(ended ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);
        const std::vector<Currency> imported = Restart(before);
        EXPECT_EQ(imported, ended ? whole : std::vector<Currency>{});
    }
    EXPECT_TRUE(ended);

    // And anywhere in between.
    std::uniform_int_distribution<useconds_t> delay(0, importTime * 3 / 2);
    std::mt19937 random(1);
    int finished = 0;
    for (int kill = 0; kill < kRandomKills && !HasFailure(); ++kill) {
        SCOPED_TRACE(testing::Message() << "killed at random " << kill);
        CloseWorkspace();
        const QSet<QString> before = FilesBelow(GetAppPath());
        const pid_t child = StartImporting(file);
        ASSERT_GT(child, 0);
        usleep(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const std::vector<Currency> imported = Restart(before);
        EXPECT_TRUE(imported.empty() || imported == whole);
        finished += imported.empty() ? 0 : 1;
    }
    EXPECT_LT(finished, kRandomKills) << "no import was ever killed";
}

} // namespace
} // namespace kovalt
