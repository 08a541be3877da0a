#include "interchange/ebid/build_project_xml.h"
#include "model/project/project_properties.h"
#include "national_fixture.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/manager_tree.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

constexpr int kKills = 12;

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

class KilledImport : public NationalProject
{
protected:
    /// The grand totals of the sections of the construction project, which is deleted afterwards; empty without it.
    std::vector<Currency> TakeImported(const QString& fullName)
    {
        TManageProjects& catalogue = GetWorkspace().Catalogue();
        TManageProjects::Node* buildProject = catalogue.FindBuildProjectByName(fullName);
        if (!buildProject)
            return {};
        std::vector<Currency> totals;
        for (const TProjChapterSum& section : catalogue.ListSectionSums(buildProject->ID())) {
            TKvProject* project = GetWorkspace().OpenProject(section.fileName, buildProject->ID());
            if (!project) {
                ADD_FAILURE() << section.name.toStdString() << " does not open";
                continue;
            }
            SetCurrentProject(*project);
            totals.push_back(GrandTotal());
            GetWorkspace().Close(*project);
        }
        EXPECT_FALSE(totals.empty()) << "a construction project without sections";
        catalogue.DeleteNode(*buildProject);
        catalogue.Save();
        return totals;
    }

    /// Returns once the child is about to import.
    pid_t StartImporting(const QString& file)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            OpenWorkspace();
            close(ready[1]);
            TKvXMLToBuildProject(GetWorkspace()).ImportNational(file);
            pause();
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 0);
        close(ready[0]);
        return child;
    }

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
    ASSERT_TRUE(reference);
    const QString fullName = GetWorkspace().Catalogue().GetNodeFullName(*reference);
    const std::vector<Currency> whole = TakeImported(fullName);
    ASSERT_EQ(whole.size(), 1U);
    ASSERT_NE(whole.front(), Currency{});
    std::uniform_int_distribution<useconds_t> delay(0, timer.nsecsElapsed() / 1000 * 3 / 2);
    std::mt19937 random(1);

    int finished = 0;
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        CloseWorkspace();
        const pid_t child = StartImporting(file);
        ASSERT_GT(child, 0);
        usleep(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        OpenWorkspace();
        EXPECT_EQ(Leftovers(GetAppPath()).join(u'\n'), QString());
        const std::vector<Currency> imported = TakeImported(fullName);
        EXPECT_TRUE(imported.empty() || imported == whole) << kill;
        finished += imported.empty() ? 0 : 1;
    }
    EXPECT_LT(finished, kKills) << "no import was ever killed";
}

} // namespace
} // namespace kovalt
