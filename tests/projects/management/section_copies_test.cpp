/*
 * Forks a child that saves a section under a new name, kills it one write later in each round,
 * then cleans up as a start would and compares the projects folder with the files the catalogue
 * names. The fixture saves a project whose section uses two related files, and the loop ends with
 * the first child that exits by itself. Parent and child share the folder and database on disk but
 * no open catalogue, so SetActive brackets the fork.
 */
#include "projects/management/section_copies.h"

#include "../catalogue/catalogue_fixture.h"
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projects/catalogue/property_map.h"
#include "projects/packages/imported_files.h"
#include "support/processes.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

// Bounds the loop at 99 rounds, so a save that is killed in every one fails at the final
// ASSERT_TRUE(finished) instead of running on.
constexpr int kMostKillPoints = 100;

class SectionCopies : public CatalogueFixture
{
protected:
    // 示范路\A标, which uses the construction project's fee-rate and unit-price files 甲.
    SectionCopies()
    {
        road = BuildProject(u"示范路"_s);
        section = Import(road, u"A标"_s);
        catalogue.AddRelaFiles({MakeLibrary(u"FeeRate"_s, u"甲"_s, HomePath(u"f.zvf"_s)),
                                MakeLibrary(u"UnitPrice"_s, u"甲"_s, HomePath(u"p.zvu"_s))},
                               road);
        for (const RelatedFileType type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice})
            catalogue.SetValue(section, TitleColumn(type), u"甲"_s);
        // The child and the parent's later SetActive(true) go by what is on disk, so the rows must
        // be saved here.
        catalogue.Save();
    }

    static QSet<QString> FilesOnDisk()
    {
        QSet<QString> files;
        QDirIterator found(GetConfigInfo().GetProjectsPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << NormalizePath(found.next());
        return files;
    }

    QSet<QString> NamedFiles() const
    {
        QSet<QString> files;
        for (const QString& file : catalogue.SectionFiles())
            files << NormalizePath(file);
        for (const RelaFileRecord& row : catalogue.RelaFilesOf(road))
            files << NormalizePath(row.Path());
        return files;
    }

    int road = kNoNode;
    int section = kNoNode;
};

QString Listed(const QSet<QString>& files)
{
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted.join(u'\n');
}

// Each copy, the section's and those of its two files, is written in steps, and the catalogue saved between them.
TEST_F(SectionCopies, ASaveAsKilledAtAnyWriteLeavesAfterTheNextStartOnlyWhatTheCatalogueNames)
{
    bool finished = false;
    QString name;
    for (int killAt = 1; !finished && killAt < kMostKillPoints && !HasFailure(); ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed at write " << killAt);
        // A kill after the catalogue was saved can leave a named copy behind, so a fresh name per
        // round keeps the next save from meeting it.
        name = u"B标%1"_s.arg(killAt);
        const QSet<QString> before = FilesOnDisk();
        // A database connection must not be carried across fork, so the catalogue is deactivated
        // first and each process activates its own.
        catalogue.SetActive(false);
        const pid_t child = fork();
        if (child == 0) {
            catalogue.SetActive(true);
            const KillAtWrite killing(killAt);
            SaveSectionAs(catalogue, *catalogue.FindNode(section), name, LinkedFileUse::Copy);
            _exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        finished = WIFEXITED(status);
        ASSERT_TRUE(finished ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);

        // As the next start does.
        catalogue.SetActive(true);
        RemoveAbandonedSiblings(GetConfigInfo().GetProjectsPath());
        RemoveFilesOfUnfinishedImports(catalogue);
        // Files from before the round are taken out as well as the named ones, so what remains is
        // this round's orphans. Listed turns them into text that a failure can print.
        EXPECT_EQ(Listed(FilesOnDisk() - before - NamedFiles()), QString());
        // A copy that the catalogue names uses its own files or those of the section it copies.
        if (const CatalogueNode* copy = catalogue.FindChildNode(road, name)) {
            for (const RelatedFileType type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice}) {
                const QString title = catalogue.GetValue(copy->ID(), TitleColumn(type));
                EXPECT_TRUE(QFile::exists(catalogue.FindRelaFileName(road, title, type)))
                    << int(type) << " “" << title.toStdString() << "”";
            }
        }
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(catalogue.FindChildNode(road, name));
    for (const RelatedFileType type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice})
        EXPECT_TRUE(QFile::exists(catalogue.FindRelaFileName(road, name, type))) << int(type);
}

} // namespace
} // namespace kovalt
