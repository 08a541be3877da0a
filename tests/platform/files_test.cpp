#include "platform/chunked_buffer.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"
#include "support/processes.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

using Files = HomeFixture;

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

TEST_F(Files, AFailureAtAnyStepLeavesTheOldFileAlone)
{
    const QString path = WriteHomeFile(u"a/项目.zvp"_s, "old");
    for (const auto failing :
         {ReplaceStep::Lock, ReplaceStep::Write, ReplaceStep::Sync, ReplaceStep::Verify, ReplaceStep::Rename}) {
        const ReplaceObserver disk([failing](ReplaceStep step, const QString&, const QString&) {
            if (step == failing)
                throw FileError(u"磁盘已满"_s);
        });
        EXPECT_THROW(ReplaceFile(path, "new"), FileError);
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(EntriesOf(HomePath(u"a"_s)), QStringList{u"项目.zvp"_s});
    }
}

// A file written a piece at a time: a failure after some pieces are on disk leaves the old file, and the verifier
// of a whole one reads every piece.
TEST_F(Files, AFileWrittenInPiecesIsWholeOrNotThere)
{
    const QString path = WriteHomeFile(u"a/项目.zvp"_s, "old");
    const auto failingAfterFirst = [](const PieceSink& write) {
        write("ne");
        throw FileError(u"磁盘已满"_s);
    };
    EXPECT_THROW(ReplaceFileInPieces(path, failingAfterFirst, {}), FileError);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntriesOf(HomePath(u"a"_s)), QStringList{u"项目.zvp"_s});

    QByteArray verified;
    const auto pieces = [](const PieceSink& write) {
        write("ne");
        write("");
        write("w");
    };
    ReplaceFileInPieces(path, pieces, [&](const QString& sibling) {
        verified = ReadFile(sibling);
        return true;
    });
    EXPECT_EQ(verified, "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(EntriesOf(HomePath(u"a"_s)), QStringList{u"项目.zvp"_s});
}

TEST_F(Files, ContentThatDoesNotReadBackIsNotAccepted)
{
    const QString path = WriteHomeFile(u"a"_s, "old");
    const ReplaceObserver disk([](ReplaceStep step, const QString&, const QString& sibling) {
        if (step == ReplaceStep::Verify)
            WriteScratchFile(sibling, "nex");
    });
    EXPECT_THROW(ReplaceFile(path, "new"), FileError);
    EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(Files, ACopyHoldsEveryByteAndAMisreadCopyIsRefused)
{
    // Around the megabyte that a copy moves at a time: empty, one byte, a whole piece, and pieces with a rest.
    constexpr qsizetype kPiece = 1 << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), kPiece, 2 * kPiece + 7}) {
        QByteArray content(size, Qt::Uninitialized);
        std::mt19937 bytes(static_cast<unsigned>(size));
        std::ranges::generate(content, [&] { return static_cast<char>(bytes()); });
        const QString source = WriteHomeFile(u"原件.zvp"_s, content);
        const QString target = HomePath(u"备份/副本.zvp"_s);
        CopyFileSafely(source, target);
        EXPECT_EQ(ReadFile(target), content) << size;
    }

    const QString source = WriteHomeFile(u"原件.zvp"_s, QByteArray(kPiece + 3, 'a'));
    const QString target = WriteHomeFile(u"副本.zvp"_s, "old");
    for (const QByteArray& misread :
         {QByteArray(kPiece + 3, 'b'), QByteArray(kPiece + 2, 'a'), QByteArray(kPiece + 4, 'a')}) {
        const ReplaceObserver disk([&](ReplaceStep step, const QString&, const QString& sibling) {
            if (step == ReplaceStep::Verify)
                WriteScratchFile(sibling, misread);
        });
        EXPECT_THROW(CopyFileSafely(source, target), FileError);
        EXPECT_EQ(ReadFile(target), "old");
    }
    EXPECT_THROW(CopyFileSafely(HomePath(u"没有的.zvp"_s), target), FileError);
    EXPECT_EQ(ReadFile(target), "old");
}

