#include "bidseal/stamp.h"

#include "platform/files.h"
#include "platform/xml.h"
#include "platform/zip.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using namespace Qt::StringLiterals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// The MD5 digest of "abc", from RFC 1321's test suite.
constexpr auto kDigestOfAbc = "900150983cd24fb0d6963f7d28e17f72";

const QByteArray kBidXml =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<投标文件><工程信息 项目编号=\"A-1\" 软件校验码=\"旧码@0\"/><清单 金额=\"125\"/></投标文件>"_s.toUtf8();

struct PackageEntry
{
    QString name;
    QByteArray content;
};

class StampTest : public testing::Test
{
protected:
    QString Package(std::initializer_list<PackageEntry> entries, const QString& name = u"bid.tbjtgcl"_s)
    {
        ZipWriter writer;
        for (const PackageEntry& entry : entries)
            writer.Add(entry.name, entry.content);
        const QString path = m_folder.filePath(name);
        writer.Save(path);
        return path;
    }

    static QString StampIn(const QString& path, const QString& entry)
    {
        const XmlDocument document = XmlDocument::Parse(ZipReader::Open(path).Read(entry));
        const XmlElement* info = document.Root().FindChild(u"工程信息");
        return info ? info->Attribute(u"软件校验码") : u"(none)"_s;
    }

    QStringList FilesInFolder() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir m_folder;
};

TEST_F(StampTest, WritesCodeAndDigestAndPutsTheXmlLast)
{
    const QString path = Package({{u"a.xml"_s, kBidXml}, {u"b.pdf"_s, "abc"}});

    const StampResult result = StampBidFile(path);

    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    EXPECT_THAT(StampIn(path, u"a.xml"_s).toStdString(), EndsWith(u"@"_s.toStdString() + kDigestOfAbc));
    EXPECT_EQ(StampIn(path, u"a.xml"_s), result.stamp);
    const ZipReader stamped = ZipReader::Open(path);
    EXPECT_THAT(stamped.Names(), ElementsAre(u"b.pdf"_s, u"a.xml"_s));
    EXPECT_EQ(stamped.Read(u"b.pdf"), "abc");
    const XmlDocument xml = XmlDocument::Parse(stamped.Read(u"a.xml"));
    EXPECT_EQ(xml.Root().FindChild(u"工程信息")->Attribute(u"项目编号"), u"A-1"_s);
    EXPECT_EQ(xml.Root().FindChild(u"清单")->Attribute(u"金额"), u"125"_s);
    EXPECT_EQ(FilesInFolder(), QStringList{u"bid.tbjtgcl"_s}) << "nothing beside the package";
}

TEST_F(StampTest, StampingTwiceGivesTheSameText)
{
    const QString path = Package({{u"a.xml"_s, kBidXml}, {u"b.pdf"_s, "abc"}});
    const StampResult first = StampBidFile(path);
    const StampResult second = StampBidFile(path);

    ASSERT_TRUE(second.Succeeded());
    EXPECT_EQ(second.stamp, first.stamp) << "the old stamp is emptied before the code is taken";
    EXPECT_NE(first.stamp, BidCodeText(kBidXml) + u"@"_s + QString::fromLatin1(kDigestOfAbc));
}

TEST_F(StampTest, AnyCaseOfXmlAndAMissingInfoElement)
{
    const QString path = Package({{u"report.pdf"_s, "abc"}, {u"DATA.XML"_s, "<投标文件><清单/></投标文件>"_ba}});

    ASSERT_TRUE(StampBidFile(path).Succeeded());

    EXPECT_THAT(StampIn(path, u"DATA.XML"_s).toStdString(), EndsWith(kDigestOfAbc));
}

// A remark of one letter, and an attachment that holds a blank page unpacked, pack as well as deflate can.
TEST_F(StampTest, EntriesThatPackAsWellAsDeflateCanAreStamped)
{
    const QByteArray remark(3 << 20, '-');
    QByteArray xml = kBidXml;
    xml.replace("金额=\"125\"", "金额=\"125\" 备注=\"" + remark + '"');
    const QByteArray blankPage(8 << 20, '\0');
    const QString path = Package({{u"a.xml"_s, xml}, {u"b.pdf"_s, blankPage}});

    const StampResult result = StampBidFile(path);

    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    const ZipReader stamped = ZipReader::Open(path);
    EXPECT_TRUE(stamped.Read(u"b.pdf") == blankPage);
    const XmlDocument document = XmlDocument::Parse(stamped.Read(u"a.xml"));
    EXPECT_TRUE(document.Root().FindChild(u"清单")->Attribute(u"备注") == QString::fromLatin1(remark));
}

