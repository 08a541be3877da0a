#include "platform/compression.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/zip.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QDir>

namespace kovalt {
namespace {

using Zip = HomeFixture;

TEST_F(Zip, KeepsOrderNamesAndContent)
{
    const QByteArray large = RandomBytes(600'000);
    for (const auto names : {ZipWriter::NameEncoding::Utf8, ZipWriter::NameEncoding::Gbk}) {
        ZipWriter writer(names);
        writer.Add(u"清单.xml"_s, "first");
        writer.Add(u"a\\empty"_s, {});
        writer.Add(u"清单.xml"_s, large);
        const ZipReader reader = ZipReader::FromBytes(writer.ToBytes());
        EXPECT_EQ(reader.Names(), (QStringList{u"a/empty"_s, u"清单.xml"_s}));
        EXPECT_EQ(reader.Read(0), "");
        EXPECT_TRUE(reader.Read(u"清单.XML") == large);
    }
    EXPECT_TRUE(ZipReader::FromBytes(ZipWriter().ToBytes()).Names().isEmpty());
}

TEST_F(Zip, CommentIsWrittenInTheNamesEncoding)
{
    ZipWriter writer(ZipWriter::NameEncoding::Gbk);
    writer.SetComment(u"软件导出接口数据"_s);
    writer.Add(u"main.xml"_s, "<a/>");
    const QByteArray bytes = writer.ToBytes();
    EXPECT_TRUE(bytes.endsWith(ToGbk(u"软件导出接口数据"_s)));
    EXPECT_EQ(ZipReader::FromBytes(bytes).Comment(), u"软件导出接口数据"_s);
    EXPECT_TRUE(ZipReader::FromBytes(ZipWriter().ToBytes()).Comment().isEmpty());
}

TEST_F(Zip, EntriesCannotLeaveTheFolder)
{
    ZipWriter writer;
    writer.Add(u"../up"_s, "1");
    writer.Add(HomePath(u"absolute"_s), "2");
    ZipReader::FromBytes(writer.ToBytes()).ExtractAll(HomePath(u"in"_s));
    EXPECT_EQ(ReadFile(HomePath(u"in/up"_s)), "1");
    EXPECT_EQ(QDir(HomePath()).entryList(QDir::Files), QStringList());
}

TEST_F(Zip, DamageIsReported)
{
    ZipWriter writer;
    writer.Add(u"a"_s, "content", ZipWriter::Method::Store);
    EXPECT_THROW(ZipReader::FromBytes(writer.ToBytes().replace("content", "kontent")).Read(0), FileError);
    EXPECT_THROW(ZipReader::FromBytes(writer.ToBytes().chopped(10)), FileError);
    EXPECT_THROW(ZipReader::FromBytes({}), FileError);
}

TEST(Compression, TheStatedSizeMustBeTheTrueOne)
{
    const QByteArray data(1'000'000, 'x');
    const QByteArray stream = Compress(data, CompressionLevel::Smallest);
    EXPECT_TRUE(Decompress(stream, data.size()) == data);
    EXPECT_EQ(Decompress(Compress({}), 0), "");
    for (const std::uint64_t size : {999'999ULL, 1'000'001ULL, ~0ULL})
        EXPECT_THROW(Decompress(stream, size), FileError);
    EXPECT_THROW(Decompress(stream.chopped(1), data.size()), FileError);
}

TEST(Digests, MatchThePublishedVectors)
{
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926);
    EXPECT_EQ(Md5Hex("abc"), u"900150983cd24fb0d6963f7d28e17f72"_s);
    EXPECT_EQ(Pbkdf2("passwd", "salt", 1, 8).toHex(), "55ac046e56e3089f");

    const Blowfish cipher(QByteArray(8, '\0'));
    QByteArray block(8, '\0');
    cipher.Encrypt(block);
    EXPECT_EQ(block.toHex(), "4ef997456198dd78");
    cipher.Decrypt(block);
    EXPECT_EQ(block, QByteArray(8, '\0'));
    block.chop(1);
    EXPECT_THROW(cipher.Decrypt(block), Error);
}

} // namespace
} // namespace kovalt