TEST_F(Files, AFileWrittenInPiecesIsCheckedAgainstWhatWasWritten)
{
    // Pieces across the megabyte that is read back at a time, with an empty one between.
    constexpr qsizetype kPiece = 1 << 20;
    const std::vector<QByteArray> pieces{QByteArray(kPiece + 5, 'a'), QByteArray(), QByteArray("bc"),
                                         QByteArray(2 * kPiece, 'd')};
    const auto make = [&](const PieceSink& write) {
        for (const QByteArray& piece : pieces)
            write(piece);
    };
    const QString path = WriteHomeFile(u"a/清单.xml"_s, "old");
    ReplaceFileInPieces(path, make);
    const QByteArray whole = pieces[0] + pieces[2] + pieces[3];
    EXPECT_EQ(ReadFile(path), whole);

    for (const QByteArray& misread : {QByteArray(whole).replace(kPiece + 6, 1, "x"), whole.chopped(1), whole + 'd'}) {
        const ReplaceObserver disk([&](ReplaceStep step, const QString&, const QString& sibling) {
            if (step == ReplaceStep::Verify)
                WriteScratchFile(sibling, misread);
        });
        EXPECT_THROW(ReplaceFileInPieces(path, make), FileError);
        EXPECT_EQ(ReadFile(path), whole);
    }
}

TEST_F(Files, AScratchCopyHoldsEveryByteAndNeverTakesThePlaceOfAFile)
{
    constexpr qsizetype kPiece = 1 << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), kPiece, 2 * kPiece + 7}) {
        QByteArray content(size, Qt::Uninitialized);
        std::mt19937 bytes(static_cast<unsigned>(size) + 1);
        std::ranges::generate(content, [&] { return static_cast<char>(bytes()); });
        const QString source = WriteHomeFile(u"原件.zvr"_s, content);
        const QString target = HomePath(u".副本.zvr"_s);
        QFile::remove(target);
        CopyScratchFile(source, target);
        EXPECT_EQ(ReadFile(target), content) << size;
    }

    const QString source = WriteHomeFile(u"原件.zvr"_s, "new");
    const QString existing = WriteHomeFile(u"副本.zvr"_s, "old");
    EXPECT_THROW(CopyScratchFile(source, existing), FileError);
    EXPECT_EQ(ReadFile(existing), "old");
    // The copy was written under another name, which goes with the failure.
    EXPECT_EQ(QFileInfo(existing).absoluteDir().entryList({u".kovalt-*.tmp"_s}, QDir::Files | QDir::Hidden),
              QStringList());

    const QString target = HomePath(u"新副本.zvr"_s);
    EXPECT_THROW(CopyScratchFile(HomePath(u"没有的.zvr"_s), target), FileError);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_THROW(CopyScratchFile(source, HomePath(u"没有的文件夹/副本.zvr"_s)), FileError);
}

TEST_F(Files, AScratchCopyIsNoMoreOpenThanItsSource)
{
    const QString source = WriteHomeFile(u"私有.zvr"_s, QByteArray(3 << 20, 'x'));
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
    const QString target = HomePath(u".私有副本.zvr"_s);
    CopyScratchFile(source, target);
    EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

/// The name that a replacement in this process, or in another one on this computer, gives its sibling.
QString SiblingName(qint64 process, const QString& host = QSysInfo::machineHostName())
{
    return u".kovalt-%1-%2-0123456789ab.tmp"_s.arg(Md5Hex(host.toUtf8()).left(8)).arg(process);
}

void MakeOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::Append));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 60 * 60), QFile::FileModificationTime);
}

TEST_F(Files, WhatKilledSavesLeftIsRemovedAndWhatIsBeingWrittenStays)
{
    const struct
    {
        QString name;
        bool old;
        bool removed;
    } cases[] = {
        {SiblingName(EndedProcess()), false, true},
        // Its writer lives and may not have taken the lock yet.
        {SiblingName(getpid()), false, false},
        // Nobody has held the lock for an hour: the number has passed to another process.
        {SiblingName(getpid()), true, true},
        // Where locks may not reach, only time tells.
        {SiblingName(4242, u"远处的电脑"_s), false, false},
        {SiblingName(4242, u"远处的电脑"_s), true, true},
        {u".kovalt-0123456789ab.tmp"_s, false, false},
        {u".kovalt-0123456789ab.tmp"_s, true, true},
        {u".other.tmp"_s, true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name.toStdString());
        const QString path = WriteHomeFile(u"a/"_s + entry.name, "half");
        if (entry.old)
            MakeOld(path);
        RemoveAbandonedSiblings(HomePath(u"a"_s));
        EXPECT_EQ(QFile::exists(path), !entry.removed);
        QFile::remove(path);
    }
}

