/*
 * Checks how a second start of the program hands its work to the one already running, over a local
 * socket. In the SecondStart tests the test process plays the first program and serves requests
 * with its own main window; in the FirstStart tests real processes are started and asked to close.
 * A request is one line of JSON, and the answer comes as lines too: a receipt, then the outcome.
 */
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "shell/app_fixture.h"
#include "shell/hand_over/hand_over.h"
#include "shell/hand_over/requests.h"
#include "shell/program.h"

#include <QDirIterator>
#include <QLocalSocket>

namespace kovalt {
namespace {

// Tries again until someone listens, because a program that was just started needs time before it
// opens its socket.
bool Connect(QLocalSocket& socket)
{
    return Eventually([&socket, name = HandOver::SocketName()] {
        socket.connectToServer(name);
        return socket.waitForConnected();
    });
}

QByteArray AskToSaveAndClose()
{
    QLocalSocket socket;
    // The text ends up in the caller's comparison, so a missing listener is reported in plain
    // words.
    if (!Connect(socket))
        return "nobody listens";
    // The first line is no request and must be passed over without an answer; the two expected
    // lines both belong to the second.
    socket.write("not a request\n{\"request\":\"save-and-close\"}\n");
    QByteArray replies;
    // Replies may arrive in pieces, such as "received\nclo" and then "sed\n", so they are
    // collected until two line ends are there.
    EXPECT_TRUE(Eventually([&] { return (replies += socket.readAll()).count('\n') == 2; }));
    return replies;
}

using SecondStart = AppFixture;

TEST_F(SecondStart, OpensItsFileInTheFirstAndEnds)
{
    const QString original = NewProject().BaseData().FileName();
    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    // A long relative path with a space in it: 200 + 6 + 100 + 4 = 310 characters. It must reach
    // the first program whole.
    const QString name = QString(200, u'D') + u"/Road "_s + QString(100, u'X') + u".zvp"_s;
    CopyFileSafely(original, HomePath(name));

    HandOver handOver;
    ASSERT_TRUE(handOver.BecomeFirst());
    ServeRequests(handOver, MainWindow());
    // On the socket file, neither the group nor others may have write permission.
    EXPECT_FALSE(QFile::permissions(HandOver::SocketName()) & (QFile::WriteGroup | QFile::WriteOther));

    // The fee rates stay with the construction project that the copy has left.
    ExpectHint(u"找不到费率文件[A标]"_s);
    // The argument is relative to the folder of the second start, so the path has to be resolved
    // there; the first program runs elsewhere.
    EXPECT_TRUE(Program({.arguments = {name}, .folder = HomePath()}).Ends());
    ASSERT_TRUE(Eventually([this] { return !MainWindow().IsManagerVisible(); }));
    EXPECT_EQ(Project().BaseData().FileName(), HomePath(name));
}

TEST_F(SecondStart, LearnsThatAProjectCouldNotBeSaved)
{
    const QString fileName = NewProject().BaseData().FileName();
    HandOver handOver;
    ASSERT_TRUE(handOver.BecomeFirst());
    ServeRequests(handOver, MainWindow());

    // Saving fails for this project's file alone. The request is then answered with "cancelled"
    // and the window stays open.
    const ReplaceObserver failing([&](ReplaceStep, const QString& path, const QString&) {
        if (SamePath(path, fileName))
            throw FileError(u"磁盘已满"_s);
    });
    ExpectWarning(u"保存文件出错！"_s);
    EXPECT_EQ(AskToSaveAndClose(), "received\ncancelled\n");
    EXPECT_TRUE(MainWindow().isVisible());
}

using FirstStart = HomeFixture;

TEST_F(FirstStart, FollowsAKillAndOpensTheFileOnItsCommandLine)
{
    const Program::Start example{.arguments = {kExampleArgument}};
    {
        const Program killed(example);
        QLocalSocket socket;
        // Waits until the first program listens, so that it is killed at the end of the block
        // while it holds the socket name. The next start must be able to take that name over.
        ASSERT_TRUE(Connect(socket));
    }
    Program next(example);
    EXPECT_EQ(AskToSaveAndClose(), "received\nclosed\n");
    EXPECT_TRUE(next.Ends());
    // The example in the recent list shows that the file on the command line was opened before the
    // program closed.
    EXPECT_EQ(IniFile(TKvConfigInfo::GetIniFileName()).ReadString(u"RecentFiles", u"File0"),
              u"示例公路\\示例清单标段"_s);
}

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories); entries.hasNext();)
        files << QDir(folder).relativeFilePath(entries.next());
    // QDirIterator promises no order, so the names are sorted to make two folders comparable.
    files.sort();
    return files;
}

TEST_F(FirstStart, WorksFromAnInstallation)
{
    const QTemporaryDir prefix;
    Program install({.executable = QStringLiteral(KOVALT_CMAKE),
                     .arguments = {u"--install"_s, QStringLiteral(KOVALT_BUILD_FOLDER), u"--prefix"_s, prefix.path()}});
    ASSERT_TRUE(install.Ends()) << install.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(prefix.filePath(u"share/applications/kovalt.desktop"_s)));
    EXPECT_TRUE(QFile::exists(prefix.filePath(u"share/icons/hicolor/scalable/apps/kovalt.svg"_s)));
    // Compares the relative names of the files, not their contents: nothing may be missing from
    // the installed data and nothing may be added.
    EXPECT_EQ(FilesBelow(prefix.filePath(u"share/kovalt"_s)), FilesBelow(ShippedDataFolder()));

    // A message box on the way would keep the request waiting.
    Program installed({.executable = prefix.filePath(u"bin/kovalt"_s), .arguments = {kExampleArgument}});
    EXPECT_EQ(AskToSaveAndClose(), "received\nclosed\n");
    EXPECT_TRUE(installed.Ends());
    EXPECT_TRUE(QFile::exists(GetConfigInfo().GetHelpFile()));
}

} // namespace
} // namespace kovalt
