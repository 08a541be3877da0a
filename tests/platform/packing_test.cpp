#include "platform/compression.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/packing/compound_stream.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/zip.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <chrono>
#include <limits>
#include <numeric>
#include <thread>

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

TEST_F(Zip, AnEntryMadeInBlocksIsPackedWholeAndInOrder)
{
    // Blocks of any size, an empty one among them, with a document's worth of text past the first megabytes.
    const QByteArray first = RandomBytes(3 * 1024 * 1024 + 17).toHex();
    const QByteArray second = "<Bills Code=\"101-1\"/>";
    const QByteArray third = RandomBytes(70'001);
    const auto blocks = [&] { return std::vector<QByteArray>{first, {}, second, third}; };

    ZipWriter kept(ZipWriter::NameEncoding::Gbk);
    kept.SetComment(u"导出接口数据"_s);
    kept.AddBlocks(u"main.xml"_s, blocks(), ZipWriter::Method::Deflate, CompressionLevel::Fastest);
    kept.Add(u"note"_s, "after");
    // The writer keeps what it was given until it is saved and cleared, so it packs it again.
    for (int time = 0; time < 2; ++time) {
        const ZipReader reader = ZipReader::FromBytes(kept.ToBytes());
        EXPECT_TRUE(reader.Read(u"main.xml") == first + second + third);
        EXPECT_EQ(reader.Read(u"note"), "after");
    }

    ZipWriter cleared(ZipWriter::NameEncoding::Gbk);
    cleared.SetComment(u"导出接口数据"_s);
    cleared.AddBlocks(u"main.xml"_s, blocks(), ZipWriter::Method::Deflate, CompressionLevel::Fastest);
    cleared.SaveAndClear(HomePath(u"out.zip"_s));
    const ZipReader saved = ZipReader::Open(HomePath(u"out.zip"_s));
    EXPECT_EQ(saved.Names(), QStringList{u"main.xml"_s});
    EXPECT_EQ(saved.Comment(), u"导出接口数据"_s);
    EXPECT_TRUE(saved.Read(u"main.xml") == first + second + third);
    EXPECT_TRUE(ZipReader::FromBytes(cleared.ToBytes()).Names().isEmpty());
}

// The packed bytes of the first entry, which the local header that begins the archive measures.
QByteArray FirstPackedContent(const QByteArray& archive)
{
    const auto field = [&archive](qsizetype at, qsizetype size) {
        return size == 2 ? qFromLittleEndian<quint16>(archive.constData() + at)
                         : qFromLittleEndian<quint32>(archive.constData() + at);
    };
    const qsizetype start = 30 + field(26, 2) + field(28, 2);
    return archive.mid(start, field(18, 4));
}

TEST_F(Zip, ContentMadeInBlocksPacksToTheSameBytesAsInOnePiece)
{
    QByteArray document;
    for (int bill = 0; bill < 60'000; ++bill)
        document +=
            "<Bills Code=\"" + QByteArray::number(bill) + "\" Sums=\"" + QByteArray::number(bill * 37) + "\"/>\n";
    std::vector<QByteArray> blocks;
    for (qsizetype at = 0; at < document.size(); at += 100'003)
        blocks.push_back(document.mid(at, 100'003));
    ASSERT_GT(blocks.size(), 10U);

    for (const auto level : {CompressionLevel::Fastest, CompressionLevel::Default}) {
        ZipWriter whole;
        whole.Add(u"main.xml"_s, document, ZipWriter::Method::Deflate, level);
        ZipWriter inBlocks;
        inBlocks.AddBlocks(u"main.xml"_s, blocks, ZipWriter::Method::Deflate, level);
        const QByteArray packed = FirstPackedContent(whole.ToBytes());
        EXPECT_GT(packed.size(), 1000);
        EXPECT_TRUE(FirstPackedContent(inBlocks.ToBytes()) == packed);
    }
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

QString ReadFailure(const ZipReader& reader, qsizetype maxBytes)
{
    try {
        reader.Read(0, maxBytes);
    } catch (const FileError& error) {
        return error.Message();
    }
    return {};
}

TEST_F(Zip, EntriesAreBoundedByTheirKindAndBeyond256MiBByWhatTheirPackedBytesCouldHold)
{
    constexpr qsizetype kMegabyte = 1 << 20;
    ZipWriter writer;
    writer.Add(u"random"_s, RandomBytes(3 * kMegabyte), ZipWriter::Method::Store);
    // Eight megabytes of blanks pack to some eight kilobytes, a thousandth, as well as deflate packs anything.
    writer.Add(u"blanks"_s, QByteArray(8 * kMegabyte, ' '));
    const ZipReader reader = ZipReader::FromBytes(writer.ToBytes());

    EXPECT_EQ(ReadFailure(reader, 2 * kMegabyte),
              u"压缩文件中的“random”解压后超过2 MB，远大于此类文件，已拒绝读入。"_s);
    EXPECT_EQ(reader.Read(0, 3 * kMegabyte).size(), 3 * kMegabyte);
    EXPECT_TRUE(reader.Read(u"blanks", 8 * kMegabyte) == QByteArray(8 * kMegabyte, ' '));
    EXPECT_EQ(reader.Read(1).size(), 8 * kMegabyte);
    try {
        reader.Read(u"blanks", 7 * kMegabyte);
        ADD_FAILURE() << "read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), u"压缩文件中的“blanks”解压后超过7 MB，远大于此类文件，已拒绝读入。"_s);
    }

    // Past 256 MiB, blanks are an entry made to fill memory, refused once they outgrow that.
    ZipWriter bomb;
    bomb.Add(u"blanks"_s, QByteArray(257 * kMegabyte, ' '));
    EXPECT_EQ(ReadFailure(ZipReader::FromBytes(bomb.ToBytes()), 512 * kMegabyte),
              u"压缩文件中的“blanks”解压后超过压缩数据的200倍，不是正常的文件，已拒绝读入。"_s);
}

TEST_F(Zip, AKindOfLargeEntriesIsReadPastWhatItTakesAtAnyRatioWhileItPacksAsHonestEntriesDo)
{
    constexpr qsizetype kMegabyte = 1 << 20;
    // Hexadecimal letters pack to about a half, blanks to a thousandth.
    const QByteArray letters = RandomBytes(3 * kMegabyte / 2).toHex();
    ZipWriter writer;
    writer.Add(u"letters"_s, letters);
    writer.Add(u"blanks"_s, QByteArray(8 * kMegabyte, ' '));
    writer.Add(u"few blanks"_s, QByteArray(kMegabyte, ' '));
    const ZipReader reader = ZipReader::FromBytes(writer.ToBytes());
    const ZipEntryBounds bounds{.most = 4 * kMegabyte, .atAnyRatio = 2 * kMegabyte, .highestRatio = 50};
    const auto failure = [&](QStringView name, const ZipEntryBounds& bounds) {
        try {
            reader.Read(name, bounds);
        } catch (const FileError& error) {
            return error.Message();
        }
        return QString();
    };

    EXPECT_TRUE(reader.Read(u"letters", bounds) == letters);
    EXPECT_EQ(reader.Read(u"few blanks", bounds).size(), kMegabyte);
    EXPECT_EQ(failure(u"blanks", bounds),
              u"压缩文件中的“blanks”解压后超过压缩数据的50倍，不是正常的文件，已拒绝读入。"_s);
    EXPECT_EQ(failure(u"letters", {.most = 2 * kMegabyte, .atAnyRatio = 2 * kMegabyte, .highestRatio = 50}),
              u"压缩文件中的“letters”解压后超过2 MB，远大于此类文件，已拒绝读入。"_s);
}

// A container of four 512-byte sectors: the allocation table, the directory, the small streams' table and the sector
// that holds the small streams, where "Workbook" takes two 64-byte pieces.
QByteArray SmallStreamContainer(const QByteArray& content, quint32 secondPiece)
{
    constexpr quint32 kEnd = 0xFFFFFFFE;
    constexpr quint32 kFree = 0xFFFFFFFF;
    QByteArray file(5 * 512, '\0');
    const auto put32 = [&file](qsizetype at, quint32 value) { qToLittleEndian(value, file.data() + at); };
    const auto put16 = [&file](qsizetype at, quint16 value) { qToLittleEndian(value, file.data() + at); };
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);
    put16(0x20, 6);
    put32(0x2C, 1);
    put32(0x30, 1);
    put32(0x38, 4096);
    put32(0x3C, 2);
    put32(0x40, 1);
    put32(0x44, kEnd);
    for (int index = 0; index < 109; ++index)
        put32(0x4C + 4 * index, index == 0 ? 0 : kFree);
    const auto sector = [](int number) { return (number + 1) * 512; };
    for (int entry = 0; entry < 128; ++entry) {
        put32(sector(0) + 4 * entry, entry == 0 ? 0xFFFFFFFD : entry < 4 ? kEnd : kFree);
        put32(sector(2) + 4 * entry, entry == 0 ? secondPiece : entry == 1 ? kEnd : kFree);
    }
    const auto entry = [&](int index, QStringView name, quint8 type, quint32 start, quint32 size) {
        const qsizetype at = sector(1) + 128 * index;
        for (qsizetype i = 0; i < name.size(); ++i)
            put16(at + 2 * i, name[i].unicode());
        put16(at + 64, static_cast<quint16>(2 * name.size() + 2));
        file[at + 66] = static_cast<char>(type);
        put32(at + 116, start);
        put32(at + 120, size);
    };
    entry(0, u"Root Entry", 5, 3, 128);
    entry(1, u"WORKBOOK", 2, 0, static_cast<quint32>(content.size()));
    file.replace(sector(3), content.size(), content);
    return file;
}

TEST(CompoundFile, SmallStreamIsFoundByNameAndAChainInACircleIsDamage)
{
    const QByteArray content = RandomBytes(100);
    EXPECT_EQ(ReadCompoundStream(SmallStreamContainer(content, 1), u"Workbook"), content);
    EXPECT_EQ(ReadCompoundStream(SmallStreamContainer(content, 1), u"Book"), std::nullopt);
    EXPECT_EQ(ReadCompoundStream(SmallStreamContainer(content, 0), u"Workbook"), std::nullopt);
    EXPECT_EQ(ReadCompoundStream(SmallStreamContainer(content, 1).left(1024), u"Workbook"), std::nullopt);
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

QByteArray NumbersText(qsizetype size)
{
    QByteArray data;
    for (qint64 line = 0; data.size() < size; ++line)
        data += QByteArray::number(line * 7919 % 10007) + ' ';
    data.truncate(size);
    return data;
}

TEST(Compression, AStreamInPiecesInflatesAsAWhole)
{
    const QByteArray data = NumbersText(200'000);
    const QByteArray stream = Compress(data);
    for (const BlockTaking taking : {BlockTaking::Inline, BlockTaking::Beside}) {
        SCOPED_TRACE(static_cast<int>(taking));
        const auto inflate = [&](QByteArrayView packed, qsizetype pieceSize, quint64 size) {
            QByteArray out;
            PieceInflater inflater(
                size, [&](QByteArrayView block) { out += block; }, taking);
            for (qsizetype start = 0; start < packed.size(); start += pieceSize)
                inflater.Add(packed.sliced(start, std::min(pieceSize, packed.size() - start)));
            inflater.Finish();
            return out;
        };
        for (const qsizetype pieceSize : {1, 7, 4096, 1 << 20})
            EXPECT_TRUE(inflate(stream, pieceSize, data.size()) == data) << pieceSize;
        EXPECT_TRUE(inflate(stream + "after the end", 5, data.size()) == data);
        EXPECT_THROW(inflate(stream.chopped(1), 7, data.size()), FileError);
        EXPECT_THROW(inflate(stream, 7, data.size() - 1), FileError);
        EXPECT_THROW(inflate(stream, 7, data.size() + 1), FileError);
    }
}

// Written in pieces that cut across its blocks, data packs to the very stream that the block compressor makes of it
// whole, holding only what it packed; a write past the bound is refused and nothing after it is taken.
TEST(Compression, DataPackedAsItIsWrittenMakesTheStreamOfTheWhole)
{
    constexpr qsizetype kBlock = 256 * 1024;
    QByteArray data = NumbersText(3 * kBlock + 1000);
    QBuffer whole(&data);
    whole.open(QIODevice::ReadOnly);
    QByteArray expected;
    BlockCompressor().Compress(whole, expected);

    PackingDevice packing;
    for (qsizetype start = 0, piece = 1; start < data.size(); start += piece, piece = piece * 3 + 1)
        ASSERT_EQ(packing.write(data.sliced(start, std::min(piece, data.size() - start))),
                  std::min(piece, data.size() - start));
    EXPECT_EQ(packing.Finish(), expected.size());
    QByteArray stream;
    packing.Write([&stream](QByteArrayView piece) { stream += piece; });
    EXPECT_TRUE(stream == expected);
    EXPECT_EQ(packing.DataSize(), static_cast<std::uint64_t>(data.size()));
    EXPECT_EQ(packing.DataChecksum(), Crc32(data));
    EXPECT_TRUE(Decompress(stream, data.size()) == data);

    PackingDevice bounded(10);
    EXPECT_EQ(bounded.write("0123456789"), 10);
    EXPECT_EQ(bounded.write("a"), -1);
    EXPECT_TRUE(bounded.Overflowed());
    bounded.Finish();
    QByteArray packed;
    bounded.Write([&packed](QByteArrayView piece) { packed += piece; });
    EXPECT_EQ(Decompress(packed, 10), "0123456789");

    PackingDevice empty;
    empty.Finish();
    QByteArray nothing;
    empty.Write([&nothing](QByteArrayView piece) { nothing += piece; });
    EXPECT_EQ(Decompress(nothing, 0), "");
}

// A part packed as it was written goes into the archive as it stands, among entries that the archive packs itself, and
// reads back whole, its CRC checked; so does an empty one.
TEST_F(Zip, ContentDeflatedAsItWasMadeGoesInAsItStands)
{
    const QByteArray document = NumbersText(3 * 256 * 1024 + 999);
    const auto deflated = [](QByteArrayView data) {
        PackingDevice packing(std::numeric_limits<std::uint64_t>::max(), CompressionLevel::Default);
        for (qsizetype start = 0; start < data.size(); start += 70'001)
            packing.write(data.sliced(start, std::min<qsizetype>(70'001, data.size() - start)).toByteArray());
        packing.Finish();
        return packing.TakeDeflated();
    };
    DeflatedContent content = deflated(document);
    EXPECT_EQ(content.unpacked.size, static_cast<std::uint64_t>(document.size()));
    const qsizetype packedSize =
        std::accumulate(content.blocks.begin(), content.blocks.end(), qsizetype{0},
                        [](qsizetype sum, const QByteArray& block) { return sum + block.size(); });

    ZipWriter writer;
    writer.Add(u"before.xml"_s, "<a/>");
    writer.AddDeflated(u"sheet.xml"_s, std::move(content));
    writer.AddDeflated(u"empty.xml"_s, deflated({}));
    writer.Add(u"after.xml"_s, "<b/>");
    writer.SaveAndClear(HomePath(u"book.zip"_s));

    const QByteArray archive = ReadFile(HomePath(u"book.zip"_s));
    const ZipReader reader = ZipReader::FromBytes(archive);
    EXPECT_EQ(reader.Names(), (QStringList{u"before.xml"_s, u"sheet.xml"_s, u"empty.xml"_s, u"after.xml"_s}));
    EXPECT_TRUE(reader.Read(u"sheet.xml") == document);
    EXPECT_EQ(reader.Read(u"empty.xml"), "");
    EXPECT_EQ(reader.Read(u"after.xml"), "<b/>");
    // Not packed a second time: the archive is the deflated blocks and little more.
    EXPECT_LT(archive.size(), packedSize + 1000);
}

// Damage that the packed blocks carry shows when the entry is read, as in any archive.
TEST_F(Zip, DeflatedContentThatDoesNotMatchItsChecksumIsRefusedWhenRead)
{
    PackingDevice packing(std::numeric_limits<std::uint64_t>::max(), CompressionLevel::Default);
    packing.write(NumbersText(5000));
    packing.Finish();
    DeflatedContent content = packing.TakeDeflated();
    content.unpacked.crc ^= 1;
    ZipWriter writer;
    writer.AddDeflated(u"sheet.xml"_s, std::move(content));
    EXPECT_THROW(ZipReader::FromBytes(writer.ToBytes()).Read(u"sheet.xml"), FileError);
}

int ThreadCount()
{
    return static_cast<int>(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

/// The threads once those that have been joined are gone: the system may list a joined thread for a moment after
/// the join returns.
int ThreadCountSettled(int expected)
{
    constexpr auto kSettling = std::chrono::seconds(1);
    const auto until = std::chrono::steady_clock::now() + kSettling;
    int count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

// A sink that takes its blocks beside the inflating fails as one that takes them inline: its own failure first, when
// it comes on a block before the damage, and then nothing more is taken.
TEST(Compression, ASinkBesideTheInflatingFailsAsInline)
{
    struct SinkFailure
    {};
    constexpr qsizetype kBlock = 256 * 1024;
    // Eleven and a half blocks of output.
    const QByteArray data = NumbersText(11 * kBlock + kBlock / 2);
    const QByteArray sound = Compress(data);
    QByteArray lateDamage = sound;
    lateDamage[lateDamage.size() - 100] = static_cast<char>(lateDamage[lateDamage.size() - 100] ^ 0x55);
    const QByteArray cutShort = sound.first(sound.size() / 2);
    const qsizetype whole = data.size();
    const qsizetype lessThanHeld = 4 * kBlock + kBlock / 2;
    struct Case
    {
        const char* name;
        const QByteArray& stream;
        qsizetype statedSize;
        int failingBlock;
        const char* thrown;
        int blocks; // handed to the sink; -1 for any number
    };
    const Case cases[] = {
        {"sound", sound, whole, -1, "nothing", 12},
        {"the sink fails", sound, whole, 3, "sink", 4},
        {"on the last block", sound, whole, 11, "sink", 12},
        {"before the damage", lateDamage, whole, 3, "sink", 4},
        {"damaged", lateDamage, whole, -1, "damage", -1},
        // Half the stream holds more than five blocks.
        {"cut short", cutShort, whole, -1, "damage", -1},
        {"before it is cut", cutShort, whole, 3, "sink", 4},
        // The fifth block goes beyond the size.
        {"holding more than it says", sound, lessThanHeld, -1, "damage", 4},
        {"before it holds too much", sound, lessThanHeld, 3, "sink", 4},
    };
    const int threadsBefore = ThreadCount();
    for (const Case& test : cases) {
        for (const BlockTaking taking : {BlockTaking::Inline, BlockTaking::Beside}) {
            SCOPED_TRACE(std::string(test.name) + (taking == BlockTaking::Beside ? ", beside" : ", inline"));
            int blocks = 0;
            QByteArray taken;
            const char* thrown = "nothing";
            try {
                const auto take = [&](QByteArrayView block) {
                    if (blocks++ == test.failingBlock)
                        throw SinkFailure();
                    taken += block;
                };
                Decompress(test.stream, test.statedSize, take, taking);
            } catch (const SinkFailure&) {
                thrown = "sink";
            } catch (const FileError&) {
                thrown = "damage";
            }
            EXPECT_STREQ(thrown, test.thrown);
            if (test.blocks >= 0) {
                EXPECT_EQ(blocks, test.blocks);
            }
            if (std::string_view(test.thrown) == "nothing") {
                EXPECT_TRUE(taken == data);
            }
            EXPECT_EQ(ThreadCountSettled(threadsBefore), threadsBefore);
        }
    }
}

TEST_F(Zip, BlocksKeptOnDiskPackAsInMemoryAndAreNotTrustedWhenTheirFileChanges)
{
    // Five blocks and a rest, of text that packs, so that a block's packed bytes can be damaged in place.
    QByteArray data;
    for (int line = 0; data.size() < 1'400'000; ++line)
        data += QByteArray::number(line * 7919 % 100'003) + ' ';
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    const auto inMemory = [&] {
        QByteArray stream;
        BlockCompressor().Compress(device, stream);
        return stream;
    };
    BlockCompressor kept(KeptBlocks::OnDisk);
    const auto onDisk = [&] {
        QByteArray stream;
        kept.Compress(device, stream);
        return stream;
    };
    // The file may have no name: it is reached through the descriptor that the compressor holds.
    const auto keptFiles = [] {
        QStringList files;
        for (const QFileInfo& descriptor :
             QDir(u"/proc/self/fd"_s).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (descriptor.symLinkTarget().startsWith(WorkingFolder()))
                files << descriptor.filePath();
        }
        return files;
    };
    const auto damageKeptFile = [&](qint64 at) {
        const QStringList files = keptFiles();
        ASSERT_EQ(files.size(), 1);
        QFile file(files.front());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (at < 0) {
            file.resize(file.size() / 2);
            return;
        }
        file.seek(at);
        file.write("garbage");
    };

    const QByteArray first = onDisk();
    EXPECT_TRUE(first == inMemory());
    EXPECT_TRUE(Decompress(first, data.size()) == data);

    data[300'000] = '#'; // the second block changes
    EXPECT_TRUE(onDisk() == inMemory());

    for (const qint64 at : {100, 200'000, -1}) {
        damageKeptFile(at);
        EXPECT_TRUE(onDisk() == inMemory()) << at;
    }

    // Between the packing and the writing, the blocks are packed from the data again.
    const qsizetype size = kept.Pack(device);
    damageKeptFile(50'000);
    QByteArray stream;
    kept.Write(device, [&stream](QByteArrayView piece) { stream += piece; });
    EXPECT_EQ(stream.size(), size);
    EXPECT_TRUE(stream == inMemory());

    kept.Clear();
    EXPECT_TRUE(keptFiles().isEmpty());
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

// Blocks are enciphered one by one, so a large span, which is shared out among threads, comes out as its pieces do
// alone; one that is not whole blocks is refused before any of it changes.
TEST(Digests, ALargeSpanIsEncipheredBlockByBlock)
{
    const Blowfish cipher(QByteArrayView("a key of sixteen"));
    QByteArray large(5 * 1024 * 1024 + 3 * Blowfish::kBlockSize, Qt::Uninitialized);
    for (qsizetype index = 0; index < large.size(); ++index)
        large[index] = static_cast<char>(index * 7 / 3);
    const QByteArray plain = large;
    cipher.Encrypt(large);

    // Pieces too small to be shared out, enciphered one after the other.
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray inPieces = plain;
    for (qsizetype offset = 0; offset < inPieces.size(); offset += kPiece)
        cipher.Encrypt(std::span(inPieces).subspan(offset, std::min(kPiece, inPieces.size() - offset)));
    EXPECT_TRUE(large == inPieces);
    cipher.Decrypt(large);
    EXPECT_EQ(large, plain);

    QByteArray ragged = plain.first(plain.size() - 1);
    EXPECT_THROW(cipher.Decrypt(ragged), Error);
    EXPECT_EQ(ragged, plain.first(plain.size() - 1));
}

} // namespace
} // namespace kovalt