TEST_F(Files, TheSiblingOfAReplacementThatRunsIsLeftAlone)
{
    const QString path = WriteHomeFile(u"a/项目.zvp"_s, "old");
    QStringList during;
    const ReplaceObserver disk([&](ReplaceStep step, const QString&, const QString& sibling) {
        if (step == ReplaceStep::Verify) {
            RemoveAbandonedSiblings(HomePath(u"a"_s));
            during = EntriesOf(HomePath(u"a"_s));
            EXPECT_TRUE(during.contains(ExtractFileName(sibling)));
        }
    });
    ReplaceFile(path, "new");
    EXPECT_EQ(during.size(), 2);
    EXPECT_EQ(EntriesOf(HomePath(u"a"_s)), QStringList{u"项目.zvp"_s});
    EXPECT_EQ(ReadFile(path), "new");
}

/// Another program that sweeps the folder over and over until the pipe's writing end closes; the reading end is its
/// own. It ends in failure if it never swept.
pid_t StartSweeping(const QString& folder, int pipeEnds[2])
{
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[1]);
        pollfd stop{.fd = pipeEnds[0], .events = POLLIN, .revents = 0};
        int sweeps = 0;
        for (; poll(&stop, 1, 0) == 0; ++sweeps)
            RemoveAbandonedSiblings(folder);
        _exit(sweeps > 0 ? 0 : 1);
    }
    close(pipeEnds[0]);
    return child;
}

// Another program's sweep may open a sibling between its making and its locking. Each sibling here is dated two hours
// back once it is written, as if its writer had been at it that long: from then on only the writer's lock keeps the
// sweep off it. And each is locked for a moment before its writer asks, as by a sweep that looks at it just then: a
// writer that went on without its lock would leave the sibling to the next sweep.
TEST_F(Files, ASweepThatRacesAHundredWritersLosesNoFile)
{
    constexpr int kWriters = 100;
    constexpr int kWrites = 20;
    const QString folder = HomePath(u"a"_s);
    // The folder's own sweep, which a replacement makes once, is over before the writers start.
    ReplaceFile(folder + u"/first"_s, "1");
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const pid_t sweeper = StartSweeping(folder, stop);
    ASSERT_GT(sweeper, 0);

    constexpr auto kSweepersHold = std::chrono::milliseconds(1);
    const ReplaceObserver longWrites([&](ReplaceStep step, const QString&, const QString& sibling) {
        if (step == ReplaceStep::Lock) {
            const int sweepersLook = open(QFile::encodeName(sibling).constData(), O_RDONLY);
            ASSERT_EQ(flock(sweepersLook, LOCK_EX), 0);
            std::thread([sweepersLook, kSweepersHold] {
                std::this_thread::sleep_for(kSweepersHold);
                close(sweepersLook);
            }).detach();
        }
        if (step == ReplaceStep::Sync)
            MakeOld(sibling);
    });
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            const QString path = folder + u"/%1.zvp"_s.arg(writer);
            for (int write = 0; write < kWrites; ++write) {
                try {
                    ReplaceFile(path, QByteArray::number(write));
                } catch (const FileError&) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    close(stop[1]);
    int status = 0;
    waitpid(sweeper, &status, 0);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures, 0);
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(ReadFile(folder + u"/%1.zvp"_s.arg(writer)), QByteArray::number(kWrites - 1));
    EXPECT_EQ(EntriesOf(folder).size(), kWriters + 1);
}

TEST_F(Files, KillsDuringReplacementsLeaveTheFileWhollyOldOrNewAndNothingAfterASweep)
{
    constexpr int kKills = 30;
    // As large as the reference project's file.
    constexpr qsizetype kSize = 12 << 20;
    const QByteArray versions[] = {QByteArray(kSize, 'a'), QByteArray(kSize, 'b')};
    const QString folder = HomePath(u"a"_s);
    const QString path = folder + u"/项目.zvp"_s;
    QElapsedTimer timer;
    timer.start();
    ReplaceFile(path, versions[0]);
    std::uniform_int_distribution<useconds_t> delay(0, timer.nsecsElapsed() / 1000 * 3 / 2);
    std::mt19937 random(1);

    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        const bool isFirst = ReadFile(path) == versions[0];
        const pid_t child = fork();
        if (child == 0) {
            ReplaceFile(path, versions[isFirst ? 1 : 0]);
            _exit(0);
        }
        ASSERT_GT(child, 0);
        usleep(delay(random));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const QByteArray content = ReadFile(path);
        EXPECT_TRUE(content == versions[0] || content == versions[1]);
        RemoveAbandonedSiblings(folder);
        EXPECT_EQ(EntriesOf(folder), QStringList{u"项目.zvp"_s});
    }
}

