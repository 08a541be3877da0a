#include "data/archive/archive_body.h"

#include "platform/compression.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/strings.h"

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

} // namespace

QByteArray PackBody(QStringView entryName, QByteArrayView content, QByteArrayView key)
{
    BlockCompressor compressor;
    return PackBody(entryName, content, key, compressor);
}

QByteArray PackBody(QStringView entryName, QByteArrayView content, QByteArrayView key, BlockCompressor& compressor)
{
    if (key.isEmpty())
        throw Error(u"文件的密钥设置无效。"_s);

    const QByteArray name = entryName.toUtf8();
    const QByteArray stream = compressor.Compress(content);
    QByteArray body = kSignature.toByteArray();
    Append<quint32>(body, kVersion);
    Append<quint32>(body, 1);
    Append(body, static_cast<quint16>(name.size()));
    body += name;
    Append(body, static_cast<quint64>(content.size()));
    Append<quint32>(body, Crc32(content));
    Append(body, static_cast<quint64>(stream.size()));
    body += stream;

    const qsizetype blocks = (body.size() + Blowfish::kBlockSize - 1) / Blowfish::kBlockSize;
    body.append(std::max(blocks * Blowfish::kBlockSize, kSmallestBody) - body.size(), '\0');
    Blowfish(key).Encrypt(body);
    return body;
}

QByteArray UnpackBody(QByteArray body, QByteArrayView key)
{
    if (key.isEmpty() || body.size() % Blowfish::kBlockSize != 0)
        ThrowUnreadable();
    Blowfish(key).Decrypt(body);

    const Entry entry = ReadLastEntry(Reader(body));
    if (entry.size == 0)
        throw FileError(u"文件中没有数据！"_s);

    QByteArray content;
    try {
        content = Decompress(entry.stream, entry.size);
    } catch (const FileError&) {
        ThrowDamagedEntry();
    }
    if (Crc32(content) != entry.checksum)
        ThrowDamagedEntry();
    return content;
}

bool FileHolds(const QString& path, QByteArrayView header, QByteArrayView content, QByteArrayView key)
{
    try {
        QByteArray bytes = ReadFile(path);
        if (!bytes.startsWith(header))
            return false;
        bytes.remove(0, header.size());
        return UnpackBody(std::move(bytes), key) == content;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace kovalt
