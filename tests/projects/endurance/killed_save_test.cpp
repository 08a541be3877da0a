/*
 * Kills a program around the moment of saving, up to a hundred times, and checks what is left on
 * disk. A forked child marks the section and the unit-price file with a number and saves, while
 * the parent waits a random time and sends SIGKILL. The parent then opens the same section, which
 * must hold the old number or the new one throughout. What one round leaves is the start of the
 * next.
 */
#include "projects/endurance/example_sections.h"

#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

constexpr int kKills = 100;

/// The half-written files of killed saves and the marks of the files that the killed program had open, anywhere below
/// the folder.
QStringList Leftovers(const QString& folder)
{
    QStringList found;
    // Both patterns begin with a dot, so the search needs QDir::Hidden to see these files.
    QDirIterator files(folder, {u".kovalt-*.tmp"_s, u".~lock.*"_s}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

class KilledSave : public ExampleSections
{
protected:
    /// Writes the number into two tables of the section and into the unit-price file.
    void Mark(int number)
    {
        Project().Property().SetAuthor(QString::number(number));
        Type(Bill(FixedBill::Chapters), u"EnglishName", QString::number(number));
        TProjectGLJ& resources = Project().ProjectGLJ();
        resources.SetBudgetPrice(resources.IDByCode(u"1001001"_s), Currency::FromInteger(100 + number));
    }

    /// Returns once the child is about to save.
    pid_t StartSaving(const QString& fileName, int number)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            OpenWorkspace();
            OpenProject(fileName);
            Mark(number);
            close(ready[1]);
            Save();
            // A child that has finished saving waits here, so that SIGKILL is what ends it even
            // then.
            pause();
        }
        // No byte is ever sent: read returns 0 once the last writing end is closed. With the
        // parent's own copy still open it would wait for ever.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 0);
        close(ready[0]);
        return child;
    }
};

TEST_F(KilledSave, LeavesEveryFileSoundAndTheSectionWhollyOldOrNew)
{
    const QString fileName = SectionFile(ProjectType::Bills);
    OpenProject(fileName);
    Mark(0);
    QElapsedTimer timer;
    timer.start();
    Save();
    // Up to one and a half times the measured save, in microseconds: a save of 40 ms gives 0 to
    // 60,000, so a kill can also come after the end.
    std::uniform_int_distribution<useconds_t> delay(0, timer.nsecsElapsed() / 1000 * 3 / 2);
    std::mt19937 random(1);

    int stored = 0;
    for (int number = 1; number <= kKills && !HasFailure(); ++number) {
        CloseWorkspace();
        const pid_t child = StartSaving(fileName, number);
        ASSERT_GT(child, 0);
        usleep(delay(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        OpenWorkspace();
        EXPECT_EQ(Leftovers(GetAppPath()).join(u' '), QString());
        OpenProject(fileName);
        EXPECT_EQ(user.messages.join(u'\n'), QString());
        const int found = Project().Property().GetAuthor().toInt();
        EXPECT_TRUE(found == stored || found == number) << found;
        // The two marks lie in different tables, so unequal numbers would mean that half a save
        // was stored.
        EXPECT_EQ(Bill(FixedBill::Chapters).GetRecord()->EnglishName().toInt(), found);
        stored = found;
    }
    // If every kill came before anything was stored, the checks above would pass without testing a
    // save.
    EXPECT_GT(stored, 0) << "no save ever finished";
}

} // namespace
} // namespace kovalt