TEST_F(Files, ReplacingKeepsLinksAndPermissions)
{
    const QString path = WriteHomeFile(u"a"_s, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::link(path, HomePath(u"link"_s));
    ReplaceFile(HomePath(u"link"_s), "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_FALSE(QFile::permissions(path).testFlag(QFile::ReadOther));
    EXPECT_TRUE(SamePath(HomePath(u"link"_s), path));

    ReplaceFile(HomePath(u"x\\y\\empty"_s), {});
    EXPECT_EQ(ReadFile(HomePath(u"x/y/empty"_s)), "");
    EXPECT_THROW(ReplaceFile(HomePath(u"x"_s), "new"), FileError);
    EXPECT_THROW(ReadFile(HomePath(u"x"_s)), FileError);
}

TEST_F(Files, ForeignNamesStayInTheirFolder)
{
    EXPECT_EQ(SanitizeFileName(u" a/b:c\n"_s), u"a／b：c"_s);
    EXPECT_EQ(SanitizeFileName(u".."_s), u"_"_s);
    EXPECT_EQ(ConfinedPath(u"/f"_s, u"/../..\\a/./ .. /C:\\b"_s), u"/f/a/_/C：/b"_s);

    const QString longName = SanitizeFileName(QString(300, u'路') + u".zvp"_s);
    EXPECT_TRUE(longName.endsWith(u"路.zvp"));
    EXPECT_NO_THROW(ReplaceFile(HomePath(longName), "x"));
}

TEST_F(Files, SeedingRefreshesOnlyWhatTheUserLeftAlone)
{
    const auto ship = [this](QByteArrayView content) {
        for (const QString& name : {u"kept"_s, u"edited"_s, u"deleted"_s, u"own"_s})
            WriteHomeFile(u"shipped/Data/"_s + name, content);
        SeedUserFolder(HomePath(u"shipped"_s), HomePath(u"user"_s));
    };
    const QString own = WriteHomeFile(u"user/Data/own"_s, "mine");
    ship("1");
    const QString edited = WriteHomeFile(u"user/Data/edited"_s, "mine");
    QFile::remove(HomePath(u"user/Data/deleted"_s));
    ship("22");
    ship("333");

    EXPECT_EQ(ReadFile(HomePath(u"user/Data/kept"_s)), "333");
    EXPECT_EQ(ReadFile(HomePath(u"user/Data/deleted"_s)), "333");
    EXPECT_EQ(ReadFile(edited), "mine");
    EXPECT_EQ(ReadFile(own), "mine");
}

TEST_F(Files, TheWorkingFolderIsPrivateAndTheLogIsTheUsers)
{
    EXPECT_FALSE(QFile::permissions(WorkingFolder()).testAnyFlags(QFile::ExeGroup | QFile::ExeOther));
    LogError(u"保存失败"_s);
    EXPECT_TRUE(ReadTextFile(HomePath(u"Log/Kovalt.log"_s)).contains(u"保存失败"));
}

TEST(ChunkedBuffer, WritesOfAnySizeComeBackWholeAndInOrder)
{
    // Five megabytes in writes of a byte, of a block and a half and of the rest: they cross the 4 MiB blocks.
    const QByteArray written = RandomBytes(5 << 20);
    ChunkedBuffer buffer;
    buffer.write(written.first(1));
    buffer.write(written.sliced(1, 6 << 19));
    buffer.write(written.sliced(1 + (6 << 19)));
    EXPECT_EQ(buffer.Size(), written.size());
    std::vector<QByteArray> chunks = buffer.TakeChunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks.front().size(), 4 << 20);
    EXPECT_TRUE(JoinChunks(std::move(chunks)) == written);
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_TRUE(buffer.TakeChunks().empty());
}

} // namespace
} // namespace kovalt
