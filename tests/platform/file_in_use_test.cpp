/*
 * Checks the mark file that tells other programs who has a project open. Take writes the mark and
 * holds it until the returned object goes; a second Take fails and names the holder.
 * RemoveAbandonedMarks sweeps a folder by the same rules: on this computer a free lock shows that
 * the owner is gone, while a mark from another computer is judged by its age.
 */
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"
#include "support/processes.h"

#include <QFile>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

using FileInUse = HomeFixture;

// In seconds. A mark from another computer is given up at this age, but not after one minute.
constexpr qint64 kTwoHours = 2 * 60 * 60;

/// A mark written by a program that holds no lock on it any more.
void LeaveMark(const QString& file, const QString& content, qint64 ageSeconds)
{
    const QString mark = FileInUseMark::MarkPath(file);
    WriteScratchFile(mark, content.toUtf8());
    // Opened for appending, which keeps the content. The time is set back last, as writing would
    // bring it up to now.
    QFile handle(mark);
    ASSERT_TRUE(handle.open(QFile::Append));
    handle.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFile::FileModificationTime);
}

QString MarkText(const QString& host, qint64 process)
{
    // The date in the text is fixed; the cases below differ in the age of the file, and that
    // decides.
    return u"user=李工\nhost=%1\nprocess=%2\nsince=2026-12-28T08:30:00Z\n"_s.arg(host).arg(process);
}

TEST_F(FileInUse, TheMarkNamesThisProgramAndGoesWithIt)
{
    const QString file = WriteHomeFile(u"路/A标.zvp"_s, "project");
    auto mark = FileInUseMark::Take(file);
    ASSERT_TRUE(mark);
    EXPECT_EQ(FileInUseMark::MarkPath(file), HomePath(u"路/.~lock.A标.zvp"_s));
    const QString text = ReadTextFile(FileInUseMark::MarkPath(file));
    EXPECT_TRUE(text.contains(u"process=%1\n"_s.arg(getpid()))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"user=%1\n"_s.arg(FileInUseMark::Myself().user))) << text.toStdString();

    FileUser holder;
    // Even the same process gets no second mark while the first one lives.
    EXPECT_FALSE(FileInUseMark::Take(file, &holder));
    EXPECT_EQ(holder.process, getpid());
    EXPECT_EQ(holder.host, FileInUseMark::Myself().host);
    EXPECT_EQ(DescribeFileUser(holder),
              u"用户 %1 于 %2 在计算机 %3 上"_s.arg(
                  holder.user, holder.since.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s), holder.host));

    RemoveAbandonedMarks(HomePath(u"路"_s));
    EXPECT_TRUE(QFile::exists(FileInUseMark::MarkPath(file)));

    mark.reset();
    EXPECT_FALSE(QFile::exists(FileInUseMark::MarkPath(file)));
    // The returned object is dropped at once, and its mark with it.
    EXPECT_TRUE(FileInUseMark::Take(file));
}

TEST_F(FileInUse, AMarkIsTakenOverOrSweptOnlyWhenItsOwnerIsGone)
{
    const QString here = FileInUseMark::Myself().host;
    const struct
    {
        const char* what;
        QString content;
        qint64 age;
        bool taken;
    } cases[] = {
        {"a process that has ended here", MarkText(here, EndedProcess()), 0, true},
        // Its lock is free, so whoever wrote the mark is gone, even if the number is in use again.
        {"a living process here without the lock", MarkText(here, getppid()), 0, true},
        {"another computer, lately", MarkText(u"远处的电脑"_s, 4242), 60, false},
        {"another computer, long ago", MarkText(u"远处的电脑"_s, 4242), kTwoHours, true},
        {"an empty mark", {}, 0, true},
        {"rubbish", u"\x01\x02 nothing"_s, kTwoHours, true},
    };
    // Each case runs twice, through Take and through the sweep, and both must come to the same
    // answer.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const QString file = WriteHomeFile(u"A标.zvp"_s, "project");
        LeaveMark(file, entry.content, entry.age);
        FileUser holder;
        auto mark = FileInUseMark::Take(file, &holder);
        EXPECT_EQ(mark != nullptr, entry.taken);
        if (mark)
            EXPECT_TRUE(ReadTextFile(FileInUseMark::MarkPath(file)).contains(u"process=%1\n"_s.arg(getpid())));
        else
            EXPECT_EQ(DescribeFileUser(holder), u"用户 李工 于 %1 在计算机 远处的电脑 上"_s.arg(
                                                    holder.since.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)));
        mark.reset();
        // A refused Take leaves the foreign mark lying, so it is removed by hand before the second
        // half.
        QFile::remove(FileInUseMark::MarkPath(file));

        LeaveMark(file, entry.content, entry.age);
        RemoveAbandonedMarks(HomePath());
        EXPECT_EQ(QFile::exists(FileInUseMark::MarkPath(file)), !entry.taken);
        // Sweeping removes marks, not the project beside them.
        EXPECT_TRUE(QFile::exists(file));
        QFile::remove(FileInUseMark::MarkPath(file));
    }
}

TEST_F(FileInUse, AnotherProgramHoldsTheFileUntilItIsKilled)
{
    const QString file = WriteHomeFile(u"A标.zvp"_s, "project");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const auto mark = FileInUseMark::Take(file);
        // Closing the pipe is the signal that the mark is taken. The child then waits, still
        // holding it.
        close(ready[1]);
        pause();
    }
    // The parent has to close its own writing end first, or read would wait without end. It
    // returns 0 once the child has closed the other.
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 0);
    close(ready[0]);

    FileUser holder;
    EXPECT_FALSE(FileInUseMark::Take(file, &holder));
    EXPECT_EQ(holder.process, child);
    RemoveAbandonedMarks(HomePath());
    EXPECT_TRUE(QFile::exists(FileInUseMark::MarkPath(file)));

    kill(child, SIGKILL);
    // After SIGKILL no destructor runs: the mark file stays and only its lock is freed. Waiting
    // makes sure that this has happened before the sweep.
    waitpid(child, nullptr, 0);
    RemoveAbandonedMarks(HomePath());
    EXPECT_FALSE(QFile::exists(FileInUseMark::MarkPath(file)));
    EXPECT_TRUE(FileInUseMark::Take(file));
}

TEST_F(FileInUse, AMarkThatAnotherProgramTookOverIsLeftToIt)
{
    const QString file = WriteHomeFile(u"A标.zvp"_s, "project");
    auto mark = FileInUseMark::Take(file);
    ASSERT_TRUE(mark);
    // As a program on another computer does where locks do not reach.
    const QByteArray other = MarkText(u"远处的电脑"_s, 4242).toUtf8();
    WriteScratchFile(FileInUseMark::MarkPath(file), other);
    // Giving up the mark must first see whose it is: the content now names another computer, so
    // the file stays untouched.
    mark.reset();
    EXPECT_EQ(ReadFile(FileInUseMark::MarkPath(file)), other);
}

} // namespace
} // namespace kovalt
