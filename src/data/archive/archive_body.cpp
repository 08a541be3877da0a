#include "data/archive/archive_body.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "platform/strings.h"

#include <QBuffer>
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

struct Entry
{
    quint64 size = 0;
    quint32 checksum = 0;
    QByteArrayView stream;
};

Entry ReadLastEntry(Reader reader)
{
    if (reader.Take(kSignature.size()) != kSignature || reader.Read<quint32>() != kVersion)
        ThrowUnreadable();
    const auto count = reader.Read<quint32>();
    if (count == 0)
        ThrowUnreadable();

    Entry entry;
    for (quint32 index = 0; index < count; ++index) {
        reader.Take(reader.Read<quint16>());
        entry.size = reader.Read<quint64>();
        entry.checksum = reader.Read<quint32>();
        entry.stream = reader.Take(reader.Read<quint64>());
    }
    return entry;
}

// Our databases pack to between a third and a twenty-fourth of their size (the emptiest are new files), templates to a
// sixth. Far beyond that, up to deflate's best of 1032 to 1, lie only files made to fill a disk.
constexpr std::uint64_t kHighestPackingRatio = 200;

bool IsPlausible(const Entry& entry)
{
    return entry.size <= kLargestEntry &&
           entry.size / kHighestPackingRatio <= static_cast<std::uint64_t>(entry.stream.size());
}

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
    AppendBody(body, entryName, device, key, compressor);
    return body;
}

void AppendBody(QByteArray& file, QStringView entryName, QIODevice& content, QByteArrayView key,
                BlockCompressor& compressor)
{
    if (key.isEmpty())
        throw Error(u"文件的密钥设置无效。"_s);

    const QByteArray name = entryName.toUtf8();
    quint32 checksum = 0;
    ReadBlocks(content, [&checksum](QByteArrayView block) { checksum = Crc32(block, checksum); });

    const qsizetype bodyStart = file.size();
    file += kSignature;
    Append<quint32>(file, kVersion);
    Append<quint32>(file, 1);
    Append(file, static_cast<quint16>(name.size()));
    file += name;
    Append(file, static_cast<quint64>(content.size()));
    Append(file, checksum);
    Append<quint64>(file, 0); // the packed size, once it is known

    const qsizetype streamStart = file.size();
    compressor.Compress(content, file);
    qToLittleEndian<quint64>(file.size() - streamStart, file.data() + streamStart - sizeof(quint64));

    const qsizetype size = file.size() - bodyStart;
    const qsizetype blocks = (size + Blowfish::kBlockSize - 1) / Blowfish::kBlockSize;
    file.append(std::max(blocks * Blowfish::kBlockSize, kSmallestBody) - size, '\0');
    Blowfish(key).Encrypt(std::span(file).subspan(bodyStart));
}

QByteArray UnpackBody(QByteArray body, QByteArrayView key, std::uint64_t largest)
{
    QByteArray content;
    UnpackBody(
        std::move(body), key, [&content](QByteArrayView block) { content += block; }, largest);
    return content;
}

void UnpackBody(QByteArray body, QByteArrayView key, const BlockSink& take, std::uint64_t largest)
{
    if (key.isEmpty() || body.size() % Blowfish::kBlockSize != 0)
        ThrowUnreadable();
    Blowfish(key).Decrypt(body);

    const Entry entry = ReadLastEntry(Reader(body));
    if (entry.size == 0)
        throw FileError(u"文件中没有数据！"_s);
    if (!IsPlausible(entry))
        ThrowDamagedEntry();
    if (entry.size > largest)
        throw EntryTooLarge(u"数据解压错误！"_s);

    quint32 checksum = 0;
    try {
        Decompress(entry.stream, entry.size, [&](QByteArrayView block) {
            checksum = Crc32(block, checksum);
            take(block);
        });
    } catch (const FileError&) {
        ThrowDamagedEntry();
    }
    if (checksum != entry.checksum)
        ThrowDamagedEntry();
}

bool FileHolds(const QString& path, QByteArrayView header, QByteArrayView content, QByteArrayView key)
{
    ViewDevice device(content);
    return FileHolds(path, header, device, key);
}

bool FileHolds(const QString& path, QByteArrayView header, QIODevice& content, QByteArrayView key)
{
    try {
        QByteArray bytes = ReadFile(path);
        if (!bytes.startsWith(header))
            return false;
        bytes.remove(0, header.size());
        bool same = content.seek(0);
        UnpackBody(std::move(bytes), key, [&](QByteArrayView block) { same &= content.read(block.size()) == block; });
        return same && content.atEnd();
    } catch (const FileError&) {
        return false;
    }
}

} // namespace kovalt
