#include "platform/compression.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QHashFunctions>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <new>

#include <zlib.h>

namespace kovalt {
namespace {

const Bytef* BytesOf(QByteArrayView data)
{
    return reinterpret_cast<const Bytef*>(data.data());
}

[[noreturn]] void ThrowDamaged()
{
    throw FileError(u"压缩数据已损坏。"_s);
}

// Bare deflate blocks that refer to nothing before them and end on a byte, so that they can be strung together.
QByteArray DeflateAlone(QByteArrayView data)
{
    constexpr int kMemoryLevel = 8;
    constexpr uLong kFlushAllowance = 16;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, deflateEnd);

    QByteArray packed(static_cast<qsizetype>(deflateBound(&stream, data.size()) + kFlushAllowance), Qt::Uninitialized);
    stream.next_in = const_cast<Bytef*>(BytesOf(data));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_out == 0)
        throw std::bad_alloc();
    return packed.first(static_cast<qsizetype>(stream.total_out));
}

} // namespace

QByteArray BlockCompressor::Compress(QByteArrayView data)
{
    constexpr qsizetype kBlockSize = 256 * 1024;
    const QByteArrayView zlibHeader("\x78\x01", 2);
    const QByteArrayView emptyFinalBlock("\x03\x00", 2);

    m_blocks.resize(static_cast<std::size_t>((data.size() + kBlockSize - 1) / kBlockSize));
    QByteArray stream = zlibHeader.toByteArray();
    uLong checksum = adler32(0, nullptr, 0);
    for (Block& block : m_blocks) {
        const QByteArrayView part = data.first(std::min(kBlockSize, data.size()));
        data = data.sliced(part.size());
        const std::size_t hash = qHash(part, QHashSeed::globalSeed());
        const auto adler = static_cast<std::uint32_t>(adler32_z(1, BytesOf(part), part.size()));
        if (block.size != part.size() || block.hash != hash || block.adler != adler)
            block = {part.size(), hash, adler, DeflateAlone(part)};
        stream += block.packed;
        checksum = adler32_combine(checksum, adler, part.size());
    }

    char trailer[sizeof(quint32)];
    qToBigEndian(static_cast<quint32>(checksum), trailer);
    return stream.append(emptyFinalBlock).append(trailer, sizeof trailer);
}

QByteArray Compress(QByteArrayView data, CompressionLevel level)
{
    uLongf size = compressBound(data.size());
    QByteArray stream(static_cast<qsizetype>(size), Qt::Uninitialized);
    auto* out = reinterpret_cast<Bytef*>(stream.data());
    if (compress2(out, &size, BytesOf(data), data.size(), static_cast<int>(level)) != Z_OK)
        throw std::bad_alloc();
    stream.truncate(static_cast<qsizetype>(size));
    stream.squeeze();
    return stream;
}

QByteArray Decompress(QByteArrayView stream, std::uint64_t size)
{
    // The best that deflate can do.
    constexpr std::uint64_t kMaxRatio = 1032;
    if (size / kMaxRatio > static_cast<std::uint64_t>(stream.size()))
        ThrowDamaged();

    // The spare byte reveals a stream that holds more than it should.
    uLongf produced = size + 1;
    QByteArray data(static_cast<qsizetype>(produced), Qt::Uninitialized);
    if (uncompress(reinterpret_cast<Bytef*>(data.data()), &produced, BytesOf(stream), stream.size()) != Z_OK ||
        produced != size)
        ThrowDamaged();
    data.chop(1);
    return data;
}

std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous)
{
    return data.isEmpty() ? previous : static_cast<std::uint32_t>(crc32_z(previous, BytesOf(data), data.size()));
}

} // namespace kovalt
