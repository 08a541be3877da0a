#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "shell/app_fixture.h"
#include "shell/hand_over/hand_over.h"
#include "shell/hand_over/requests.h"

#include <QLocalSocket>
#include <QProcess>
#include <QTest>

namespace kovalt {
namespace {

constexpr int kPatience = 30'000;

/// The real program, on the test's user folder.
class Program : public QProcess
{
public:
    explicit Program(const QStringList& arguments = {}, const QString& folder = {})
    {
        setWorkingDirectory(folder);
        start(QStringLiteral(KOVALT_PROGRAM), arguments);
    }
    ~Program() override
    {
        kill();
        waitForFinished();
    }

    bool Ends()
    {
        return QTest::qWaitFor([this] { return state() == NotRunning; }, kPatience) && exitStatus() == NormalExit &&
               exitCode() == 0;
    }
};

bool Connect(QLocalSocket& socket)
{
    return QTest::qWaitFor(
        [&socket] {
            socket.connectToServer(HandOver::SocketName());
            return socket.waitForConnected();
        },
        kPatience);
}

QByteArray AskToSaveAndClose()
{
    QLocalSocket socket;
    if (!Connect(socket))
        return "nobody listens";
    socket.write("not a request\n{\"request\":\"save-and-close\"}\n");
    QByteArray replies;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (replies += socket.readAll()).count('\n') == 2; }, kPatience));
    return replies;
}

using SecondStart = AppFixture;

TEST_F(SecondStart, OpensItsFileInTheFirstAndEnds)
{
    const QString original = NewProject().BaseData().FileName();
    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    const QString name = QString(200, u'D') + u"/Road "_s + QString(100, u'X') + u".zvp"_s;
    CopyFileSafely(original, HomePath(name));

    HandOver handOver;
    ASSERT_TRUE(handOver.BecomeFirst());
    ServeRequests(handOver, MainWindow());
    EXPECT_FALSE(QFile::permissions(HandOver::SocketName()) & (QFile::WriteGroup | QFile::WriteOther));

    EXPECT_TRUE(Program({name}, HomePath()).Ends());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !MainWindow().IsManagerVisible(); }));
    EXPECT_EQ(Project().BaseData().FileName(), HomePath(name));
}

TEST_F(SecondStart, LearnsThatAProjectCouldNotBeSaved)
{
    const QString fileName = NewProject().BaseData().FileName();
    HandOver handOver;
    ASSERT_TRUE(handOver.BecomeFirst());
    ServeRequests(handOver, MainWindow());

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
    const QStringList example{u"{sample}/示例公路/示例清单标段.zvp"_s};
    {
        const Program killed(example);
        QLocalSocket socket;
        ASSERT_TRUE(Connect(socket));
    }
    Program next(example);
    EXPECT_EQ(AskToSaveAndClose(), "received\nclosed\n");
    EXPECT_TRUE(next.Ends());
    EXPECT_EQ(IniFile(TKvConfigInfo::GetIniFileName()).ReadString(u"RecentFiles", u"File0"),
              u"示例公路\\示例清单标段"_s);
}

} // namespace
} // namespace kovalt