TEST_F(StampTest, ARefusedPackageIsLeftAsItWas)
{
    struct Case
    {
        const char* what;
        std::vector<PackageEntry> entries;
        StampOutcome outcome;
    };
    // A line of a kilobyte packs to some ten bytes, a ratio that real files come near.
    QByteArray large;
    while (large.size() <= 129 << 20)
        large += QByteArray::number(large.size() % 251, 16) + QByteArray(1000, ' ') + '\n';
    const Case cases[] = {
        {"an XML entry larger than any bid, of blanks that pack as well as deflate can",
         {{u"a.xml"_s, kBidXml + QByteArray(65 << 20, ' ')}, {u"b.pdf"_s, "abc"}},
         StampOutcome::Failed},
        {"another entry larger than any that comes beside a bid",
         {{u"a.xml"_s, kBidXml}, {u"b.pdf"_s, large}},
         StampOutcome::Failed},
        {"three entries",
         {{u"a.xml"_s, kBidXml}, {u"b.pdf"_s, "abc"}, {u"c.txt"_s, "c"}},
         StampOutcome::WrongEntryCount},
        {"one entry", {{u"a.xml"_s, kBidXml}}, StampOutcome::WrongEntryCount},
        {"two XML entries", {{u"a.xml"_s, kBidXml}, {u"b.xml"_s, kBidXml}}, StampOutcome::InvalidFile},
        {"no XML entry", {{u"a.pdf"_s, "abc"}, {u"b.pdf"_s, "abc"}}, StampOutcome::InvalidFile},
        {"XML that is not well formed", {{u"a.xml"_s, "<投标文件>"_ba}, {u"b.pdf"_s, "abc"}}, StampOutcome::Failed},
    };
    for (const Case& test : cases) {
        ZipWriter writer;
        for (const PackageEntry& entry : test.entries)
            writer.Add(entry.name, entry.content);
        const QString path = m_folder.filePath(u"refused.zip"_s);
        writer.Save(path);
        const QByteArray before = ReadFile(path);

        const StampResult result = StampBidFile(path);

        EXPECT_EQ(result.outcome, test.outcome) << test.what;
        EXPECT_FALSE(result.message.isEmpty()) << test.what;
        EXPECT_EQ(ReadFile(path), before) << test.what;
    }
}

TEST_F(StampTest, NotAZipArchive)
{
    const QString path = m_folder.filePath(u"bid.tbjtgcl"_s);
    WriteScratchFile(path, "abc");

    const StampResult result = StampBidFile(path);

    EXPECT_EQ(result.outcome, StampOutcome::InvalidFile);
    EXPECT_EQ(result.message, u"无效文件："_s + path);
    EXPECT_EQ(ReadFile(path), "abc");
    EXPECT_EQ(StampBidFile(m_folder.filePath(u"missing.zip"_s)).outcome, StampOutcome::InvalidFile);
}

TEST_F(StampTest, AnEntryNamedOutsideTheArchiveWritesNothingThere)
{
    const QTemporaryDir outer;
    const QString inner = outer.filePath(u"inner"_s);
    QDir().mkpath(inner);
    ZipWriter writer;
    writer.Add(u"../x.xml"_s, kBidXml);
    writer.Add(u"b.pdf"_s, "abc");
    const QString path = inner + u"/bid.zip"_s;
    writer.Save(path);

    ASSERT_TRUE(StampBidFile(path).Succeeded());

    EXPECT_EQ(QDir(outer.path()).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(inner).entryList(QDir::Files), QStringList{u"bid.zip"_s});
    EXPECT_THAT(StampIn(path, u"../x.xml"_s).toStdString(), EndsWith(kDigestOfAbc));
}

struct ToolRun
{
    int exitCode;
    QString standardError;
};

ToolRun RunTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(BIDSEAL_PROGRAM), arguments);
    EXPECT_TRUE(tool.waitForFinished(30'000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST_F(StampTest, OneArgumentStampsWithoutAWindowAndAnswersWithTheExitCode)
{
    const QString good = Package({{u"a.xml"_s, kBidXml}, {u"b.pdf"_s, "abc"}});
    const ToolRun stamped = RunTool({good});
    EXPECT_EQ(stamped.exitCode, 0);
    EXPECT_EQ(stamped.standardError, QString());
    EXPECT_THAT(StampIn(good, u"a.xml"_s).toStdString(), EndsWith(kDigestOfAbc));

    const QString bad = m_folder.filePath(u"bad.zip"_s);
    WriteScratchFile(bad, "abc");
    const ToolRun refused = RunTool({bad});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_THAT(refused.standardError.toStdString(), HasSubstr((u"无效文件："_s + bad).toStdString()));
    EXPECT_EQ(ReadFile(bad), "abc");
}

} // namespace
} // namespace kovalt
