#include "data/archive/archive_fixture.h"

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/archive/stream_archivers.h"
#include "foundation/files/file_names.h"
#include "platform/compression.h"
#include "platform/digests.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

constexpr quint64 kMegabyte = 1 << 20;
constexpr quint64 kGigabyte = quint64{1} << 30;

template <typename Number>
void Append(QByteArray& bytes, Number value)
{
    char buffer[sizeof(Number)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof buffer);
}

// A body as docs/file-formats.md lays it out, whatever it claims.
QByteArray CraftBody(quint64 claimedSize, quint32 checksum, QByteArrayView stream, ArchiveKey key)
{
    const QByteArray name = kDatabaseEntryName.toUtf8();
    QByteArray body = "KVAR";
    Append<quint32>(body, 1);
    Append<quint32>(body, 1);
    Append(body, static_cast<quint16>(name.size()));
    body += name;
    Append(body, claimedSize);
    Append(body, checksum);
    Append(body, static_cast<quint64>(stream.size()));
    body += stream;
    body.append((Blowfish::kBlockSize - body.size() % Blowfish::kBlockSize) % Blowfish::kBlockSize, '\0');
    Blowfish(DefaultArchiveKey(key)).Encrypt(body);
    return body;
}

// Zeros, without holding them.
class Zeros : public QIODevice
{
public:
    explicit Zeros(qint64 size)
        : m_size(size)
    {
        open(ReadOnly);
    }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 count) override
    {
        count = std::min(count, m_size - pos());
        std::fill_n(data, count, '\0');
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_size;
};

struct Stream
{
    QByteArray packed;
    quint64 size = 0;
    quint32 checksum = 0;
};

// A gigabyte of zeros in a megabyte: the real thing.
const Stream& Bomb()
{
    static const Stream bomb = [] {
        Stream made{.size = kGigabyte};
        Zeros zeros(static_cast<qint64>(kGigabyte));
        ReadBlocks(zeros, [&](QByteArrayView block) { made.checksum = Crc32(block, made.checksum); });
        BlockCompressor().Compress(zeros, made.packed);
        return made;
    }();
    return bomb;
}

// A megabyte that packs to a megabyte.
const Stream& Noise()
{
    static const Stream noise = [] {
        QByteArray bytes(static_cast<qsizetype>(kMegabyte), Qt::Uninitialized);
        quint32 state = 1;
        for (char& byte : bytes)
            byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
        return Stream{Compress(bytes), kMegabyte, Crc32(bytes)};
    }();
    return noise;
}

enum class Kind { Project, Library, Template };

struct Forgery
{
    const char* what;
    const Stream& (*stream)();
    quint64 claimedSize = 0; // 0 for the true size
    // Plausible for its packed size, but more than a template may hold.
    bool tooLargeForTemplates = false;
};

const Forgery kForgeries[] = {
    {"a megabyte that claims a gigabyte", &Noise, kGigabyte},
    {"a gigabyte of zeros packed into a megabyte", &Bomb},
    {"the same, claiming what its packed size could hold", &Bomb, 4 * kMegabyte},
    {"the same, claiming more than a template may hold", &Bomb, 150 * kMegabyte, true},
};

class ForgedFile : public ArchiveFixture
{
protected:
    QString Craft(Kind kind, const Forgery& forgery) const
    {
        const Stream& stream = forgery.stream();
        const quint64 claimed = forgery.claimedSize > 0 ? forgery.claimedSize : stream.size;
        const bool isTemplate = kind == Kind::Template;
        QByteArray file =
            isTemplate ? QByteArray(kStreamHeaderSize, '\0') : ReadFile(MakeProject()).first(TKvFileHeader::kSize);
        file += CraftBody(claimed, stream.checksum, stream.packed, KeyOf(kind));
        return WriteHomeFile(isTemplate ? u"files/炸弹.zrt"_s : u"files/炸弹.zvp"_s, file);
    }

    static ArchiveKey KeyOf(Kind kind)
    {
        constexpr ArchiveKey kKeys[] = {ArchiveKey::Project, ArchiveKey::RationLib, ArchiveKey::ReportTemplate};
        return kKeys[static_cast<int>(kind)];
    }

    // True when it opened.
    static bool Open(Kind kind, const QString& path)
    {
        if (kind == Kind::Template) {
            TReportArchiver file;
            return file.SetFileName(path) && file.ExtractToStream().has_value();
        }
        TKvMDBArchiver file(KeyOf(kind));
        return file.SetFileName(path) && file.OpenFile();
    }

    static QStringList WorkingFiles() { return QDir(GetTempDirectory()).entryList(QDir::Files | QDir::Hidden); }
};

class InflateBound : public ForgedFile, public testing::WithParamInterface<Kind>
{};

TEST_P(InflateBound, ForgedSizeIsRefusedWithAMessageAndLeavesNothingBehind)
{
    for (const Forgery& forgery : kForgeries) {
        SCOPED_TRACE(forgery.what);
        const QString path = Craft(GetParam(), forgery);
        const QStringList working = WorkingFiles();
        const QStringList beside = FilesInFolder();
        const bool beyondTemplates = GetParam() == Kind::Template && forgery.tooLargeForTemplates;
        ExpectWarning((beyondTemplates ? u"文件中的数据解压后有150 MB，远大于此类文件，已拒绝读入。\n文件：%1"_s
                                       : u"数据解压错误！\n文件：%1"_s)
                          .arg(path));
        EXPECT_FALSE(Open(GetParam(), path));
        VerifyPrompts();
        EXPECT_EQ(WorkingFiles(), working);
        EXPECT_EQ(FilesInFolder(), beside);
    }
}

