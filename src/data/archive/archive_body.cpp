#include "data/archive/archive_body.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "platform/strings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace kovalt {

namespace {

constexpr QByteArrayView kSignature = "KVAR";
constexpr quint32 kVersion = 1;
constexpr qsizetype kSmallestBody = 1024;

[[noreturn]] void ThrowUnreadable()
{
    throw FileError(u"读取文件出错！"_s);
}

[[noreturn]] void ThrowDamagedEntry()
{
    throw FileError(u"数据解压错误！"_s);
}

template <typename Number>
void Append(QByteArray& bytes, Number value)
{
    char buffer[sizeof(Number)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof buffer);
}

// Hands out the body piece by piece, and never more than there is.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_rest(bytes)
    {
    }

    QByteArrayView Take(quint64 count)
    {
        if (count > static_cast<quint64>(m_rest.size()))
            ThrowUnreadable();
        const QByteArrayView taken = m_rest.first(static_cast<qsizetype>(count));
        m_rest = m_rest.sliced(taken.size());
        return taken;
    }

    template <typename Number>
    Number Read()
    {
        return qFromLittleEndian<Number>(Take(sizeof(Number)).data());
    }

private:
    QByteArrayView m_rest;
};

struct EntryHead
{
    quint64 size = 0;
    quint32 checksum = 0;
    quint64 packedSize = 0;
};

struct Entry
{
    EntryHead head;
    QByteArrayView stream;
};

template <typename Source>
quint32 ReadEntryCount(Source& source)
{
    if (source.Take(kSignature.size()) != kSignature || source.template Read<quint32>() != kVersion)
        ThrowUnreadable();
    const auto count = source.template Read<quint32>();
    if (count == 0)
        ThrowUnreadable();
    return count;
}

template <typename Source>
EntryHead ReadEntryHead(Source& source)
{
    source.Take(source.template Read<quint16>()); // the name
    EntryHead head;
    head.size = source.template Read<quint64>();
    head.checksum = source.template Read<quint32>();
    head.packedSize = source.template Read<quint64>();
    return head;
}

Entry ReadLastEntry(Reader reader)
{
    Entry entry;
    for (quint32 index = 0, count = ReadEntryCount(reader); index < count; ++index) {
        entry.head = ReadEntryHead(reader);
        entry.stream = reader.Take(entry.head.packedSize);
    }
    return entry;
}

// Refuses an entry that looks wrong before anything is inflated.
void RequireSoundEntry(const EntryHead& head, std::uint64_t largest, std::uint64_t highestRatio = kHighestPackingRatio)
{
    if (head.size == 0)
        throw FileError(u"文件中没有数据！"_s);
    const bool packedTooWell = head.size > kLargestAtAnyRatio && head.size / highestRatio > head.packedSize;
    if (head.size > kLargestEntry || packedTooWell)
        ThrowDamagedEntry();
    constexpr std::uint64_t kMegabyte = 1 << 20;
    if (head.size > largest) {
        throw EntryTooLarge(
            u"文件中的数据解压后有%1 MB，远大于此类文件，已拒绝读入。"_s.arg(QString::number(head.size / kMegabyte)));
    }
}

// Reads a body from its file and deciphers it piece by piece, so that it is never in memory as a whole. It hands out
// no more than the file holds.
class BodyStream
{
public:
    BodyStream(QIODevice& file, QByteArrayView key)
        : m_file(file)
        , m_cipher(key)
        , m_rest(file.size() - file.pos())
    {
        if (m_rest % Blowfish::kBlockSize != 0)
            ThrowUnreadable();
    }

    QByteArrayView Take(quint64 count)
    {
        while (Ready() < count)
            ReadPiece();
        const QByteArrayView taken = QByteArrayView(m_piece).sliced(m_used, static_cast<qsizetype>(count));
        m_used += taken.size();
        return taken;
    }

    template <typename Number>
    Number Read()
    {
        return qFromLittleEndian<Number>(Take(sizeof(Number)).data());
    }

    void Pass(quint64 count, const BlockSink& take)
    {
        while (count > 0) {
            if (Ready() == 0)
                ReadPiece();
            const quint64 part = std::min(count, Ready());
            take(Take(part));
            count -= part;
        }
    }

private:
    static constexpr qint64 kPieceSize = 256 * 1024;

    quint64 Ready() const { return static_cast<quint64>(m_piece.size() - m_used); }

    void ReadPiece()
    {
        if (m_rest == 0)
            ThrowUnreadable();
        const qint64 size = std::min(kPieceSize, m_rest);
        QByteArray piece = m_piece.sliced(m_used);
        const qsizetype start = piece.size();
        piece.resize(start + size);
        if (m_file.read(piece.data() + start, size) != size)
            ThrowUnreadable();
        m_cipher.Decrypt(std::span(piece).subspan(start));
        m_rest -= size;
        m_piece = std::move(piece);
        m_used = 0;
    }

    QIODevice& m_file;
    Blowfish m_cipher;
    qint64 m_rest;
    QByteArray m_piece;
    qsizetype m_used = 0;
};

// Reads bytes that outlive it, without a copy.
class ViewDevice : public QBuffer
{
public:
    explicit ViewDevice(QByteArrayView bytes)
    {
        setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
        open(ReadOnly);
    }
};

} // namespace

