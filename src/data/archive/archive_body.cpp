#include "data/archive/archive_body.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "platform/strings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <exception>
#include <functional>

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
    if (head.size > std::max(largest, kLargestEntry) || packedTooWell)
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
    , m_writeStream([&content, &compressor](const BlockSink& write) { compressor.Write(content, write); })
{
    if (key.isEmpty())
        throw Error(u"文件的密钥设置无效。"_s);
    quint32 checksum = 0;
    ReadBlocks(content, [&checksum](QByteArrayView block) { checksum = Crc32(block, checksum); });
    MakeHead(entryName, static_cast<std::uint64_t>(content.size()), checksum, compressor.Pack(content));
}

PackedBody::PackedBody(QStringView entryName, const PackingDevice& packed, QByteArrayView key)
    : m_key(key.toByteArray())
    , m_writeStream([&packed](const BlockSink& write) { packed.Write(write); })
{
    if (key.isEmpty())
        throw Error(u"文件的密钥设置无效。"_s);
    qsizetype streamSize = 0;
    packed.Write([&streamSize](QByteArrayView piece) { streamSize += piece.size(); });
    MakeHead(entryName, packed.DataSize(), packed.DataChecksum(), streamSize);
}

void PackedBody::MakeHead(QStringView entryName, std::uint64_t contentSize, quint32 checksum, qsizetype streamSize)
{
    const QByteArray name = entryName.toUtf8();
    m_head += kSignature;
    Append<quint32>(m_head, kVersion);
    Append<quint32>(m_head, 1);
    Append(m_head, static_cast<quint16>(name.size()));
    m_head += name;
    Append(m_head, static_cast<quint64>(contentSize));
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
    m_writeStream(add);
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

namespace {

// The head of the last entry of the body that the stream stands at the start of, with the stream at that entry's
// packed data.
EntryHead ReadLastEntryHead(BodyStream& body)
{
    EntryHead head;
    for (quint32 index = 0, count = ReadEntryCount(body); index < count; ++index) {
        if (index > 0)
            body.Pass(head.packedSize, [](QByteArrayView) {});
        head = ReadEntryHead(body);
    }
    return head;
}

// Inflates the entry that the stream stands at as it is deciphered, and hands over its content. Damage to the packed
// stream, checksum included, comes out as a damaged entry, and the failure of `take` as it is.
void InflateEntry(BodyStream& body, const EntryHead& head, const BlockSink& take, BlockTaking taking)
{
    quint32 checksum = 0;
    std::exception_ptr takeFailure;
    PieceInflater inflater(
        head.size,
        [&](QByteArrayView block) {
            checksum = Crc32(block, checksum);
            try {
                take(block);
            } catch (...) {
                takeFailure = std::current_exception();
                throw;
            }
        },
        taking);
    // A file cut short is unreadable, as it is when the body is read whole.
    const auto inflating = [&](const auto& step) {
        try {
            step();
        } catch (const FileError&) {
            if (takeFailure)
                throw;
            ThrowDamagedEntry();
        }
    };
    body.Pass(head.packedSize, [&](QByteArrayView piece) { inflating([&] { inflater.Add(piece); }); });
    inflating([&] { inflater.Finish(); });
    if (checksum != head.checksum)
        ThrowDamagedEntry();
}

} // namespace

void UnpackFile(const QString& path, qint64 headerSize, QByteArrayView key, const BlockSink& take,
                std::uint64_t largest, std::uint64_t highestRatio)
{
    QFile file(path);
    if (key.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() < headerSize || !file.seek(headerSize))
        ThrowUnreadable();
    BodyStream body(file, key);
    const EntryHead head = ReadLastEntryHead(body);
    RequireSoundEntry(head, largest, highestRatio);
    RequirePlausibleSize(head.packedSize, head.size);
    InflateEntry(body, head, take, BlockTaking::Beside);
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

bool UnpacksWithin(std::uint64_t size, std::uint64_t packedSize, std::uint64_t largest, std::uint64_t highestRatio)
{
    try {
        RequireSoundEntry({.size = size, .packedSize = packedSize}, largest, highestRatio);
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

namespace {

// Whether the file has exactly this header and, behind it, an entry that `same` finds to be what was written, block by
// block, and whose checksum holds.
bool FileHoldsEntry(const QString& path, QByteArrayView header, QByteArrayView key, std::uint64_t largest,
                    const std::function<bool(const EntryHead& head)>& sameHead,
                    const std::function<bool(QByteArrayView block)>& sameBlock)
{
    try {
        QFile file(path);
        if (key.isEmpty() || !file.open(QIODevice::ReadOnly) || file.read(header.size()) != header)
            return false;
        BodyStream body(file, key);
        const EntryHead head = ReadLastEntryHead(body);
        RequireSoundEntry(head, largest);
        if (!sameHead(head))
            return false;
        bool same = true;
        InflateEntry(
            body, head, [&](QByteArrayView block) { same = same && sameBlock(block); }, BlockTaking::Inline);
        return same;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace

bool FileHolds(const QString& path, QByteArrayView header, QIODevice& content, QByteArrayView key)
{
    if (!content.seek(0))
        return false;
    return FileHoldsEntry(
               path, header, key, kLargestEntry, [](const EntryHead&) { return true; },
               [&](QByteArrayView block) { return content.read(block.size()) == block; }) &&
           content.atEnd();
}

bool FileHolds(const QString& path, QByteArrayView header, std::uint64_t size, quint32 checksum, QByteArrayView key,
               std::uint64_t largest)
{
    // The entry's own checksum is checked as it is inflated.
    return FileHoldsEntry(
        path, header, key, largest,
        [&](const EntryHead& head) { return head.size == size && head.checksum == checksum; },
        [](QByteArrayView) { return true; });
}

} // namespace kovalt