INSTANTIATE_TEST_SUITE_P(OfEachKind, InflateBound, testing::Values(Kind::Project, Kind::Library, Kind::Template));

TEST_F(ForgedFile, TemplateOfAMegabyteStillOpens)
{
    TReportArchiver file;
    ASSERT_TRUE(file.SetFileName(Craft(Kind::Template, {"a megabyte that packs to a megabyte", &Noise})));
    const std::optional<QByteArray> content = file.ExtractToStream();
    ASSERT_TRUE(content);
    EXPECT_EQ(Crc32(*content), Noise().checksum);
}

TEST(UnpackBody, RefusesWhatExceedsTheCallersBoundBeforeInflating)
{
    const Stream& noise = Noise();
    const QByteArray key = DefaultArchiveKey(ArchiveKey::Project);
    const QByteArray body = CraftBody(noise.size, noise.checksum, noise.packed, ArchiveKey::Project);
    bool inflated = false;
    const auto take = [&](QByteArrayView) { inflated = true; };
    EXPECT_THROW(UnpackBody(body, key, take, noise.size - 1), EntryTooLarge);
    EXPECT_FALSE(inflated);
    EXPECT_EQ(Crc32(UnpackBody(body, key, noise.size)), noise.checksum);
}

// No entry of ours holds more than kLargestEntry, but one of a kind that allows more, as a block of bills does, up to
// its own bound and at no better a ratio than it allows.
TEST(UnpackBody, AKindMayAllowMoreThanAnyOtherEntryHolds)
{
    constexpr quint64 kEntry = kGigabyte * 5 / 2;
    constexpr quint64 kBound = 3 * kGigabyte;
    constexpr quint64 kRatio = 50;
    EXPECT_TRUE(UnpacksWithin(kEntry, kEntry / 10, kBound, kRatio));
    EXPECT_TRUE(UnpacksWithin(kBound, kBound / kRatio, kBound, kRatio));
    EXPECT_FALSE(UnpacksWithin(kEntry, kEntry / 10, kLargestEntry, kRatio));
    EXPECT_FALSE(UnpacksWithin(kBound + 1, kBound / 10, kBound, kRatio));
    EXPECT_FALSE(UnpacksWithin(kEntry, kEntry / kRatio - 1, kBound, kRatio));
}

// A file is inflated as it is read. Damage deep inside it, or a file cut short, is the file's; a failure of the taker
// stays its own, even a FileError.
TEST(UnpackFile, InflatesAsItReadsAndTellsTheFilesDamageFromTheTakersFailure)
{
    const Stream& noise = Noise();
    const QByteArray key = DefaultArchiveKey(ArchiveKey::CommonData);
    const QByteArray content = Decompress(noise.packed, noise.size);
    const QByteArray header(100, 'h');
    const QByteArray file = header + PackBody(kStreamEntryName, content, key);
    const QString path = GetUniqueTempFileName();
    const auto unpack = [&](const QByteArray& bytes, const BlockSink& take) {
        WriteScratchFile(path, bytes);
        UnpackFile(path, header.size(), key, take, kLargestEntry, kHighestPackingRatio);
    };
    const auto failure = [&](const QByteArray& bytes, const BlockSink& take) {
        try {
            unpack(bytes, take);
        } catch (const FileError& error) {
            return error.Message();
        }
        return u"read"_s;
    };
    QByteArray taken;
    unpack(file, [&](QByteArrayView block) { taken += block; });
    EXPECT_TRUE(taken == content);

    const auto ignore = [](QByteArrayView) {};
    QByteArray deepDamage = file;
    deepDamage[700 * 1024] = static_cast<char>(deepDamage[700 * 1024] ^ 1);
    EXPECT_EQ(failure(deepDamage, ignore), u"数据解压错误！"_s);
    EXPECT_EQ(failure(file.chopped(8 * 1024), ignore), u"读取文件出错！"_s);
    EXPECT_EQ(failure(header.first(50), ignore), u"读取文件出错！"_s);
    EXPECT_EQ(failure(file, [](QByteArrayView) { throw FileError(u"taker"_s); }), u"taker"_s);
    QFile::remove(path);
}

// The file is read back piece by piece; damage anywhere, also beyond the first piece, makes it differ.
TEST(FileHolds, TheExactContentAndNothingElse)
{
    const Stream& noise = Noise();
    const QByteArray key = DefaultArchiveKey(ArchiveKey::Project);
    const QByteArray content = Decompress(noise.packed, noise.size);
    const QByteArray header = "header";
    const QByteArray file = header + PackBody(kDatabaseEntryName, content, key);
    const QString path = GetUniqueTempFileName();
    const auto holds = [&](const QByteArray& bytes, const QByteArray& expected) {
        WriteScratchFile(path, bytes);
        return FileHolds(path, header, expected, key);
    };
    QByteArray deepDamage = file;
    deepDamage[700 * 1024] = static_cast<char>(deepDamage[700 * 1024] ^ 1);
    QByteArray otherEnd = content;
    otherEnd.back() = static_cast<char>(otherEnd.back() ^ 1);

    EXPECT_TRUE(holds(file, content));
    EXPECT_FALSE(holds(deepDamage, content));
    EXPECT_FALSE(holds(file.chopped(8), content));
    EXPECT_FALSE(holds(file, otherEnd));
    EXPECT_FALSE(holds(file, content.chopped(1)));
    EXPECT_FALSE(holds("other!" + file.sliced(header.size()), content));
    EXPECT_FALSE(FileHolds(path + u"-missing"_s, header, content, key));
    QFile::remove(path);
}

} // namespace
} // namespace kovalt
