#include "platform/compression.h"

#include "platform/errors.h"
#include "platform/packing/block_relay.h"
#include "platform/strings.h"

#include <QHashFunctions>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include <zlib.h>

namespace kovalt {
namespace {

constexpr qsizetype kBlockSize = 256 * 1024;
// The framing of a stream of bare blocks: no dictionary, the fastest level, and after the blocks an empty final one.
constexpr QByteArrayView kZlibHeader("\x78\x01", 2);
constexpr QByteArrayView kEmptyFinalBlock("\x03\x00", 2);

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

void RequirePlausibleSize(QByteArrayView stream, std::uint64_t size)
{
    // The best that deflate can do.
    constexpr std::uint64_t kMaxRatio = 1032;
    if (size / kMaxRatio > static_cast<std::uint64_t>(stream.size()))
        ThrowDamaged();
}

} // namespace

void ReadBlocks(QIODevice& device, const BlockSink& take)
{
    qint64 rest = device.size();
    QByteArray buffer(std::min<qint64>(kBlockSize, rest), Qt::Uninitialized);
    for (const bool rewound = device.seek(0); rest > 0; rest -= buffer.size()) {
        buffer.truncate(rest);
        if (!rewound || device.read(buffer.data(), buffer.size()) != buffer.size())
            throw FileError(u"读取文件出错！"_s);
        take(buffer);
    }
}

qsizetype BlockCompressor::Pack(QIODevice& data)
{
    std::size_t count = 0;
    qsizetype packedSize = 0;
    uLong checksum = adler32(0, nullptr, 0);
    ReadBlocks(data, [&](QByteArrayView part) {
        Block& block = count < m_blocks.size() ? m_blocks[count] : m_blocks.emplace_back();
        const std::size_t hash = qHash(part, QHashSeed::globalSeed());
        const auto adler = static_cast<std::uint32_t>(adler32_z(1, BytesOf(part), part.size()));
        if (block.size != part.size() || block.hash != hash || block.adler != adler)
            block = {part.size(), hash, adler, DeflateAlone(part)};
        ++count;
        packedSize += block.packed.size();
        checksum = adler32_combine(checksum, adler, part.size());
    });
    m_blocks.resize(count);
    m_checksum = static_cast<std::uint32_t>(checksum);
    return kZlibHeader.size() + packedSize + kEmptyFinalBlock.size() + qsizetype{sizeof(quint32)};
}

void BlockCompressor::Write(const BlockSink& write) const
{
    char trailer[sizeof(quint32)];
    qToBigEndian(m_checksum, trailer);
    write(kZlibHeader);
    for (const Block& block : m_blocks)
        write(block.packed);
    write(kEmptyFinalBlock);
    write(QByteArrayView(trailer, sizeof trailer));
}

void BlockCompressor::Compress(QIODevice& data, QByteArray& target)
{
    constexpr qsizetype kSpare = 64;
    target.reserve(target.size() + Pack(data) + kSpare);
    Write([&target](QByteArrayView piece) { target += piece; });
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
    RequirePlausibleSize(stream, size);
    QByteArray data;
    data.reserve(static_cast<qsizetype>(size));
    Decompress(stream, size, [&data](QByteArrayView block) { data += block; });
    return data;
}

void Decompress(QByteArrayView stream, std::uint64_t size, const BlockSink& take, BlockTaking taking)
{
    RequirePlausibleSize(stream, size);
    PieceInflater inflater(size, take, taking);
    inflater.Add(stream);
    inflater.Finish();
}

struct PieceInflater::State
{
    std::span<char> Output()
    {
        return relay ? relay->Claim(blockSize) : std::span(buffer.data(), static_cast<std::size_t>(buffer.size()));
    }
    void Hand(std::span<const char> output)
    {
        if (relay)
            relay->Hand(static_cast<qsizetype>(output.size()));
        else
            take(QByteArrayView(output.data(), static_cast<qsizetype>(output.size())));
    }

    z_stream stream{};
    std::uint64_t size = 0;
    qsizetype blockSize = 0;
    BlockSink take;
    QByteArray buffer;
    std::optional<BlockRelay> relay;
    bool ended = false;
};

PieceInflater::PieceInflater(std::uint64_t size, BlockSink take, BlockTaking taking)
    : m_state(std::make_unique<State>())
{
    if (inflateInit(&m_state->stream) != Z_OK)
        throw std::bad_alloc();
    m_state->size = size;
    // The spare byte reveals a stream that holds more than it should.
    m_state->blockSize = static_cast<qsizetype>(std::min<std::uint64_t>(kBlockSize, size + 1));
    if (taking == BlockTaking::Beside) {
        m_state->relay.emplace(std::move(take));
    } else {
        m_state->take = std::move(take);
        m_state->buffer = QByteArray(m_state->blockSize, Qt::Uninitialized);
    }
}

PieceInflater::~PieceInflater()
{
    inflateEnd(&m_state->stream);
}

void PieceInflater::Add(QByteArrayView piece)
{
    if (!m_state->relay) {
        Inflate(piece);
        return;
    }
    try {
        Inflate(piece);
    } catch (...) {
        // Inline, the blocks before this one would have been taken already, and a failure there would have come first.
        m_state->relay->Drain();
        throw;
    }
}

void PieceInflater::Inflate(QByteArrayView piece)
{
    State& state = *m_state;
    z_stream& stream = state.stream;
    for (bool more = !piece.isEmpty(); more && !state.ended;) {
        const std::span<char> output = state.Output();
        stream.next_in = const_cast<Bytef*>(BytesOf(piece));
        stream.avail_in = static_cast<uInt>(std::min(piece.size(), kBlockSize));
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        const bool awaitsPiece = status == Z_BUF_ERROR && stream.avail_in == 0;
        if ((status != Z_OK && status != Z_STREAM_END && !awaitsPiece) || stream.total_out > state.size)
            ThrowDamaged();
        state.ended = status == Z_STREAM_END;
        piece = piece.sliced(stream.next_in - BytesOf(piece));
        state.Hand(output.first(output.size() - stream.avail_out));
        // A full buffer may leave output behind in the stream, which comes without further input.
        more = !awaitsPiece && (!piece.isEmpty() || stream.avail_out == 0);
    }
}

void PieceInflater::Finish() const
{
    if (m_state->relay)
        m_state->relay->Drain();
    if (!m_state->ended || m_state->stream.total_out != m_state->size)
        ThrowDamaged();
}

std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous)
{
    return data.isEmpty() ? previous : static_cast<std::uint32_t>(crc32_z(previous, BytesOf(data), data.size()));
}

} // namespace kovalt
