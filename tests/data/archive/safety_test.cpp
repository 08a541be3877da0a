#include "data/archive/archive_fixture.h"

#include "data/archive/archive_body.h"
#include "data/archive/file_probes.h"
#include "platform/digests.h"
#include "support/agreeing_prompts.h"

#include <QElapsedTimer>

#include <csignal>
#include <new>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

using SaveSafety = ArchiveFixture;

TEST_F(SaveSafety, FailureAtAnyStepIsReportedAndLeavesTheOldFile)
{
    const QString path = MakeProject();
    const QByteArray original = ReadFile(path);
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    RenameBill(file, u"new"_s);
    const QStringList files = FilesInFolder();

    for (const ReplaceStep failing :
         {ReplaceStep::Write, ReplaceStep::Sync, ReplaceStep::Verify, ReplaceStep::Rename}) {
        const ReplaceObserver disk([&](ReplaceStep step, const QString&, const QString&) {
            if (step == failing)
                throw FileError(u"磁盘已满"_s);
        });
        ExpectWarning(u"保存文件出错！\n磁盘已满"_s);
        EXPECT_FALSE(file.SaveChecked());
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_EQ(FilesInFolder(), files);
    }
    EXPECT_TRUE(file.SaveChecked());
    EXPECT_EQ(StoredBillName(path), u"new"_s);
}

TEST_F(SaveSafety, MemoryRunningOutWhileWritingIsReportedAndLeavesTheOldFile)
{
    const QString path = MakeProject();
    const QByteArray original = ReadFile(path);
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    RenameBill(file, u"new"_s);
    const QStringList files = FilesInFolder();
    {
        const ReplaceObserver disk([](ReplaceStep step, const QString&, const QString&) {
            if (step == ReplaceStep::Write)
                throw std::bad_alloc();
        });
        ExpectWarning(u"保存文件出错！\n内存不足。"_s);
        EXPECT_THROW(file.SaveChecked(), Abort);
    }
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(FilesInFolder(), files);
    EXPECT_TRUE(file.SaveChecked());
    EXPECT_EQ(StoredBillName(path), u"new"_s);
}

TEST_F(SaveSafety, WriteThatTheSystemCutsShortIsReported)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    RenameBill(file, u"new"_s);

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small{5000, usual.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    ExpectWarning(u"保存文件出错！"_s);
    const bool saved = file.SaveChecked();
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(StoredBillName(path), u"old"_s);
}

TEST_F(SaveSafety, FileThatReadsBackWrongIsWrittenExactlyOnceMore)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    RenameBill(file, u"new"_s);
    int writes = 0;
    const ReplaceObserver disk([&](ReplaceStep step, const QString&, const QString& sibling) {
        if (step == ReplaceStep::Verify && ++writes <= 3)
            Patch(sibling, writes == 1 ? 417 : 4000, "damaged!");
    });

    ExpectWarning(u"保存文件出错！"_s);
    EXPECT_FALSE(file.SaveChecked());
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(StoredBillName(path), u"old"_s);
    EXPECT_TRUE(file.SaveChecked());
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(StoredBillName(path), u"new"_s);
}

TEST_F(SaveSafety, LostWorkingDatabaseIsNotSaved)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    QFile::resize(file.GetConnection().Path(), 0);
    ExpectWarning(u"文件系统错误，当前项目保存失败。"_s);
    EXPECT_FALSE(file.SaveChecked());
    EXPECT_EQ(StoredBillName(path), u"old"_s);
}

// Saves over and over; the title and the bill's name always carry the same number.
[[noreturn]] void SaveUntilKilled(const QString& path, int round, int readyPipe)
{
    TKvProjectFileArchiver file;
    if (!file.SetFileName(path) || !file.Open() || write(readyPipe, "x", 1) != 1)
        _exit(1);
    for (int save = 0;; ++save) {
        const QString stamp = u"%1-%2"_s.arg(round).arg(save);
        file.GetConnection().Execute(u"UPDATE Bills SET Name = ?", {stamp});
        file.SetTitle(stamp);
        if (!file.SaveChecked())
            _exit(1);
    }
}

TEST_F(SaveSafety, KilledSaveLeavesWhollyTheOldOrWhollyTheNewFile)
{
    const QString path = MakeProject(u"a.zvp"_s, u"title = old"_s);
    QElapsedTimer timer;
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(Open(file, path));
        timer.start();
        ASSERT_TRUE(file.SaveChecked());
    }
    std::uniform_int_distribution<useconds_t> delay(0, static_cast<useconds_t>(timer.nsecsElapsed() / 1000 * 3));
    std::mt19937 random(1);

    QSet<QString> contents;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveUntilKilled(path, round, ready[1]);
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(delay(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const QString name = StoredBillName(path);
        ASSERT_EQ(name, GetTitleFromFile(path));
        contents.insert(name);
    }
    EXPECT_GT(contents.size(), 1) << "no save ever finished";
}

TEST_F(SaveSafety, DamagedFileGivesAMessageOrIsSound)
{
    const QString path = MakeProject();
    const QByteArray original = ReadFile(path);
    const Blowfish cipher(DefaultArchiveKey(ArchiveKey::Project));
    AgreeingPrompts prompts;
    std::mt19937 random(2);
    const auto below = [&](qsizetype limit) { return static_cast<qsizetype>(random() % limit); };

    int opened = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes = original;
        if (round % 4 == 0) {
            bytes.truncate(below(bytes.size()));
        } else if (round % 4 == 1) {
            // Behind the cipher, so that counts and lengths are hit and the signature is not.
            QByteArray body = bytes.mid(TKvFileHeader::kSize);
            cipher.Decrypt(body);
            body[4 + below(40)] = static_cast<char>(random());
            cipher.Encrypt(body);
            bytes = bytes.first(TKvFileHeader::kSize) + body;
        } else {
            bytes[below(round % 4 == 2 ? bytes.size() : 1000)] = static_cast<char>(random());
        }
        WriteScratchFile(path, bytes);

        GetTitleFromFile(path);
        prompts.messages.clear();
        const QString name = StoredBillName(path);
        ASSERT_TRUE(name == u"old" || (name.isEmpty() && !prompts.messages.isEmpty())) << round;
        opened += name.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(opened, 0);
}

} // namespace
} // namespace kovalt
