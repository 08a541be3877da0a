#include "platform/compression.h"

#include "platform/errors.h"
#include "platform/strings.h"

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

} // namespace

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
