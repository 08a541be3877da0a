/*
 * Checks how a section file is shared between two running copies of the program and with other
 * programs that write to it. The second copy is this test program started again as a child
 * process: it runs one disabled test, which opens the file, reports "ready" and sleeps until it is
 * killed. Meanwhile the parent tries to open, save and take over the same file, and reads the mark
 * beside it to see which process holds it. The last test needs no second process; it rewrites the
 * file itself and watches what a save then asks.
 */
#include "model/model_fixture.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

namespace kovalt {
namespace {

constexpr const char* kHeldFileVariable = "KOVALT_TEST_HELD_FILE";
// The limit applies to each wait for output, not to the whole start.
constexpr int kStartMilliseconds = 120'000;

/// This test program once more, in a user folder of its own, with the file open in a workspace until it is killed.
class OtherCopy
{
public:
    explicit OtherCopy(const QString& fileName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHeldFileVariable), fileName);
        // A killed program cleans up nothing: what it makes goes where this one removes it.
        environment.insert(u"TMPDIR"_s, m_temporary.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QCoreApplication::applicationFilePath(),
            {u"--gtest_filter=SharedFile.DISABLED_HoldsTheFileOpen"_s, u"--gtest_also_run_disabled_tests"_s});
        // Output may arrive in pieces and begins with the test framework's own lines, so it is
        // gathered until the word appears. The loop also ends when a wait times out or the child
        // exits, and the check below then shows what it printed.
        QByteArray output;
        while (!output.contains("ready") && m_process.waitForReadyRead(kStartMilliseconds))
            output += m_process.readAllStandardOutput();
        EXPECT_TRUE(output.contains("ready")) << output.toStdString();
    }
    ~OtherCopy() { Kill(); }
    Q_DISABLE_COPY_MOVE(OtherCopy)

    qint64 Process() const { return m_process.processId(); }
    // Waits until the process is really gone, so that whatever follows finds its number free of a
    // living holder. The destructor calls this again after a test has done so, which is harmless
    // because a finished process is left alone.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    // Declared before the process so that it is destroyed after it: the child's temporary folder
    // must outlast the child.
    QTemporaryDir m_temporary;
    QProcess m_process;
};

class SharedFile : public ModelFixture
{
protected:
    /// A saved section with a total of 700, closed again.
    QString SavedSection()
    {
        // Closing ends this copy's own hold on the file, so the other copy can open it for
        // writing. The name is taken beforehand, while the project is still open.
        NewProject(ProjectType::Bills);
        AddBill({.amount = "700"});
        Save();
        const QString fileName = Project().BaseData().FileName();
        GetWorkspace().Close(Project());
        return fileName;
    }

    static QString MarkOf(const QString& fileName) { return ReadTextFile(FileInUseMark::MarkPath(fileName)); }
};

TEST_F(SharedFile, DISABLED_HoldsTheFileOpen)
{
    const QString fileName = qEnvironmentVariable(kHeldFileVariable);
    if (fileName.isEmpty())
        GTEST_SKIP() << "only run as the other copy of the program";
    OpenProject(fileName);
    // Sent only after the file is open, so the parent finds the mark in place. Standard output is
    // a pipe here and therefore buffered; without the flush the word would stay in the buffer
    // while pause() sleeps, and the parent would wait in vain.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    pause();
}

TEST_F(SharedFile, TheSecondCopyNamesTheFirstAndOpensReadOnlyOnRequest)
{
    const QString fileName = SavedSection();
    const QByteArray stored = ReadFile(fileName);
    OtherCopy first(fileName);
    EXPECT_TRUE(MarkOf(fileName).contains(u"process=%1\n"_s.arg(first.Process())));

    // Both copies run under the same user on the same computer, so this process's own names are
    // the ones the question must show for the other.
    const FileUser me = FileInUseMark::Myself();
    ExpectQuestion(u"文件[%1]已由用户 %2 于 "_s.arg(ExtractFileName(fileName), me.user), Answer::No);
    EXPECT_EQ(GetWorkspace().OpenProject(fileName), nullptr);
    EXPECT_TRUE(LastMessage().text.contains(u" 在计算机 %1 上打开。"_s.arg(me.host)));
    EXPECT_EQ(GetWorkspace().Projects().Count(), 0);

    ExpectQuestion(u"是否以只读方式打开？"_s, Answer::Yes);
    OpenProject(fileName);
    EXPECT_TRUE(Project().BaseData().IsReadOnly());
    EXPECT_EQ(GrandTotal(), 700_yuan);
    AddBill({.amount = "300"});

    ExpectQuestion(u"是以只读方式打开的，不能保存到这个文件。是否另存为其他文件？"_s, Answer::No);
    EXPECT_FALSE(GetWorkspace().Save(Project()));
    // Choosing the held file itself as the target must not get round the read-only state: even
    // after the user agrees to replace it, the save fails and both the bytes and the first copy's
    // mark stay as they were.
    ExpectQuestion(u"是否另存为其他文件？"_s, Answer::Yes);
    ExpectFileDialog(fileName);
    ExpectQuestion(u"该文件已存在，是否替换？"_s, Answer::Yes);
    ExpectError(u"已由用户 %1"_s.arg(me.user));
    EXPECT_FALSE(GetWorkspace().Save(Project()));
    EXPECT_TRUE(ReadFile(fileName) == stored);
    EXPECT_TRUE(MarkOf(fileName).contains(u"process=%1\n"_s.arg(first.Process())));

    // The edit is not lost: it goes to a file of its own, which this copy now has.
    const QString copy = HomePath(u"A标-副本.zvp"_s);
    ExpectQuestion(u"是否另存为其他文件？"_s, Answer::Yes);
    ExpectFileDialog(copy);
    EXPECT_TRUE(GetWorkspace().Save(Project()));
    EXPECT_FALSE(Project().BaseData().IsReadOnly());
    EXPECT_TRUE(MarkOf(copy).contains(u"process=%1\n"_s.arg(getpid())));
    EXPECT_EQ(GrandTotal(), 1000_yuan);
    EXPECT_TRUE(ReadFile(fileName) == stored);
}

