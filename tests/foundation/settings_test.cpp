/*
 * Checks the settings file, the digit settings, the identity of an installation, version numbers
 * and the usage post. Settings tests prepare a file in the home folder if they need one, ask for
 * the settings, and read what was saved through a new object or straight from the file. The usage
 * test plays the server itself on a local port and turns the event loop by hand, since the post
 * goes on after the call has returned.
 */
#include "foundation/settings/installation.h"
#include "foundation/settings/usage_count.h"
#include "foundation/settings/version.h"
#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kovalt {
namespace {

class Configuration : public HomeFixture
{
protected:
    // Used before a test's first GetConfigInfo(), so that the settings are read from this text.
    void WriteIni(const QString& text) { WriteHomeFile(u"Kovalt.ini"_s, text.toUtf8()); }
};

TEST_F(Configuration, AMissingFileGivesTheDefaultsAndIsCreated)
{
    TKvConfigInfo& config = GetConfigInfo();
    EXPECT_EQ(config.GetAutoSaveTime(), 10);
    EXPECT_EQ(config.GetFeeRate(), HomePath(u"费率文件/默认费率文件.zvf"_s));
    EXPECT_EQ(config.GetImportedRationLibPath(), HomePath(u"定额库/导入的定额库/"_s));
    EXPECT_EQ(config.GetRationLibs2().value(0), HomePath(u"定额库/部颁概算定额.zvr"_s));
    EXPECT_TRUE(config.GetUsageCounterURL().isEmpty());
    EXPECT_TRUE(QFileInfo(HomePath(u"分项模板"_s)).isDir());
    // Nothing was saved explicitly: asking for the settings has already written the file.
    EXPECT_EQ(IniFile(HomePath(u"Kovalt.ini"_s)).ReadString(u"Options", u"Version"), u"10.1.5.1012"_s);
}

TEST_F(Configuration, ChangesAreThereAtTheNextStart)
{
    const QStringList recent{u"/a.zvp"_s, u"/b.zvb"_s};
    TKvConfigInfo& config = GetConfigInfo();
    config.SetProjectsPath(HomePath(u"我的项目"_s));
    config.SetRecentFiles(recent);
    config.SetBMFeeCoe(1.15);
    config.SetIsAutoSave(false);
    config.SetGatherLevel(5);
    // The getter gives a reference, so assigning to it changes the settings that Save() writes.
    config.GetRationLibs() = {u"/libs/a.zvr"_s};
    config.Save();

    Settings nextStart;
    EXPECT_EQ(GetConfigInfo().GetProjectsPath(), HomePath(u"我的项目/"_s));
    EXPECT_EQ(GetConfigInfo().GetRecentFiles(), recent);
    EXPECT_EQ(GetConfigInfo().GetBMFeeCoe(), 1.15);
    EXPECT_FALSE(GetConfigInfo().GetIsAutoSave());
    EXPECT_EQ(GetConfigInfo().GetGatherLevel(), 5);
    EXPECT_EQ(GetConfigInfo().GetRationLibs(), QStringList{u"/libs/a.zvr"_s});
}

TEST_F(Configuration, ReadsAndKeepsAHandWrittenFile)
{
    // The blank entries a= and 2= give no item, while the blank before m3 is trimmed. Of the bills
    // keys just BillsLib2 is listed under Bills; billsLib and BillsBudgetLib, both without a
    // number, are not.
    WriteIni(u"[DataFiles]\nFeeRate=\\f\\a.zvf\nRationLib=old\n[RationLibs2]\na= \n[UnitList]\n1= m3\n2=\n"
             "[RecentFiles]\nA=/old.zvp\n[StandardLibs]\nBillsLib2=Data\\b.dat\nbillsLib=x\nBillsBudgetLib=y\n"
             "SurveyDesignLib1=Data\\勘察.dat\n"_s);
    TKvConfigInfo& config = GetConfigInfo();
    EXPECT_EQ(config.GetFeeRate(), HomePath(u"f/a.zvf"_s));
    EXPECT_TRUE(config.GetRationLibs2().isEmpty());
    EXPECT_EQ(config.GetUnitList(), QStringList{u"m3"_s});
    EXPECT_TRUE(config.GetRecentFiles().isEmpty());

    config.Save();
    EXPECT_EQ(config.GetStandardLibs(u"Bills"_s), QStringList{HomePath(u"Data/b.dat"_s)});
    EXPECT_EQ(config.GetSpecialStandardLibNames(), QStringList{u"勘察"_s});
    const IniFile saved(TKvConfigInfo::GetIniFileName());
    EXPECT_EQ(saved.ReadString(u"RecentFiles", u"A"), u"null"_s);
    EXPECT_FALSE(saved.ValueExists(u"DataFiles", u"RationLib"));
    EXPECT_FALSE(saved.SectionExists(u"RationLibs1"));
}

TEST_F(Configuration, Digits)
{
    const QString path = WriteHomeFile(u"KovaltDigit.ini"_s, "[AllDigit]\nRateDigit=x\n[DefaultDigit]\nRateDigit=5");
    // The file is read-only, and Save() must still get the new value into it: a fresh object reads
    // 2 afterwards.
    QFile::setPermissions(path, QFile::ReadOwner);
    TKvDigitConfigInfo& digits = DigitConfigInfo();
    QString all;
    for (const Digit kind : kAllDigits)
        all += QString::number(digits.GetDigit(DigitKeyName(kind)));
    // One digit per kind, in the order of kAllDigits. RateDigit=x is not a number and reads as 0.
    EXPECT_EQ(all, u"320303333"_s);
    EXPECT_EQ(digits.GetDigit(u"ratedigit"), 0);

    digits.SetDigit(u"TotalPriceDigit", 2);
    digits.Save();
    EXPECT_EQ(TKvDigitConfigInfo().TotalPriceDigit(), 2);
    // Defaults come from the [DefaultDigit] section: RateDigit is 5 there, and TotalPriceDigit,
    // which is missing, falls from 2 to 0.
    digits.LoadDefaults(path);
    EXPECT_EQ(digits.TotalPriceDigit(), 0);
    EXPECT_EQ(digits.RateDigit(), 5);
}

TEST_F(Configuration, TheInstallationKeepsItsIdentity)
{
    // Three bytes are too few for an id of 16, so a new one is made in place of this.
    WriteHomeFile(u"LocalID.dat"_s, "cut");
    const QByteArray id = GetLocalID();
    EXPECT_EQ(id.size(), 16);
    EXPECT_TRUE(IsLocalID(id));
    const TemporaryHome other;
    EXPECT_FALSE(IsLocalID(id));
}

TEST_F(Configuration, VersionsCompareByPart)
{
    // The number is the position of the first part that differs, negative if the first version is
    // older: 8.1 against 8.0 differs in part 2. Parts compare as numbers, so 10 is above 9.
    EXPECT_EQ(CompareVersionText(u"8.1.0.0", u"8.0.9.9"), 2);
    EXPECT_EQ(CompareVersionText(u"8.0.0.0", u"8.0.0.1"), -4);
    EXPECT_EQ(CompareVersionText(u"8.0.0.0", u"8.0.0.1.7", 3), 0);
    EXPECT_EQ(CompareVersionText(u"10.0.0.0", u"9.0.0.0"), 1);
    EXPECT_EQ(CompareVersionText(u"", u"0.0.0.0"), 0);
    ExpectWarning(u"无法比较文件版本！"_s);
    EXPECT_EQ(CompareVersionText(u"8.0", u"8.0.0.0"), -10);
    EXPECT_EQ(GetAppVersion(2), u"10.1"_s);
    EXPECT_EQ(GetAppVersion(5), QString());
}

TEST_F(Configuration, UsageIsPostedWithoutWaitingForAnAnswer)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    WriteIni(u"[Options]\nUsageCounterURL=http://127.0.0.1:%1/counter/update"_s.arg(server.serverPort()));
    SendUsageCount(u"修复"_s);

    QByteArray request;
    QTcpSocket* client = nullptr;
    // The body is percent-encoded JSON, so %7D, its closing brace, marks the end. The deadline
    // keeps a post that does not arrive from hanging the test.
    for (const QDeadlineTimer deadline(20'000); !request.endsWith("%7D") && !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        if (client)
            request += client->readAll();
        else
            client = server.nextPendingConnection();
    }
    EXPECT_TRUE(request.startsWith("POST /counter/update"));
    EXPECT_TRUE(QUrl::fromPercentEncoding(request).endsWith(
        uR"("version":"10.1.5.1012","countdate":"%1","codekey":"修复"})"_s.arg(DateTime::Today().ToDateString())));

    // Once answered, the post leaves nothing behind.
    ASSERT_TRUE(client);
    client->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const auto posting = [] { return QCoreApplication::instance()->findChild<QNetworkAccessManager*>() != nullptr; };
    for (const QDeadlineTimer deadline(20'000); posting() && !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        // processEvents() does not carry out deleteLater() when called outside a running event
        // loop, so those deletions are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(posting());
}

} // namespace
} // namespace kovalt