QByteArray PackBody(QStringView entryName, QByteArrayView content, QByteArrayView key)
{
    BlockCompressor compressor;
    ViewDevice device(content);
    QByteArray body;
    PackedBody(entryName, device, key, compressor).Write([&body](QByteArrayView piece) { body += piece; });
    return body;
}

PackedBody::PackedBody(QStringView entryName, QIODevice& content, QByteArrayView key, BlockCompressor& compressor)
    : m_key(key.toByteArray())
    , m_content(content)
    , m_compressor(compressor)
{
    if (key.isEmpty())
        throw Error(u"文件的密钥设置无效。"_s);

    const QByteArray name = entryName.toUtf8();
    quint32 checksum = 0;
    ReadBlocks(content, [&checksum](QByteArrayView block) { checksum = Crc32(block, checksum); });
    const qsizetype streamSize = compressor.Pack(content);

    m_head += kSignature;
    Append<quint32>(m_head, kVersion);
    Append<quint32>(m_head, 1);
    Append(m_head, static_cast<quint16>(name.size()));
    m_head += name;
    Append(m_head, static_cast<quint64>(content.size()));
    Append(m_head, checksum);
    Append(m_head, static_cast<quint64>(streamSize));
    m_size = m_head.size() + streamSize;
}

void PackedBody::Write(const BlockSink& write) const
{
    // Four shares of the cipher's threads, and whole cipher blocks.
    constexpr qsizetype kPieceSize = 4 << 20;
    static_assert(kPieceSize % Blowfish::kBlockSize == 0);
    const Blowfish cipher(m_key);
    const qsizetype blocks = (m_size + Blowfish::kBlockSize - 1) / Blowfish::kBlockSize;
    const qsizetype paddedSize = std::max(blocks * Blowfish::kBlockSize, kSmallestBody);
    QByteArray piece;
    piece.reserve(std::min(kPieceSize, paddedSize));
    const auto flush = [&] {
        cipher.Encrypt(std::span(piece));
        write(piece);
        piece.resize(0);
    };
    const auto add = [&](QByteArrayView bytes) {
        while (!bytes.isEmpty()) {
            const qsizetype part = std::min(bytes.size(), kPieceSize - piece.size());
            piece += bytes.first(part);
            bytes = bytes.sliced(part);
            if (piece.size() == kPieceSize)
                flush();
        }
    };

    add(m_head);
    m_compressor.Write(m_content, add);
    piece.append(paddedSize - m_size, '\0');
    if (!piece.isEmpty())
        flush();
}

QByteArray UnpackBody(QByteArray body, QByteArrayView key, std::uint64_t largest, std::uint64_t highestRatio)
{
    QByteArray content;
    UnpackBody(
        std::move(body), key, [&content](QByteArrayView block) { content += block; }, largest, highestRatio);
    return content;
}

namespace {

Entry DecipheredLastEntry(QByteArray& body, QByteArrayView key)
{
    if (key.isEmpty() || body.size() % Blowfish::kBlockSize != 0)
        ThrowUnreadable();
    Blowfish(key).Decrypt(body);
    return ReadLastEntry(Reader(body));
}

} // namespace

void UnpackBody(QByteArray body, QByteArrayView key, const BlockSink& take, std::uint64_t largest,
                std::uint64_t highestRatio)
{
    const Entry entry = DecipheredLastEntry(body, key);
    RequireSoundEntry(entry.head, largest, highestRatio);

    quint32 checksum = 0;
    try {
        const auto checkAndTake = [&](QByteArrayView block) {
            checksum = Crc32(block, checksum);
            take(block);
        };
        Decompress(entry.stream, entry.head.size, checkAndTake, BlockTaking::Beside);
    } catch (const FileError&) {
        ThrowDamagedEntry();
    }
    if (checksum != entry.head.checksum)
        ThrowDamagedEntry();
}

bool UnpacksWithin(QByteArray body, QByteArrayView key, std::uint64_t largest, std::uint64_t highestRatio)
{
    try {
        RequireSoundEntry(DecipheredLastEntry(body, key).head, largest, highestRatio);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

QString NamingFile(const QString& complaint, const QString& path)
{
    return u"%1\n文件：%2"_s.arg(complaint, QDir::toNativeSeparators(path));
}

bool FileHolds(const QString& path, QByteArrayView header, QByteArrayView content, QByteArrayView key)
{
    ViewDevice device(content);
    return FileHolds(path, header, device, key);
}

bool FileHolds(const QString& path, QByteArrayView header, QIODevice& content, QByteArrayView key)
{
    try {
        QFile file(path);
        if (key.isEmpty() || !file.open(QIODevice::ReadOnly) || file.read(header.size()) != header)
            return false;
        BodyStream body(file, key);
        EntryHead head;
        for (quint32 index = 0, count = ReadEntryCount(body); index < count; ++index) {
            if (index > 0)
                body.Pass(head.packedSize, [](QByteArrayView) {});
            head = ReadEntryHead(body);
        }
        RequireSoundEntry(head, kLargestEntry);

        bool same = content.seek(0);
        quint32 checksum = 0;
        PieceInflater inflater(head.size, [&](QByteArrayView block) {
            checksum = Crc32(block, checksum);
            same = same && content.read(block.size()) == block;
        });
        body.Pass(head.packedSize, [&](QByteArrayView piece) { inflater.Add(piece); });
        inflater.Finish();
        return same && checksum == head.checksum && content.atEnd();
    } catch (const FileError&) {
        return false;
    }
}

} // namespace kovalt