TEST_F(SharedFile, KillingTheFirstCopyLetsTheSecondTakeTheFileOver)
{
    const QString fileName = SavedSection();
    OtherCopy first(fileName);
    ExpectQuestion(u"是否以只读方式打开？"_s, Answer::Yes);
    OpenProject(fileName);
    GetWorkspace().Close(Project());

    // The killed process cannot remove its mark, so the mark alone must not block the file. This
    // time no question is expected, the project opens for writing and the mark names this process.
    first.Kill();
    OpenProject(fileName);
    EXPECT_FALSE(Project().BaseData().IsReadOnly());
    EXPECT_TRUE(MarkOf(fileName).contains(u"process=%1\n"_s.arg(getpid())));
    AddBill({.amount = "300"});
    Save();
    GetWorkspace().Close(Project());
    EXPECT_FALSE(QFile::exists(FileInUseMark::MarkPath(fileName)));

    OpenProject(fileName);
    EXPECT_EQ(GrandTotal(), 1000_yuan);
}

TEST_F(SharedFile, ALookInTheBackgroundNeitherAsksNorTouchesTheMark)
{
    const QString fileName = SavedSection();
    OtherCopy first(fileName);
    const QString mark = MarkOf(fileName);

    // A background opening gives a read-only project without a question, although another process
    // holds the file. The mark must read the same after closing, since it belongs to that process.
    TKvProject* project = GetWorkspace().OpenProject(fileName, -1, Workspace::Presence::Background);
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->BaseData().IsReadOnly());
    ExpectWarning(u"不能保存到这个文件"_s);
    EXPECT_FALSE(project->BaseData().Save());
    GetWorkspace().Close(*project);
    EXPECT_EQ(MarkOf(fileName), mark);
}

/// Another program writes the file while it is open here: the same bytes again, or one of them changed.
class ChangedOnDisk : public ModelFixture, public testing::WithParamInterface<bool>
{};

TEST_P(ChangedOnDisk, ASaveAsksBeforeItOverwritesAnotherProgramsChanges)
{
    const bool changed = GetParam();
    NewProject(ProjectType::Bills);
    Save();
    const QString fileName = Project().BaseData().FileName();
    // Flipping the lowest bit of the last byte is certain to change the file while keeping its
    // size. In the other case the same bytes are written with a later time, and the save must go
    // through without a question, so the time alone may not count as a change.
    QByteArray theirs = ReadFile(fileName);
    if (changed)
        theirs[theirs.size() - 1] = static_cast<char>(theirs.back() ^ 1);
    usleep(10'000); // so that the time of the file differs wherever it is kept coarsely
    WriteScratchFile(fileName, theirs);

    AddBill({.amount = "700"});
    if (changed) {
        ExpectQuestion(u"文件[%1]在打开之后已被其他程序修改。"_s.arg(ExtractFileName(fileName)), Answer::No);
        EXPECT_FALSE(GetWorkspace().Save(Project()));
        EXPECT_TRUE(ReadFile(fileName) == theirs);
        // A refused save keeps the edit: the project stays modified, and the next save asks again
        // and, with Yes, overwrites the other program's version.
        EXPECT_TRUE(Project().IsModified());
        ExpectQuestion(u"是否仍然保存到这个文件？"_s, Answer::Yes);
    }
    Save();
    // Once written here, the file is this program's again.
    AddBill({.amount = "300"});
    Save();
    Reopen();
    EXPECT_EQ(GrandTotal(), 1000_yuan);
}

INSTANTIATE_TEST_SUITE_P(SameBytesOrNot, ChangedOnDisk, testing::Bool());

} // namespace
} // namespace kovalt
